/*
 * Keeps a Bullet world in step with the engine's objects: each fixed step copies object poses in,
 * simulates, writes body poses back and reports the contacts that began or ended. Solid colliders
 * owned by a body become children of its compound shape, while triggers and ownerless colliders
 * get a collision object of their own. Two kinds of work are put off: adding the colliders a
 * removed body left, and rebuilding a body that gains colliders in a row. Settle carries out both,
 * which is why so many methods begin with it. Filter changes only raise a flag that the next step
 * acts on.
 */
#include "platform/physics/WorldCore.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace stuntline::physics_detail {

namespace {

// Solid contacts count from this separation; resting shapes hover within it.
constexpr float kContactOffset = 0.01f;
// Broadphase group bits. Ownerless objects join as kStaticGroup with the mask -1 ^ 2, which clears
// just that bit, so two of them never form a pair, while bodies and the triggers they own can meet
// everything.
constexpr int kBodyGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kAllGroups = -1;
// At most this many colliders left by a removed body are held back: each one removed then counts
// its meetings with those left before it.
constexpr std::size_t kHeldOrphans = 64;

// Attach stores the collider's state in its shape's user pointer; a null shape, or one without
// that pointer, gives null.
ColliderState* ColliderOfShape(const btCollisionShape* shape) {
  return shape ? static_cast<ColliderState*>(shape->getUserPointer()) : nullptr;
}

ColliderState* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
  // A triangle of a mesh or a child of a compound: the collider sits higher up.
  for (; wrapper; wrapper = wrapper->m_parent)
    if (ColliderState* c = ColliderOfShape(wrapper->getCollisionShape())) return c;
  return nullptr;
}

// Bullet asks this before it tests a compound's child against another shape, so layers and ignored
// pairs can differ between the children of one body. Where either shape carries no collider there
// is nothing to judge by, and the pair passes.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  ColliderState* ca = ColliderOfShape(a);
  ColliderState* cb = ColliderOfShape(b);
  if (!ca || !cb) return true;
  return ca->world->ShouldCollide(*ca, *cb);
}

bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
  const ColliderState* a = ColliderOfWrapper(w0);
  const ColliderState* b = ColliderOfWrapper(w1);
  if (a && b) {
    // The average replaces Bullet's product: frictions of 0.2 and 0.6 give 0.4 instead of 0.12.
    // Bullet makes this call only for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which AddObject
    // and ApplyBodySettings both set.
    point.m_combinedFriction = 0.5f * (a->collider->friction() + b->collider->friction());
    point.m_combinedRestitution = 0.5f * (a->collider->bounciness() + b->collider->bounciness());
  }
  return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const auto* h0 = static_cast<const Handle*>(o0->getUserPointer());
  const auto* h1 = static_cast<const Handle*>(o1->getUserPointer());
  // Pairs with a body are filtered per child shape; two plain objects here.
  if (h0 && h1 && h0->collider && h1->collider && !h0->world->ShouldCollide(*h0->collider, *h1->collider)) {
    // A pair that touched before it was filtered still has contact points in its manifolds, and
    // the solver would go on using them, so they are cleared. The list is kept for each thread and
    // emptied with resize(0), which keeps its storage for the next pair.
    if (pair.m_algorithm) {
      static thread_local btManifoldArray manifolds;
      manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Finds the collider behind one side of a contact. An object with a collider of its own ignores
// the index; for a body the index picks the child, which works because RebuildBody keeps children
// and compound in the same order. An index outside the list, such as -1, is accepted only when the
// body has a single child.
ColliderState* Resolve(const btCollisionObject* object, int index) {
  const auto* h = static_cast<const Handle*>(object->getUserPointer());
  if (!h) return nullptr;
  if (h->collider) return h->collider;
  if (!h->body) return nullptr;
  const auto& children = h->body->children;
  if (index >= 0 && index < static_cast<int>(children.size())) return children[index];
  return children.size() == 1 ? children[0] : nullptr;
}

// Converts between an object's pose and its body's pose, which Bullet keeps at the centre of mass:
// body * Shift(-com) gives the object, and object * Shift(com) gives the body.
btTransform Shift(Vec3 offset) { return btTransform(btQuaternion::getIdentity(), ToBt(offset)); }

// One child's share of its body's natural centre, summed in the children's order.
void AddToCentroid(const ColliderState& c, float& totalVolume, Vec3& centroid) {
  // The floor keeps the total above zero once there is a child, so the division that gives the
  // centre is defined even when the shapes report no volume.
  const float v = std::max(c.build.volume, 1e-6f);
  totalVolume += v;
  centroid += v * FromBt(c.frameInBody.getOrigin());
}

class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<PhysicsWorld::DebugLine>& out) : out_(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out_.push_back({FromBt(from), FromBt(to), Color{color.x(), color.y(), color.z(), 1.0f}});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* warning) override { LogWarning("physics", "{}", warning); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  std::vector<PhysicsWorld::DebugLine>& out_;
  int mode_ = DBG_DrawWireframe | DBG_DrawConstraints;
};

// Filters in two stages. needsCollision judges an object that has its own collider, but lets a
// body through whole, because its children may differ in layer; addSingleResult then finds the
// child that was struck and judges that one.
class RayFilter : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayFilter(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* h = static_cast<const Handle*>(object->getUserPointer());
    if (!h) return false;
    return h->collider ? Accepts(*h->collider) : h->body != nullptr;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's number in m_triangleIndex. For an object with its
    // own collider the value may be a triangle of a mesh, so it is not used there.
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const auto* h = static_cast<const Handle*>(result.m_collisionObject->getUserPointer());
    ColliderState* c = h && h->collider ? h->collider : Resolve(result.m_collisionObject, index);
    // Returning the fraction unchanged refuses the hit without shortening the ray, so a collider
    // farther along can still be found.
    if (!c || !Accepts(*c)) return m_closestHitFraction;
    // Bullet hands in only results no farther than the closest so far, so the last one kept is the
    // nearest.
    hit = c;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  ColliderState* hit = nullptr;

 private:
  bool Accepts(const ColliderState& c) const {
    if (c.trigger && !triggers_) return false;
    // Masking with 31 keeps the shift inside 32 bits: layer 33 is judged as layer 1.
    return (mask_ >> (c.layer & 31)) & 1u;
  }
  std::uint32_t mask_;
  bool triggers_;
};

// Bullet's pools of contact manifolds and pair algorithms hold 4096 of each,
// threaded into free lists as they are made (4.4 MB resident from the start);
// a course keeps a few hundred touching pairs, and a pool that runs out takes
// the rest from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

// ------------------------------------------------------------------ set-up

WorldCore::WorldCore(Engine& engine)
    : engine_(engine),
      config_(PoolSizes()),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  // Each layer starts out meeting all 32, itself included.
  layerMasks_.fill(0xFFFFFFFFu);
  world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Moves are pushed to the broadphase as they happen; statics never need a refresh.
  world_.setForceUpdateAllAabbs(false);
  dispatcher_.setNearCallback(NearCallback);
  // These three hooks are Bullet globals shared by every world in the process. The functions keep
  // no state and reach the right world through the collider, so a second world sets the same
  // values again without harm to the first.
  gContactAddedCallback = ContactAdded;
  gCompoundChildShapePairCallback = ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
  lastDt_ = engine.time().fixedDeltaTime;
}

WorldCore::~WorldCore() {
  for (auto& [order, j] : joints_) {
    // Constraints point at rigid bodies, so joints go before the bodies do. The call files the
    // joint under idleJoints_ and leaves joints_ alone, so this loop stays valid.
    UnbuildJoint(*j);
    j->joint->state_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (!c) continue;
    // A collider still held back, or one that is a body's child, has no object here and only loses
    // its link.
    if (c->object) world_.removeCollisionObject(&*c->object);
    c->collider->state_ = nullptr;
  }
  // One pass over the table clears the watchers, with no need to unwatch collider by collider.
  watched_.ForEach([](const Object* object, WatchTable::Watched&) { const_cast<Object*>(object)->SetTransformWatcher(nullptr); });
  for (auto& b : bodies_) {
    if (!b) continue;
    world_.removeRigidBody(&*b->rigid);
    b->body->state_ = nullptr;
  }
}

// ------------------------------------------------------------------ filter

bool WorldCore::ShouldCollide(const ColliderState& a, const ColliderState& b) const {
  // This one rule serves the broadphase callback, the compound child callback, the purge after a
  // filter change and the collecting of contacts, so they cannot disagree. Colliders of the same
  // body never meet, its triggers included.
  if (a.owner && a.owner == b.owner) return false;
  if (!a.trigger && !b.trigger) {
    // Two solids need dynamicOwner() on at least one side. With a trigger in the pair, an owner of
    // either kind is enough, so a kinematic body can set off a still trigger, while a still
    // trigger resting on still ground reports nothing.
    if (!a.dynamicOwner() && !b.dynamicOwner()) return false;
  } else if (!a.owner && !b.owner) {
    return false;
  }
  // Reading one side's mask is enough, because IgnoreLayers changes both.
  if (!((layerMasks_[a.layer & 31] >> (b.layer & 31)) & 1u)) return false;
  if (!ignoredPairs_.empty()) {
    // The smaller serial comes first, as IgnorePair stores it, so 7 with 3 and 3 with 7 look up
    // the same entry.
    auto key = std::minmax(a.collider->serial_, b.collider->serial_);
    if (std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), std::pair(key.first, key.second))) return false;
  }
  return true;
}

void WorldCore::IgnorePair(const Collider& a, const Collider& b, bool ignore) {
  const auto mm = std::minmax(a.serial_, b.serial_);
  const std::pair key(mm.first, mm.second);
  // The list stays sorted and free of duplicates, which the binary searches need. lower_bound
  // gives both the place to look and the place to insert: with (1, 4) and (3, 7) stored, (2, 9)
  // goes between them.
  auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
  const bool present = it != ignoredPairs_.end() && *it == key;
  if (ignore && !present) ignoredPairs_.insert(it, key);
  if (!ignore && present) ignoredPairs_.erase(it);
  // Contacts that already exist are dealt with by PurgeExcludedContacts in the next step, not
  // here.
  filtersChanged_ = true;
}

bool WorldCore::PairIgnored(const Collider& a, const Collider& b) const {
  const auto mm = std::minmax(a.serial_, b.serial_);
  return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), std::pair(mm.first, mm.second));
}

void WorldCore::IgnoreLayers(int a, int b, bool ignore) {
  // A shift by 32 or more, or by a negative number, is undefined, so such layers are turned away
  // before the masks are touched.
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    LogWarning("physics", "layer pair {} / {} out of range", a, b);
    return;
  }
  if (ignore) {
    // Both halves are written to keep the table symmetric: ignoring 2 against 5 clears bit 5 in
    // mask 2 and bit 2 in mask 5.
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  } else {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  }
  filtersChanged_ = true;
}

bool WorldCore::LayersIgnored(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !((layerMasks_[a] >> b) & 1u);
}

// ------------------------------------------------------------------ colliders

BodyState* WorldCore::OwnerOf(ColliderState& c, Chain& chain) const {
  // Climbs from the collider's own object to the nearest one with a registered body. The chain
  // records each object on the way, ending at the body's object or, without a body, at the root;
  // ChainIntact and RelativePose rely on that order.
  chain.clear();
  for (const Object* o = &c.collider->object(); o; o = o->parent()) {
    chain.push_back(o);
    if (BodyState* body = BodyOn(*o)) return body;
  }
  return nullptr;
}

BodyState* WorldCore::BodyOn(const Object& object) const {
  // An object listing many colliders (before or after its body) is asked about once for each
  // of them, and walking its components each time would cost their number squared.
  BodyOnObject& known = bodyOn_[(reinterpret_cast<std::uintptr_t>(&object) >> 6) % bodyOn_.size()];
  // An answer holds only for the same object in the same era. AddBody and RemoveBody raise
  // bodyEra_, which voids all remembered answers at once, including those that found no body. Two
  // objects sharing an entry simply overwrite each other.
  if (known.object == &object && known.era == bodyEra_) return known.body;
  BodyState* body = nullptr;
  for (const auto& component : object.components())
    if (auto* rb = dynamic_cast<RigidBody*>(component.get()); rb && rb->state_) {
      body = rb->state_;
      break;
    }
  known = {&object, body, bodyEra_};
  return body;
}

bool WorldCore::ChainIntact(const ColliderState& c) const {
  const auto& chain = c.chain;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    if (chain[i]->parent() != chain[i + 1]) return false;
  // With an owner the chain ends at the body, and what happens above it does not matter. Without
  // one the last object must still be a root, or a body further up might now apply.
  return c.owner || chain.back()->parent() == nullptr;
}

Pose WorldCore::RelativePose(const ColliderState& c) const {
  // Composed from local transforms only, so a body's own motion never shows up here.
  Pose rel;
  if (!c.owner) return rel;
  // Walks down from the body, adding each local offset stretched by the scales above it: a body
  // scaled by 2 with a child at local x 3 puts that child at x 6. A collider on the body's own
  // object has a chain of one, skips the loop and gets the identity.
  Vec3 scale = c.chain.back()->lossyScale();
  for (std::size_t i = c.chain.size() - 1; i-- > 0;) {
    const Object* o = c.chain[i];
    rel.position = rel.position + rel.rotation * (scale * o->localPosition());
    rel.rotation = glm::normalize(rel.rotation * o->localRotation());
    scale *= o->localScale();
  }
  return rel;
}

void WorldCore::AddCollider(Collider& collider) {
  assert(!collider.state_);
  auto state = std::make_unique<ColliderState>();
  ColliderState& c = *state;
  c.collider = &collider;
  c.world = this;
  c.handle.world = this;
  c.handle.collider = &c;
  // The slot can pass to a later collider, so moved_ records the serial with it and
  // SyncFromObjects compares both.
  c.serial = collider.serial_;
  if (freeSlots_.empty()) {
    c.slot = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(std::move(state));
    // Room for every slot to come free again: a teardown then allocates nothing here.
    freeSlots_.reserve(colliders_.capacity());
  } else {
    c.slot = freeSlots_.back();
    freeSlots_.pop_back();
    colliders_[c.slot] = std::move(state);
  }
  collider.state_ = &c;
  c.owner = OwnerOf(c, c.chain);
  Attach(c);
}

// Needs the shape, local frame and pose that Attach fills in first. An object with an owner is a
// trigger carried by a body and is flagged kinematic, since SyncFromObjects moves it; one without
// an owner is static.
void WorldCore::AddObject(ColliderState& c) {
  const Collider& collider = *c.collider;
  c.object.emplace();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.build.shape.get());
  o.setUserPointer(&c.handle);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  o.setFriction(collider.friction_);
  o.setRestitution(collider.bounciness_);
  // Triggers stay awake so that a resting body inside one keeps being seen.
  o.forceActivationState(c.trigger || c.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setWorldTransform(ToBt(c.lastPose) * c.localFrame);
  o.setInterpolationWorldTransform(o.getWorldTransform());
  if (c.owner)
    world_.addCollisionObject(&o, kBodyGroup, kAllGroups);
  else
    world_.addCollisionObject(&o, kStaticGroup, kAllGroups ^ kStaticGroup);
}

// Builds the shape and files the collider in one of two ways, going by an owner and chain the
// caller has already looked up. Triggers and ownerless colliders get their own collision object,
// now or, with holdBack, when Settle releases them. A solid collider with an owner becomes a child
// of that body.
void WorldCore::Attach(ColliderState& c, bool holdBack) {
  Collider& collider = *c.collider;
  const Object& object = collider.object();
  const PoseScale world = WorldPoseScale(object);
  // Shapes are built from a scale without signs, but the centre below keeps them: a mirroring
  // scale of -1 moves a centre at x 2 to x -2.
  const Vec3 scale = glm::abs(world.scale);
  c.layer = object.layer;
  c.trigger = collider.isTrigger_;

  c.build = ShapeBuild{};
  // Bullet's triangle meshes are meant for things that do not move under forces, so only a solid
  // child of a body has to do without them.
  c.build.allowTriangles = c.trigger || !c.owner;
  collider.BuildShape(c.build, scale);
  // A collider that yields no shape still gets a tiny sphere, so the code that follows can count
  // on a shape being there.
  if (!c.build.shape) c.build.shape = std::make_unique<btSphereShape>(0.01f);
  c.build.shape->setUserPointer(&c);
  c.localFrame = btTransform(ToBt(collider.ShapeRotation()), ToBt(collider.center_ * world.scale));

  if (c.trigger || !c.owner) {
    // Held back with the other colliders its body left, not added before them.
    if (!holdBack) Settle();
    c.lastPose = world.pose;
    if (holdBack) {
      assert(!c.owner && !gathering_);
      btVector3 lo, hi;
      // This box stands in for the proxy the collider does not have yet; RemoveCollider and Settle
      // use it to count which held colliders would have met.
      c.build.shape->getAabb(ToBt(c.lastPose) * c.localFrame, lo, hi);
      heldOrphans_.push_back({&c, btDbvtVolume::FromMM(lo, hi)});
    } else {
      AddObject(c);
    }
    if (c.owner) c.owner->attached.push_back(&c);
    // Its collision object is placed from the object's world pose, so it must hear of moves
    // anywhere above it. Solid children are looked at with their body in each sync instead.
    Watch(c);
  } else {
    auto& children = c.owner->children;
    // Children stay sorted by serial. A collider with serial 4 joining 2, 3 and 7 goes in at index
    // 2, and the later child's index shifts by one.
    auto at = std::upper_bound(children.begin(), children.end(), collider.serial_,
                               [](std::uint64_t s, const ColliderState* other) { return s < other->collider->serial_; });
    const bool last = at == children.end();
    // Only a run of additions at the end of one body can wait. Another body, or an insertion in
    // the middle, would make the counts in gathered_ wrong, so the waiting rebuild is carried out
    // first.
    if (gathering_ && (gathering_ != c.owner || !last)) Settle();
    children.insert(at, &c);
    if (last) {
      // Colliders arriving one after another at the end of a body (a scene load): rebuilt once.
      gathering_ = c.owner;
      // Each entry is the number of children after one arrival: three colliders joining a body
      // that had two leave 3, 4 and 5.
      gathered_.push_back(children.size());
    } else {
      RebuildBody(*c.owner);
    }
  }
}

void WorldCore::Detach(ColliderState& c) {
  // After this a held collider has its object and no child count is waiting, so the two cases
  // below cover what can be attached. The state itself survives, ready for Attach to use again.
  Settle();
  if (c.object) {
    world_.removeCollisionObject(&*c.object);
    c.object.reset();
    Unwatch(c);
    if (c.owner) std::erase(c.owner->attached, &c);
    c.owner = nullptr;
    return;
  }
  if (BodyState* owner = c.owner) {
    std::erase(owner->children, &c);
    c.owner = nullptr;
    c.childIndex = -1;
    // Rebuilt at once, so that the remaining children's indices close up over the gap.
    RebuildBody(*owner);
  }
}

void WorldCore::Reassign(ColliderState& c) {
  Detach(c);
  // Detach has cleared the owner, so it is looked up afresh along the parents as they are now, and
  // the chain with it.
  c.owner = OwnerOf(c, c.chain);
  Attach(c);
}

void WorldCore::RemoveCollider(Collider& collider) {
  ColliderState* c = collider.state_;
  // Entries already removed hold a null collider, so a null state must not be compared with them:
  // it would match one.
  auto held = std::find_if(heldOrphans_.begin(), heldOrphans_.end(),
                           [c](const HeldOrphan& h) { return c && h.collider == c; });
  if (held != heldOrphans_.end()) {
    // Left by its body a moment ago and gone before anything looked: Bullet never gets it. What
    // its coming and going would have left behind (its proxy's number, the pairs it would have
    // counted, the other colliders its body left that it would have met) is left in the
    // broadphase all the same.
    int met = 0;
    for (auto earlier = heldOrphans_.begin(); earlier != held; ++earlier) met += Intersect(earlier->box, held->box) ? 1 : 0;
    broadphase_.Skip(held->box.Mins(), held->box.Maxs());
    broadphase_.CountMet(met);
    // The entry keeps its place and its box, because Settle still counts the meetings of later
    // entries with it.
    held->collider = nullptr;
    Unwatch(*c);
  } else {
    Settle();
    if (!c) return;
    Detach(*c);
  }
  DropPairsOf(collider);
  const std::uint64_t serial = collider.serial_;
  if (!ignoredPairs_.empty())
    std::erase_if(ignoredPairs_, [serial](const auto& p) { return p.first == serial || p.second == serial; });
  collider.state_ = nullptr;
  // The slot's number is read here, before the reset below destroys the state that holds it.
  freeSlots_.push_back(c->slot);
  colliders_[c->slot].reset();
}

void WorldCore::RebuildCollider(Collider& collider) {
  Settle();
  if (ColliderState* c = collider.state_) {
    DropPairsOf(collider);
    Reassign(*c);
  }
}

// A dropped pair disappears without an exit report, so a collider that still touches after being
// rebuilt is reported as entering again.
void WorldCore::DropPairsOf(const Collider& c) {
  // Gathered, and taken out of the touching pairs in one pass before the next report. Only the
  // report changes the touching pairs, so a collider in none of them now has nothing to drop (a
  // scene's teardown mostly).
  if (std::binary_search(touching_.begin(), touching_.end(), c.serial_)) droppedPairs_.push_back(c.serial_);
}

// ------------------------------------------------------------------ moves made by code

void WorldCore::Watch(ColliderState& c) {
  Object& object = c.collider->object();
  // First on its object's list (the entry is used before any other is made: making one may move it).
  WatchTable::Watched& own = watched_[&object];
  // The colliders of one object form a doubly linked list headed by the table entry, so each can
  // be taken out without a search.
  c.nextOnObject = own.own;
  c.previousOnObject = nullptr;
  if (own.own) own.own->previousOnObject = &c;
  own.own = &c;
  // The count covers colliders at or below the object: two on a wheel under a car leave 2 on both.
  // The first one sets the watcher, and Unwatch clears it when the count returns to 0.
  if (own.below++ == 0) object.SetTransformWatcher(this);
  // The line of parents is written down because the hierarchy may have changed by the time Unwatch
  // has to take back these same counts.
  c.watched.push_back(&object);
  for (Object* o = object.parent(); o; o = o->parent()) {
    if (watched_[o].below++ == 0) o->SetTransformWatcher(this);
    c.watched.push_back(o);
  }
}

void WorldCore::Unwatch(ColliderState& c) {
  // An empty list means the collider is not being watched, so a second call does nothing and no
  // count goes down twice.
  if (c.watched.empty()) return;
  if (c.nextOnObject) c.nextOnObject->previousOnObject = c.previousOnObject;
  if (c.previousOnObject)
    c.previousOnObject->nextOnObject = c.nextOnObject;
  else if (WatchTable::Watched* own = watched_.Find(c.watched.front()))
    own->own = c.nextOnObject;
  c.nextOnObject = c.previousOnObject = nullptr;
  for (Object* o : c.watched) {
    // Looked up afresh for each object, because Erase may shift other entries about in the table.
    WatchTable::Watched* w = watched_.Find(o);
    if (!w) continue;
    if (--w->below == 0) {
      o->SetTransformWatcher(nullptr);
      watched_.Erase(o);
    }
  }
  c.watched.clear();
}

// Goes all the way to the root, past the owner where ChainIntact stops, because a trigger on a
// body also moves when something above that body does.
bool WorldCore::WatchIntact(const ColliderState& c) const {
  const auto& chain = c.watched;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    if (chain[i]->parent() != chain[i + 1]) return false;
  return chain.empty() || chain.back()->parent() == nullptr;
}

void WorldCore::TransformChanged(Object& object) {
  // Every object at or above a watched collider is watched, so the walk stops where watching does.
  walk_.clear();
  walk_.push_back(&object);
  std::vector<ColliderState*> rewatch;
  // Goes by index because the loop appends children to walk_ as it runs, which may move the
  // vector's storage.
  for (std::size_t i = 0; i < walk_.size(); ++i) {
    Object* o = walk_[i];
    const WatchTable::Watched* w = watched_.Find(o);
    if (!w) continue;
    for (ColliderState* c = w->own; c; c = c->nextOnObject) {
      // The flag keeps a collider to one entry in moved_ until the next sync clears it, however
      // often its object moves in between.
      if (!c->moved) {
        c->moved = true;
        moved_.emplace_back(c->serial, c->slot);
      }
      // A new parent: watch the new line of parents while the old one still stands.
      if (!WatchIntact(*c)) rewatch.push_back(c);
    }
    for (Object* child : o->children())
      if (child->transformWatcher() == this) walk_.push_back(child);
  }
  // Left until the walk is over, since watching again changes the table entries and the linked
  // lists the walk is reading.
  for (ColliderState* c : rewatch) {
    Unwatch(*c);
    Watch(*c);
  }
}

// ------------------------------------------------------------------ bodies

void WorldCore::AddBody(RigidBody& rb) {
  Settle();
  assert(!rb.state_);
  auto state = std::make_unique<BodyState>();
  BodyState& b = *state;
  b.body = &rb;
  b.handle.world = this;
  b.handle.body = &b;
  b.compound.emplace(true, 4);
  // Mass and inertia here serve only until RebuildBody, through ApplyBodySettings, sets the real
  // ones. The null motion state leaves the copying of poses to SyncFromObjects and WriteBack.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &*b.compound, btVector3(1, 1, 1));
  b.rigid.emplace(info);
  b.rigid->setUserPointer(&b.handle);
  const Pose pose = WorldPose(rb.object());
  b.written = b.previous = b.current = pose;
  b.rigid->setCenterOfMassTransform(ToBt(pose));
  b.rigid->setLinearVelocity(ToBt(rb.velocity_));
  b.rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
  b.slot = bodies_.size();
  bodies_.push_back(std::move(state));
  rb.state_ = &b;
  // Raised after state_ is set, so that BodyOn cannot answer the OwnerOf calls below with what it
  // remembered from before this body.
  ++bodyEra_;
  b.inWorld = false;
  RebuildBody(b);

  // Colliders below this body that now belong to it, in creation order.
  Chain chain;
  reassign_.clear();
  walk_.clear();
  walk_.push_back(&rb.object());
  // The whole subtree is searched, but only colliders whose nearest body has changed are picked.
  // One below another, nearer body keeps its owner and is left alone.
  for (std::size_t i = 0; i < walk_.size(); ++i) {
    const Object* o = walk_[i];
    for (const auto& component : o->components())
      if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->state_)
        if (OwnerOf(*collider->state_, chain) != collider->state_->owner) reassign_.push_back(collider->state_);
    walk_.insert(walk_.end(), o->children().begin(), o->children().end());
  }
  std::sort(reassign_.begin(), reassign_.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->collider->serial_ < y->collider->serial_; });
  // Solid colliders standing still until now (a scene file listing the body after them): all
  // taken out of the world first, then all handed over, so that the body takes them as a row at
  // its end and is rebuilt once, as when it comes first, instead of once for each. Colliders
  // taken from another body go one at a time, each rebuilding both bodies.
  const bool allStill = std::all_of(reassign_.begin(), reassign_.end(),
                                    [](const ColliderState* c) { return c->object && !c->owner && !c->trigger; });
  if (allStill) {
    for (ColliderState* c : reassign_) {
      DropPairsOf(*c->collider);
      Detach(*c);
    }
    for (ColliderState* c : reassign_) {
      c->owner = OwnerOf(*c, c->chain);
      Attach(*c);
    }
  } else {
    for (ColliderState* c : reassign_) {
      DropPairsOf(*c->collider);
      Reassign(*c);
    }
  }
  reassign_.clear();
  // A joint may have been added before the bodies it needs, so the idle ones get another try.
  TryBuildJoints();
}

void WorldCore::RemoveBody(RigidBody& rb) {
  Settle();
  BodyState* b = rb.state_;
  if (!b) return;
  // Copied, because UnbuildJoint erases from the body's own list while this loop runs.
  std::vector<JointState*> joints = b->joints;
  std::sort(joints.begin(), joints.end(), [](const JointState* x, const JointState* y) { return x->order < y->order; });
  for (JointState* j : joints) UnbuildJoint(*j);
  // The last velocities go back to the component, where AddBody reads them if the body is added
  // again.
  rb.velocity_ = FromBt(b->rigid->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b->rigid->getAngularVelocity());
  if (b->inWorld) world_.removeRigidBody(&*b->rigid);
  if (b->renderPoseSet) rb.object().ClearRenderPose();
  rb.state_ = nullptr;
  ++bodyEra_;

  std::vector<ColliderState*> orphans = b->children;
  orphans.insert(orphans.end(), b->attached.begin(), b->attached.end());
  std::sort(orphans.begin(), orphans.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->collider->serial_ < y->collider->serial_; });
  for (ColliderState* c : orphans) {
    if (c->object) {
      world_.removeCollisionObject(&*c->object);
      c->object.reset();
      Unwatch(*c);
    }
    // All colliders let go of the body before its state is destroyed below; only then are new
    // owners looked up, since a body higher up may take them over.
    c->owner = nullptr;
    c->childIndex = -1;
  }
  bodies_[b->slot].reset();
  // Packed once half the list is gaps, keeping the order.
  if (++deadBodies_ > 16 && 2 * deadBodies_ > static_cast<int>(bodies_.size())) {
    // A removed body leaves a null entry until then, which is why loops over bodies_ skip nulls.
    // With 40 entries, 20 gaps are left alone and the 21st causes packing; the slots are numbered
    // again because each one is its body's index.
    std::erase_if(bodies_, [](const auto& owned) { return !owned; });
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot = i;
    deadBodies_ = 0;
  }
  for (ColliderState* c : orphans) {
    DropPairsOf(*c->collider);
    // All owners are found before any collider is attached, because the choice to hold back needs
    // to know that none of them has one.
    c->owner = OwnerOf(*c, c->chain);
  }
  // A body's colliders, now still, are usually removed next (their object is going, a scene
  // switch): they join the world only when something else touches the world first. Not when
  // another body takes some of them, whose rebuild would come between.
  const bool holdBack = orphans.size() <= kHeldOrphans &&
                        std::none_of(orphans.begin(), orphans.end(), [](const ColliderState* c) { return c->owner; });
  for (ColliderState* c : orphans) Attach(*c, holdBack);
}

void WorldCore::ComputeMassProperties(BodyState& b) {
  Settle();
  const RigidBody& rb = *b.body;
  float totalVolume = 0.0f;
  Vec3 centroid(0.0f);
  for (ColliderState* c : b.children) AddToCentroid(*c, totalVolume, centroid);
  b.naturalCom = b.children.empty() ? Vec3(0.0f) : centroid / totalVolume;

  // Inertia about the natural centre, in the object's axes (the off-diagonal part is dropped).
  Vec3 inertia(0.0f);
  for (ColliderState* c : b.children) {
    // Mass is shared out by volume: a mass of 10 over volumes 1 and 3 gives 2.5 and 7.5.
    const float m = rb.mass_ * std::max(c->build.volume, 1e-6f) / totalVolume;
    btVector3 local;
    c->build.shape->calculateLocalInertia(m, local);
    const btMatrix3x3& r = c->frameInBody.getBasis();
    const Vec3 d = FromBt(c->frameInBody.getOrigin()) - b.naturalCom;
    // The first term turns the shape's own inertia into the body's axes, and the second is the
    // parallel axis rule. A child of mass 2 standing 3 along y from the centre adds 18 about x and
    // about z, and nothing about y.
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) inertia[i] += r[i][j] * r[i][j] * local[j];
      inertia[i] += m * (glm::dot(d, d) - d[i] * d[i]);
    }
  }
  // Without children neither loop has run, so a body with no shape gets a plain value that still
  // lets it turn.
  if (b.children.empty()) inertia = Vec3(1.0f);
  // Bullet takes zero inertia as an axis that cannot turn, so each axis is kept above it.
  b.inertia = glm::max(inertia, Vec3(1e-6f));
}

// Carries out what was put off: first the colliders a removed body left, then the waiting rebuild.
// With nothing waiting it costs two checks, so methods call it freely before they read or change
// the world.
void WorldCore::Settle() {
  if (!heldOrphans_.empty()) {
    // Put in now, in their order; each would have met those of them removed since, before they went.
    releasing_.swap(heldOrphans_);
    for (auto held = releasing_.begin(); held != releasing_.end(); ++held) {
      if (!held->collider) continue;
      // Only the removed ones are counted by hand; those still alive have been added by now, and
      // the broadphase sees those meetings itself.
      int met = 0;
      for (auto earlier = releasing_.begin(); earlier != held; ++earlier)
        met += !earlier->collider && Intersect(earlier->box, held->box) ? 1 : 0;
      broadphase_.CountMet(met);
      AddObject(*held->collider);
    }
    releasing_.clear();
  }
  BodyState* gathered = gathering_;
  if (!gathered) return;
  // Cleared before any rebuild, because RebuildBody calls Settle again and must find nothing left
  // to do.
  gathering_ = nullptr;
  BodyState& b = *gathered;
  std::vector<std::size_t> events;
  events.swap(gathered_);
  const RigidBody& rb = *b.body;

  // Each arrival would have rebuilt the body. Where the centre of mass stood after each one:
  std::vector<Vec3> coms(events.size());
  float totalVolume = 0.0f;
  Vec3 centroid(0.0f);
  std::size_t summed = 0;
  for (std::size_t e = 0; e < events.size(); ++e) {
    // The sums carry on from one arrival to the next, so each child is added once: counts of 3, 4
    // and 5 add three children, then one, then one more.
    for (; summed < events[e]; ++summed) {
      ColliderState& c = *b.children[summed];
      c.lastPose = RelativePose(c);
      c.frameInBody = ToBt(c.lastPose) * c.localFrame;
      AddToCentroid(c, totalVolume, centroid);
    }
    // The sums run in the same order as in ComputeMassProperties, so each centre is the one a
    // rebuild at that moment would have found. A custom centre overrides them all.
    coms[e] = rb.hasCustomCenterOfMass_ ? rb.customCenterOfMass_ : centroid / totalVolume;
  }
  // A child's box only shrinks as the centre moves its way, so along each axis its extremes over
  // the first `count` rebuilds come from the largest and the smallest centre it stood against:
  // one pair of boxes per child, not one box per child and rebuild.
  auto placements = [&](std::size_t count, auto&& use) {
    std::vector<Vec3> highest(coms.begin(), coms.begin() + static_cast<std::ptrdiff_t>(count)), lowest(highest);
    // Runs from the back, so each entry covers its own arrival and all later ones. Centres at x 1,
    // 3 and 2 give highest 3, 3, 2 and lowest 1, 2, 2.
    for (std::size_t e = count; e-- > 1;) {
      highest[e - 1] = glm::max(highest[e - 1], highest[e]);
      lowest[e - 1] = glm::min(lowest[e - 1], lowest[e]);
    }
    // Marks the arrival that brought child i, since a child never stood against earlier centres.
    // With counts of 3, 4 and 5, child 3 belongs to the second arrival.
    std::size_t first = 0;
    for (std::size_t i = 0; i < events[count - 1]; ++i) {
      while (events[first] <= i) ++first;
      const ColliderState& c = *b.children[i];
      btVector3 lo, hi, unused;
      // Children are placed at their frame minus the centre, so the largest centre gives the
      // lowest edge. A child at x 5 with half width 1, seen from centres 1 and 3, reaches from 1
      // to 5.
      c.build.shape->getAabb(Shift(-highest[first]) * c.frameInBody, lo, unused);
      c.build.shape->getAabb(Shift(-lowest[first]) * c.frameInBody, unused, hi);
      use(lo, hi);
    }
  };

  // The rebuilds in between show in the broadphase only where the body's box meets another
  // proxy (each meeting is counted there); otherwise they only moved the centre of mass. Away from
  // everything, step the pose and velocity through those moves as they went, widen the shape's
  // box to where they placed the children, and rebuild once; near something, rebuild each time.
  btRigidBody& rigid = *b.rigid;
  btVector3 lo, hi;
  b.compound->getAabb(btTransform::getIdentity(), lo, hi);
  placements(events.size(), [&](const btVector3& l, const btVector3& h) {
    lo.setMin(l);
    hi.setMax(h);
  });
  // The centre moving shifts the boxes already placed: widen by how far it went.
  Vec3 comLo = b.com, comHi = b.com;
  for (const Vec3& com : coms) {
    comLo = glm::min(comLo, com);
    comHi = glm::max(comHi, com);
  }
  // The box is enlarged on every side by the centre's travel plus 0.05 of slack: a box from -1 to
  // 3 with a travel of 0.5 gets a half size of 2.55.
  const btVector3 half = (hi - lo) * 0.5f + ToBt(comHi - comLo) + btVector3(0.05f, 0.05f, 0.05f);
  btVector3 worldLo, worldHi;
  btTransformAabb(half, b.compound->getMargin(), rigid.getWorldTransform() * btTransform(btMatrix3x3::getIdentity(), (lo + hi) * 0.5f),
                  worldLo, worldHi);
  // A single arrival takes the plain way below, since one rebuild is due in either case.
  if (events.size() > 1 && !ProxyNear(worldLo, worldHi, rigid.getBroadphaseHandle())) {
    // Stops before the last arrival, because the RebuildBody call below makes that final move
    // itself.
    for (std::size_t e = 0; e + 1 < events.size(); ++e) {
      const Vec3 com = coms[e];
      const btTransform objectPose = rigid.getWorldTransform() * Shift(-b.com);
      const btVector3 shift = objectPose.getBasis() * ToBt(com - b.com);
      rigid.setLinearVelocity(rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(shift));
      b.com = com;
      rigid.setCenterOfMassTransform(objectPose * Shift(com));
    }
    placements(events.size() - 1, [&](const btVector3& l, const btVector3& h) { b.compound->Widen(l, h); });
    RebuildBody(b);
    return;
  }
  // Plays the arrivals one by one on a growing list of children. The last count is the full
  // number, so the list ends complete.
  std::vector<ColliderState*> all = b.children;
  for (std::size_t n : events) {
    b.children.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    RebuildBody(b);
  }
}

bool WorldCore::ProxyNear(const btVector3& lo, const btVector3& hi, const btBroadphaseProxy* self) {
  struct Finder : btDbvt::ICollide {
    const btDbvtNode* self = nullptr;
    bool found = false;
    void Process(const btDbvtNode* leaf) override { found = found || leaf != self; }
  } finder;
  broadphase_.Flush();
  // The body's own proxy would always be found near itself, so its leaf is left out. Without a
  // handle there is nothing to leave out.
  finder.self = self ? static_cast<const btDbvtProxy*>(self)->leaf : nullptr;
  const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  // Bullet's tree broadphase keeps recently moved and settled proxies in separate trees, so both
  // have to be asked.
  for (btDbvt& set : broadphase_.m_sets) set.collideTV(set.m_root, volume, finder);
  return finder.found;
}

void WorldCore::RebuildBody(BodyState& b) {
  Settle();
  btRigidBody& rigid = *b.rigid;
  RigidBody& rb = *b.body;
  // Removing the body also drops its pairs and cached contacts, whose child indices would no
  // longer fit after the refill.
  if (b.inWorld) world_.removeRigidBody(&rigid);
  // Worked out with the old centre, before b.com changes: the object must stay where it is while
  // the centre moves inside it.
  const btTransform objectPose = rigid.getWorldTransform() * Shift(-b.com);
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);

  for (ColliderState* c : b.children) {
    c->lastPose = RelativePose(*c);
    c->frameInBody = ToBt(c->lastPose) * c->localFrame;
  }
  // Reads the frames set just above, and must come before ApplyBodySettings, which hands the new
  // inertia to Bullet.
  ComputeMassProperties(b);

  const Vec3 com = rb.hasCustomCenterOfMass_ ? rb.customCenterOfMass_ : b.naturalCom;
  childFrames_.clear();
  childShapes_.clear();
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderState* c = b.children[i];
    // The index is the same in children and in the compound; Resolve and the calls to
    // updateChildTransform depend on it.
    c->childIndex = static_cast<int>(i);
    childFrames_.push_back(Shift(-com) * c->frameInBody);
    childShapes_.push_back(c->build.shape.get());
  }
  b.compound->AddChildren(static_cast<int>(b.children.size()), childFrames_.data(), childShapes_.data());
  const btVector3 shift = objectPose.getBasis() * ToBt(com - b.com);
  // Bullet's velocity is that of the centre of mass, so a new centre on a spinning body needs a
  // new value: a spin of 2 about z and a shift of 1 along x add 2 along y. The body's motion as a
  // whole stays the same.
  rigid.setLinearVelocity(rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(shift));
  b.com = com;

  // Applied before the body is added, since Bullet looks at its flags when it joins the world.
  ApplyBodySettings(b);
  rigid.setCenterOfMassTransform(objectPose * Shift(com));
  world_.addRigidBody(&rigid, kBodyGroup, kAllGroups);
  b.inWorld = true;
  // Adding resets gravity to the world's; the body's own setting wins.
  rigid.setGravity(rb.useGravity_ && !b.kinematic ? world_.getGravity() : btVector3(0, 0, 0));

  // A fast wheel must not pass through a thin road in one step.
  if (!b.children.empty() && !b.kinematic) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // A box of 2 by 0.4 by 1 has a smallest half size of 0.2: the swept test starts when a step
    // moves the body farther than that, using a sphere of 0.16. The floor matters because Bullet
    // reads a threshold of zero as switched off, which the other branch uses.
    const float smallest = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    rigid.setCcdMotionThreshold(smallest);
    rigid.setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    rigid.setCcdMotionThreshold(0.0f);
  }
  // Constraints hold their frames relative to the centre of mass, which may just have moved.
  RefreshJointFrames(b);
}

void WorldCore::ApplyBodySettings(BodyState& b) {
  Settle();
  btRigidBody& rigid = *b.rigid;
  const RigidBody& rb = *b.body;
  // The old value is kept so that the code below can tell a body that has just stopped being
  // kinematic.
  const bool wasKinematic = b.kinematic;
  b.kinematic = rb.isKinematic_;
  int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rigid.setCollisionFlags(flags);
  // A mass of zero tells Bullet that forces do not move the body. The floor in the other branch
  // keeps a dynamic body with mass 0 from being taken for such a one.
  if (b.kinematic)
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
  else
    rigid.setMassProps(std::max(rb.mass_, 1e-6f), ToBt(b.inertia));
  rigid.updateInertiaTensor();
  rigid.setDamping(0.0f, 0.0f);  // drag is applied before each step instead

  const RigidBodyConstraints set = rb.constraints();
  rigid.setLinearFactor(btVector3(HasFlag(set, RigidBodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                  HasFlag(set, RigidBodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                  HasFlag(set, RigidBodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
  const bool all = rb.freezeRotation_;
  rigid.setAngularFactor(btVector3(all || HasFlag(set, RigidBodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                   all || HasFlag(set, RigidBodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                   all || HasFlag(set, RigidBodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
  // A locked axis stops moving at once, not only stops taking forces: a wheel locked while
  // it spins must stop turning, as a brake would.
  rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
  rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());

  int bodyFlags = rigid.getFlags();
  // The flag stops Bullet from giving the body the world's gravity by itself; setGravity below
  // sets the value in force now.
  bodyFlags = rb.useGravity_ ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY) : (bodyFlags | BT_DISABLE_WORLD_GRAVITY);
  rigid.setFlags(bodyFlags);
  rigid.setGravity(rb.useGravity_ && !b.kinematic ? world_.getGravity() : btVector3(0, 0, 0));

  if (b.kinematic || rb.sleepThreshold_ <= 0.0f) {
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet's ordinary state changes do not leave DISABLE_DEACTIVATION, so a body that may sleep
    // again has to be forced out of it.
    if (rigid.getActivationState() == DISABLE_DEACTIVATION || wasKinematic) rigid.forceActivationState(ACTIVE_TAG);
    rigid.setSleepingThresholds(rb.sleepThreshold_, rb.sleepThreshold_);
  }
  // While the body was kinematic, Bullet worked out velocities from its moves. They are cleared so
  // that it starts from rest instead of flying off with them.
  if (!b.kinematic && wasKinematic) {
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
  }
  rigid.activate(true);
}

// Moves the centre without taking the body out of the world, so its contacts survive. Everything
// measured from the centre therefore has to follow: child frames, linear velocity, contact points
// and joint frames.
void WorldCore::ApplyCenterOfMass(BodyState& b, Vec3 com) {
  Settle();
  if (com == b.com) return;
  btRigidBody& rigid = *b.rigid;
  const btTransform objectPose = rigid.getWorldTransform() * Shift(-b.com);
  const Vec3 delta = com - b.com;
  for (ColliderState* c : b.children) b.compound->updateChildTransform(c->childIndex, Shift(-com) * c->frameInBody, false);
  // The updates above were told not to refresh the compound's box, so it is done once for all of
  // them.
  b.compound->recalculateLocalAabb();
  const btVector3 shift = objectPose.getBasis() * ToBt(delta);
  rigid.setLinearVelocity(rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(shift));
  rigid.setCenterOfMassTransform(objectPose * Shift(com));
  // Contact points kept from the last step are stored in the body's frame: move them along.
  for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const bool first = m->getBody0() == &rigid;
    if (!first && m->getBody1() != &rigid) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      // A point at x 2 from the old centre lies at x 1.5 once the centre has moved 0.5 towards it.
      // Only this body's side of the manifold changes.
      btManifoldPoint& p = m->getContactPoint(j);
      (first ? p.m_localPointA : p.m_localPointB) -= ToBt(delta);
    }
  }
  // Must be set before the joint frames are refreshed, as they are computed from it.
  b.com = com;
  RefreshJointFrames(b);
  if (b.inWorld) world_.updateSingleAabb(&rigid);
}

// ------------------------------------------------------------------ joints

void WorldCore::AddJoint(Joint& joint) {
  Settle();
  assert(!joint.state_);
  auto state = std::make_unique<JointState>();
  JointState& j = *state;
  j.joint = &joint;
  j.order = nextJointOrder_++;
  joint.state_ = &j;
  joints_.emplace(j.order, std::move(state));
  // A joint starts out idle and leaves this list only when BuildJoint succeeds, so one whose
  // bodies are not there yet is tried again later.
  idleJoints_.emplace(j.order, &j);
  BuildJoint(j);
}

void WorldCore::RemoveJoint(Joint& joint) {
  Settle();
  JointState* j = joint.state_;
  if (!j) return;
  UnbuildJoint(*j);
  joint.state_ = nullptr;
  // UnbuildJoint has just put the joint back on the idle list, so it is taken off again before its
  // state is destroyed.
  idleJoints_.erase(j->order);
  joints_.erase(j->order);
}

void WorldCore::RebuildJoint(Joint& joint) {
  Settle();
  if (JointState* j = joint.state_) {
    UnbuildJoint(*j);
    BuildJoint(*j);
  }
}

void WorldCore::TryBuildJoints() {
  if (idleJoints_.empty()) return;
  // Copied first, because BuildJoint erases from idleJoints_ when it succeeds. The copy keeps the
  // order in which the joints were added.
  std::vector<JointState*> idle;
  idle.reserve(idleJoints_.size());
  for (auto& [order, j] : idleJoints_) idle.push_back(j);
  for (JointState* j : idle) BuildJoint(*j);
}

void WorldCore::BuildJoint(JointState& j) {
  Settle();
  Joint& joint = *j.joint;
  RigidBody* own = joint.object().GetComponent<RigidBody>();
  BodyState* a = own ? own->state_ : nullptr;
  if (!a) return;
  // Stays null when no other body is named, and the joint then ties its own body to the world.
  BodyState* b = nullptr;
  if (joint.connectedBody_.IsMissing()) return;  // the other body is gone: the joint stays idle
  if (RigidBody* other = joint.connectedBody_.Get()) {
    b = other->state_;
    // The other body may not be registered yet, in which case the joint waits; a joint from a body
    // to itself is not built.
    if (!b || b == a) return;
  }
  const Vec3 scale = joint.object().lossyScale();
  const btTransform objectA = a->rigid->getWorldTransform() * Shift(-a->com);
  // Both frames are stored relative to the objects, not the centres of mass, so that
  // RefreshJointFrames can work them out again whenever a centre moves.
  j.frameObjectA = btTransform(AxisBasis(joint.axis_, joint.SecondaryAxis(), joint.AxisSlot()), ToBt(joint.anchor_ * scale));
  const btTransform worldFrame = objectA * j.frameObjectA;
  if (b) {
    const btTransform objectB = b->rigid->getWorldTransform() * Shift(-b->com);
    // Both sides describe the same place in the world, so the joint starts without any error to
    // correct. Without rotation, an anchor 2 along x on an object at x 1 lies at x 3, which is -7
    // seen from a body at x 10.
    j.frameObjectB = objectB.inverse() * worldFrame;
  } else {
    j.frameObjectB = worldFrame;
  }
  JointBuild build;
  build.a = &*a->rigid;
  build.b = b ? &*b->rigid : &btTypedConstraint::getFixedBody();
  build.frameA = Shift(-a->com) * j.frameObjectA;
  build.frameB = b ? Shift(-b->com) * j.frameObjectB : j.frameObjectB;
  build.fixedDeltaTime = engine_.time().fixedDeltaTime;
  joint.Build(build);
  if (!build.constraint) return;
  j.constraint = std::move(build.constraint);
  j.a = a;
  j.b = b;
  // Bullet's second argument switches collisions off between the linked bodies, hence the
  // negation.
  world_.addConstraint(j.constraint.get(), !joint.enableCollision_);
  a->joints.push_back(&j);
  if (b) b->joints.push_back(&j);
  // Sleeping bodies would not respond to the new constraint until something else woke them.
  a->rigid->activate(true);
  if (b) b->rigid->activate(true);
  joint.built_ = true;
  idleJoints_.erase(j.order);
}

// Can be called on an idle joint too: without a constraint nothing is removed from the world, and
// emplace leaves an entry already on the idle list as it is.
void WorldCore::UnbuildJoint(JointState& j) {
  if (j.constraint) {
    world_.removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  if (j.a) std::erase(j.a->joints, &j);
  if (j.b) std::erase(j.b->joints, &j);
  j.a = j.b = nullptr;
  j.joint->built_ = false;
  idleJoints_.emplace(j.order, &j);
}

void WorldCore::RefreshJointFrames(BodyState& b) {
  // The body may be either side of the joint, so both frames are worked out again from the object
  // frames and the current centres.
  for (JointState* j : b.joints) {
    const btTransform frameA = Shift(-j->a->com) * j->frameObjectA;
    const btTransform frameB = j->b ? Shift(-j->b->com) * j->frameObjectB : j->frameObjectB;
    switch (j->constraint->getConstraintType()) {
      case HINGE_CONSTRAINT_TYPE:
        static_cast<btHingeConstraint*>(j->constraint.get())->setFrames(frameA, frameB);
        break;
      case CONETWIST_CONSTRAINT_TYPE:
        static_cast<btConeTwistConstraint*>(j->constraint.get())->setFrames(frameA, frameB);
        break;
      case D6_SPRING_2_CONSTRAINT_TYPE:
        static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get())->setFrames(frameA, frameB);
        break;
      default:
        break;
    }
  }
}

// ------------------------------------------------------------------ the step

void WorldCore::SyncFromObjects(float dt) {
  reassign_.clear();
  for (auto& owned : bodies_) {
    if (!owned) continue;
    BodyState& b = *owned;
    btRigidBody& rigid = *b.rigid;
    const Pose pose = WorldPose(b.body->object());
    // written is the pose last exchanged with the object, so a difference means that something
    // other than the simulation has moved it since.
    if (pose != b.written) {
      const btTransform t = ToBt(pose) * Shift(b.com);
      if (b.kinematic) {
        // Bullet takes the kinematic velocity from the move it sees.
        rigid.setWorldTransform(t);
      } else {
        rigid.setCenterOfMassTransform(t);
        rigid.activate(true);
      }
      // Render blends from previous to current; setting both keeps a body that was placed
      // elsewhere from being drawn sliding there.
      b.written = b.previous = b.current = pose;
      world_.updateSingleAabb(&rigid);
    }
    bool moved = false;
    for (ColliderState* c : b.children) {
      if (c->collider->object().layer != c->layer) {
        c->layer = c->collider->object().layer;
        filtersChanged_ = true;
      }
      if (!ChainIntact(*c)) {
        // Only noted here, because reassigning changes the list of children this loop is going
        // through.
        reassign_.push_back(c);
        continue;
      }
      const Pose rel = RelativePose(*c);
      if (rel != c->lastPose) {
        c->lastPose = rel;
        c->frameInBody = ToBt(rel) * c->localFrame;
        b.compound->updateChildTransform(c->childIndex, Shift(-b.com) * c->frameInBody, false);
        moved = true;
      }
    }
    if (moved) {
      b.compound->recalculateLocalAabb();
      world_.updateSingleAabb(&rigid);
    }
  }
  (void)dt;
  // Colliders with their own object: only those told of a move, in creation order.
  std::sort(moved_.begin(), moved_.end());
  moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
  for (const auto& [serial, slot] : moved_) {
    // Gone since (its slot empty or taken by a newer one): nothing to move.
    if (slot >= colliders_.size() || !colliders_[slot] || colliders_[slot]->serial != serial) continue;
    ColliderState& c = *colliders_[slot];
    // Cleared before any of the checks below can skip the collider, so that its next move is
    // recorded again.
    c.moved = false;
    // It may have become a body's child since the move, and then the loop over bodies looks after
    // it.
    if (!c.object) continue;
    if (c.collider->object().layer != c.layer) {
      c.layer = c.collider->object().layer;
      filtersChanged_ = true;
    }
    if (!ChainIntact(c)) {
      reassign_.push_back(&c);
      continue;
    }
    const Pose pose = WorldPose(c.collider->object());
    if (pose != c.lastPose) {
      c.lastPose = pose;
      c.object->setWorldTransform(ToBt(pose) * c.localFrame);
      world_.updateSingleAabb(&*c.object);
    }
  }
  moved_.clear();
  // Copied: reassigning may rebuild bodies, which does not touch this list, but keep it simple.
  const std::vector<ColliderState*> moving = reassign_;
  reassign_.clear();
  for (ColliderState* c : moving) {
    DropPairsOf(*c->collider);
    Reassign(*c);
  }
  // The colliders reassigned above may have left a body waiting for its rebuild, which must be
  // done before the step goes on.
  Settle();
}

void WorldCore::PurgeExcludedContacts() {
  for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    // Bullet fills the gap of a removed point with the last one. Going backwards, that one has
    // already been looked at.
    for (int j = m->getNumContacts() - 1; j >= 0; --j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderState* a = Resolve(m->getBody0(), p.m_index0);
      ColliderState* b = Resolve(m->getBody1(), p.m_index1);
      if (a && b && !ShouldCollide(*a, *b)) m->removeContactPoint(j);
    }
  }
  // Pairs switched back on must be looked at again even where bodies sleep.
  for (auto& b : bodies_)
    if (b && !b->kinematic) b->rigid->activate(true);
  filtersChanged_ = false;
}

void WorldCore::Step(float dt) {
  Settle();
  lastDt_ = dt;
  SyncFromObjects(dt);
  // Comes after the sync, which may itself notice a changed layer and raise the flag.
  if (filtersChanged_) PurgeExcludedContacts();

  for (auto& owned : bodies_) {
    if (!owned) continue;
    BodyState& b = *owned;
    if (b.kinematic) continue;
    btRigidBody& rigid = *b.rigid;
    // Kept for Deliver, which reports the speed at which things met; the solver will have changed
    // it by then.
    b.preStepVelocity = FromBt(rigid.getLinearVelocity());
    if (!rigid.isActive()) continue;
    const RigidBody& rb = *b.body;
    // Dividing by 1 + drag * dt slows the body without ever turning it round, however strong the
    // drag: a drag of 2 over half a second halves the speed.
    if (rb.drag_ > 0.0f) rigid.setLinearVelocity(rigid.getLinearVelocity() * (1.0f / (1.0f + rb.drag_ * dt)));
    if (rb.angularDrag_ > 0.0f)
      rigid.setAngularVelocity(rigid.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag_ * dt)));
  }

  // One true fixed step: no sub-steps and no interpolation inside Bullet.
  world_.stepSimulation(dt, 1, dt);

  // Poses are written before the reports, so behaviours find objects where the step left them.
  // Contacts are collected before any behaviour runs, since one may change the world.
  WriteBack();
  CollectContacts();
  Deliver();
}

void WorldCore::WriteBack() {
  // The angular speed cap, and each moving body's depth below the roots, in one pass.
  writeOrder_.clear();
  int deepest = 0;
  for (auto& owned : bodies_) {
    if (!owned) continue;
    BodyState& b = *owned;
    if (b.kinematic) continue;
    btRigidBody& rigid = *b.rigid;
    const float cap = b.body->maxAngularVelocity_;
    const btScalar speed = rigid.getAngularVelocity().length();
    // The whole vector is scaled, so the axis of the spin stays: a cap of 7 at a speed of 14
    // halves it. The second test keeps a zero speed out of the division.
    if (speed > cap && speed > 0.0f) rigid.setAngularVelocity(rigid.getAngularVelocity() * (cap / speed));
    b.depth = 0;
    for (const Object* o = b.body->object().parent(); o; o = o->parent()) ++b.depth;
    deepest = std::max(deepest, b.depth);
    writeOrder_.push_back(&b);
  }
  auto write = [](BodyState& b) {
    const Pose pose = FromBt(b.rigid->getWorldTransform() * Shift(-b.com));
    Object& object = b.body->object();
    object.SetPosition(pose.position);
    object.SetRotation(pose.rotation);
  };
  auto note = [](BodyState& b) {
    b.previous = b.current;
    // The pose is read back from the object because setting it through its parents can round it,
    // and SyncFromObjects compares exactly and would take the difference for a move. A sleeping
    // body keeps its old value, so a move of its object still shows.
    if (b.rigid->isActive()) b.written = WorldPose(b.body->object());
    b.current = b.written;
  };
  if (deepest == 0) {
    // Every body on a root: no write moves another body's object, so each is written and read
    // back in one pass.
    for (BodyState* b : writeOrder_) {
      if (b->rigid->isActive()) write(*b);
      note(*b);
    }
    return;
  }
  // Parents first, so a child body's write is the last word on its object; all written before
  // any is read back.
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                   [](const BodyState* x, const BodyState* y) { return x->depth < y->depth; });
  for (BodyState* b : writeOrder_)
    if (b->rigid->isActive()) write(*b);
  for (BodyState* b : writeOrder_) note(*b);
}

void WorldCore::CollectContacts() {
  found_.clear();
  points_.clear();
  const int count = dispatcher_.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderState* a = Resolve(m->getBody0(), p.m_index0);
      ColliderState* b = Resolve(m->getBody1(), p.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = a->trigger || b->trigger;
      // Solids count as touching a little before they meet, triggers only from actual contact: a
      // gap of 0.005 counts between two solids but not with a trigger.
      if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      if (!ShouldCollide(*a, *b)) continue;
      // Ordering by serial gives a pair one key whichever way round Bullet lists it, and the
      // normal is turned to match so that it faces lo.
      const bool aFirst = a->collider->serial_ < b->collider->serial_;
      ColliderState* lo = aFirst ? a : b;
      ColliderState* hi = aFirst ? b : a;
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 normal = FromBt(p.m_normalWorldOnB) * (aFirst ? 1.0f : -1.0f);
      const PairKey key{lo->collider->serial_, hi->collider->serial_};
      // Points that follow one another for the same pair share an entry. A pair spread over
      // several manifolds can get several entries, which the sort below brings together and
      // Deliver merges.
      if (found_.empty() || found_.back().key != key || found_.back().firstPoint + found_.back().pointCount != points_.size())
        found_.push_back(FoundPair{key, lo, hi, trigger, points_.size(), 0, Vec3(0.0f)});
      FoundPair& f = found_.back();
      points_.push_back(ContactPoint{FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), normal, p.getDistance()});
      ++f.pointCount;
      f.impulse += normal * p.getAppliedImpulse();
    }
  }
  std::stable_sort(found_.begin(), found_.end(), [](const FoundPair& x, const FoundPair& y) { return x.key < y.key; });
}

// Walks last step's pairs and the ones found now side by side, both sorted by key. A key in both
// lists goes on without a report, one only in the old list is an exit and one only in the new list
// an enter: from 1-2 and 3-4 to 3-4 and 5-6, 1-2 exits and 5-6 enters.
void WorldCore::Deliver() {
  struct Report {
    bool enter = false;
    bool trigger = false;
    Ref<Collider> lo, hi;
    std::vector<ContactPoint> points;  // normals facing lo
    Vec3 impulse{0.0f};
    Vec3 velocityLo{0.0f}, velocityHi{0.0f};
  };
  auto velocityOf = [](const ColliderState* c, bool before) -> Vec3 {
    if (!c->owner) return Vec3(0.0f);
    // Enter reports use the velocity from before the step, because the contact has already changed
    // the current one. Step records none for kinematic bodies, so theirs is read from Bullet.
    return before && !c->owner->kinematic ? c->owner->preStepVelocity : FromBt(c->owner->rigid->getLinearVelocity());
  };

  const bool pairsDropped = !droppedPairs_.empty();
  if (pairsDropped) {
    std::sort(droppedPairs_.begin(), droppedPairs_.end());
    auto dropped = [this](std::uint64_t serial) {
      return std::binary_search(droppedPairs_.begin(), droppedPairs_.end(), serial);
    };
    std::erase_if(active_, [&](const ActivePair& p) { return dropped(p.key.lo) || dropped(p.key.hi); });
    droppedPairs_.clear();
  }
  std::vector<Report> exits, enters;
  std::vector<ActivePair>& next = nextActive_;
  next.clear();
  std::size_t ia = 0, ifound = 0;
  while (ia < active_.size() || ifound < found_.size()) {
    const bool takeActive = ifound >= found_.size() || (ia < active_.size() && active_[ia].key < found_[ifound].key);
    const bool same = ia < active_.size() && ifound < found_.size() && active_[ia].key == found_[ifound].key;
    if (same) {
      next.push_back(active_[ia]);
      const PairKey key = found_[ifound].key;
      ++ia;
      while (ifound < found_.size() && found_[ifound].key == key) ++ifound;
    } else if (takeActive) {
      const ActivePair& gone = active_[ia++];
      Report r;
      r.trigger = gone.trigger;
      r.lo = gone.lo;
      r.hi = gone.hi;
      // A collider that is gone, or has no state any more, leaves its velocity at zero.
      if (Collider* lo = gone.lo.Get(); lo && lo->state_) r.velocityLo = velocityOf(lo->state_, false);
      if (Collider* hi = gone.hi.Get(); hi && hi->state_) r.velocityHi = velocityOf(hi->state_, false);
      exits.push_back(std::move(r));
    } else {
      const FoundPair& f = found_[ifound];
      Report r;
      r.enter = true;
      r.trigger = f.trigger;
      r.lo = Ref<Collider>(f.lo->collider);
      r.hi = Ref<Collider>(f.hi->collider);
      r.velocityLo = velocityOf(f.lo, true);
      r.velocityHi = velocityOf(f.hi, true);
      for (; ifound < found_.size() && found_[ifound].key == f.key; ++ifound) {
        const FoundPair& part = found_[ifound];
        r.points.insert(r.points.end(), points_.begin() + part.firstPoint,
                        points_.begin() + part.firstPoint + part.pointCount);
        r.impulse += part.impulse;
      }
      next.push_back(ActivePair{f.key, r.lo, r.hi, f.trigger});
      enters.push_back(std::move(r));
    }
  }
  // The new list is in place before any behaviour is called, and the old one's storage serves the
  // next step. It was filled in key order, as the next walk needs.
  active_.swap(next);
  if (exits.empty() && enters.empty()) {
    if (pairsDropped) NoteTouching();
    return;
  }
  // DropPairsOf looks in touching_, so it must be up to date before a behaviour can remove a
  // collider.
  NoteTouching();

  auto live = [](const Ref<Collider>& ref) {
    const Collider* c = ref.Get();
    return c && c->state_ && c->isActiveAndEnabled();
  };
  // Behaviours on the collider's object, then on its body's object when that is another one.
  auto deliverTo = [&](const Ref<Collider>& self, const Ref<Collider>& other, auto&& call) {
    if (!live(self) || !live(other)) return;
    Collider* c = self.Get();
    Object* first = &c->object();
    RigidBody* body = c->attachedRigidBody();
    Object* second = body && &body->object() != first ? &body->object() : nullptr;
    for (Object* target : {first, second}) {
      if (!target) continue;
      for (Behaviour* b : target->GetComponents<Behaviour>()) {
        // Asked again before each call, as the behaviour called before may have removed or
        // disabled either collider.
        if (!live(self) || !live(other)) return;
        if (b->isActiveAndEnabled()) call(*b);
      }
    }
  };
  auto send = [&](Report& r) {
    if (!live(r.lo) || !live(r.hi)) return;
    if (r.trigger) {
      deliverTo(r.lo, r.hi, [&](Behaviour& b) {
        if (Collider* other = r.hi.Get()) r.enter ? b.OnTriggerEnter(*other) : b.OnTriggerExit(*other);
      });
      deliverTo(r.hi, r.lo, [&](Behaviour& b) {
        if (Collider* other = r.lo.Get()) r.enter ? b.OnTriggerEnter(*other) : b.OnTriggerExit(*other);
      });
      return;
    }
    // Each side gets the other's velocity relative to its own: with lo at rest and hi moving at 3,
    // lo is told 3 and hi -3.
    Collision forLo(*r.lo.Get(), *r.hi.Get(), r.points, r.velocityHi - r.velocityLo, r.impulse);
    deliverTo(r.lo, r.hi, [&](Behaviour& b) { r.enter ? b.OnCollisionEnter(forLo) : b.OnCollisionExit(forLo); });
    if (!live(r.lo) || !live(r.hi)) return;
    // The normals were collected facing lo, so they are turned round for hi, as the impulse is
    // below.
    for (ContactPoint& p : r.points) p.normal = -p.normal;
    Collision forHi(*r.hi.Get(), *r.lo.Get(), std::move(r.points), r.velocityLo - r.velocityHi, -r.impulse);
    deliverTo(r.hi, r.lo, [&](Behaviour& b) { r.enter ? b.OnCollisionEnter(forHi) : b.OnCollisionExit(forHi); });
  };
  // Exits go first, so a collider that leaves one thing and reaches another in the same step hears
  // of the leaving before the arrival.
  for (Report& r : exits) send(r);
  for (Report& r : enters) send(r);
}

// Flattens the active pairs into a sorted list of serials for DropPairsOf to search: pairs 1-2 and
// 1-5 give 1, 2, 5.
void WorldCore::NoteTouching() {
  touching_.clear();
  for (const ActivePair& p : active_) touching_.insert(touching_.end(), {p.key.lo, p.key.hi});
  std::sort(touching_.begin(), touching_.end());
  touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
}

// ------------------------------------------------------------------ drawing, queries

void WorldCore::Render(float alpha) {
  Settle();
  for (auto& owned : bodies_) {
    if (!owned) continue;
    BodyState& b = *owned;
    Object& object = b.body->object();
    // The last test checks that the object is still where the step left it. Once something has
    // moved it, blending would draw it at a place it has already left.
    const bool smooth = !b.kinematic && b.body->interpolate_ && b.previous != b.current && WorldPose(object) == b.current;
    if (smooth) {
      object.SetRenderPose(glm::mix(b.previous.position, b.current.position, alpha),
                           glm::slerp(b.previous.rotation, b.current.rotation, alpha));
      b.renderPoseSet = true;
    } else if (b.renderPoseSet) {
      object.ClearRenderPose();
      b.renderPoseSet = false;
    }
  }
}

std::optional<RaycastHit> WorldCore::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                             bool hitTriggers) {
  Settle();
  const float length = glm::length(direction);
  // Written as a negation so that a length that is not a number is refused along with one near
  // zero; the distance check below works the same way.
  if (!(length > 1e-12f)) return std::nullopt;
  const float distance = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
  if (!(distance > 0.0f)) return std::nullopt;
  const Vec3 dir = direction / length;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * distance);
  RayFilter filter(from, to, layerMask, hitTriggers);
  // The default sub-simplex cast misses or cuts short rays against large boxes (a flat ground
  // hundreds of metres long); the GJK cast is exact there.
  filter.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  world_.rayTest(from, to, filter);
  if (!filter.hasHit() || !filter.hit) return std::nullopt;
  RaycastHit hit;
  hit.point = FromBt(filter.m_hitPointWorld);
  hit.normal = FromBt(filter.m_hitNormalWorld.normalized());
  // The ray was built exactly distance long, so the fraction converts straight to a length: 0.25
  // of a ray of 40 is a hit at 10.
  hit.distance = filter.m_closestHitFraction * distance;
  hit.collider = Ref<Collider>(filter.hit->collider);
  return hit;
}

std::vector<PhysicsWorld::DebugLine> WorldCore::DebugLines() {
  Settle();
  std::vector<PhysicsWorld::DebugLine> lines;
  LineCollector collector(lines);
  world_.setDebugDrawer(&collector);
  world_.debugDrawWorld();
  // The collector lives only as long as this call, so the world must not keep its pointer.
  world_.setDebugDrawer(nullptr);
  return lines;
}

}  // namespace stuntline::physics_detail
