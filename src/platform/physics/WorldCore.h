#pragma once
// Inside the physics module only: the Bullet world behind PhysicsWorld, with the
// book-keeping of bodies, colliders and joints, the collision filter and the
// contact tracking.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WatchTable.h"

namespace stuntline {
class Engine;
}

namespace stuntline::physics_detail {

class WorldCore : public Object::TransformWatcher {
 public:
  explicit WorldCore(Engine& engine);
  ~WorldCore();
  WorldCore(const WorldCore&) = delete;
  WorldCore& operator=(const WorldCore&) = delete;

  Engine& engine() { return engine_; }
  btDiscreteDynamicsWorld& world() {
    Settle();
    return world_;
  }
  /// Finish the rebuild of a body whose colliders are still arriving; every reader of a body calls it.
  void Settle();

  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  /// Mass, kinematic flag, gravity, constraints or sleeping changed: apply them.
  void ApplyBodySettings(BodyState& body);
  /// Rebuild the body's shape, mass and place in the world (the kinematic flag changed).
  void RebuildBody(BodyState& body);
  /// Natural centre of mass and inertia from the colliders and the mass.
  void ComputeMassProperties(BodyState& body);
  /// Move the centre of mass without moving the object.
  void ApplyCenterOfMass(BodyState& body, Vec3 com);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RebuildCollider(Collider& collider);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void RebuildJoint(Joint& joint);

  /// One fixed step: sync from objects, step, write back, report contacts.
  void Step(float dt);
  void Render(float alpha);

  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                    bool hitTriggers);

  void IgnorePair(const Collider& a, const Collider& b, bool ignore);
  bool PairIgnored(const Collider& a, const Collider& b) const;
  void IgnoreLayers(int a, int b, bool ignore);
  bool LayersIgnored(int a, int b) const;
  /// The collision filter between two colliders.
  bool ShouldCollide(const ColliderState& a, const ColliderState& b) const;

  std::vector<PhysicsWorld::DebugLine> DebugLines();
  int bodyCount() const { return static_cast<int>(bodies_.size()) - deadBodies_; }
  int colliderCount() const { return static_cast<int>(colliders_.size() - freeSlots_.size()); }

 private:
  struct PairKey {
    std::uint64_t lo = 0, hi = 0;
    auto operator<=>(const PairKey&) const = default;
  };
  struct ActivePair {
    PairKey key;
    Ref<Collider> lo, hi;
    bool trigger = false;
  };
  struct FoundPair {
    PairKey key;
    ColliderState* lo = nullptr;
    ColliderState* hi = nullptr;
    bool trigger = false;
    std::size_t firstPoint = 0;  // into points_, normals facing lo
    std::size_t pointCount = 0;
    Vec3 impulse{0.0f};  // on lo
  };

  /// An object holding (or above) colliders with their own object moved or was re-parented.
  void TransformChanged(Object& object) override;

  using Chain = InlineList<const Object*, 2>;
  BodyState* OwnerOf(ColliderState& c, Chain& chain) const;
  /// The first live body among the object's components, if any.
  BodyState* BodyOn(const Object& object) const;
  void Watch(ColliderState& c);
  void Unwatch(ColliderState& c);
  bool WatchIntact(const ColliderState& c) const;
  bool ChainIntact(const ColliderState& c) const;
  /// With holdBack, a collider left by its body joins Bullet's world at the next Settle.
  void Attach(ColliderState& c, bool holdBack = false);
  /// Make and add the Bullet object of a collider with its own object.
  void AddObject(ColliderState& c);
  void Detach(ColliderState& c);
  void Reassign(ColliderState& c);
  void RefreshJointFrames(BodyState& body);
  void TryBuildJoints();
  void BuildJoint(JointState& joint);
  void UnbuildJoint(JointState& joint);
  void SyncFromObjects(float dt);
  void PurgeExcludedContacts();
  void WriteBack();
  void CollectContacts();
  void Deliver();
  void DropPairsOf(const Collider& c);
  /// After the touching pairs changed: note which colliders are in one.
  void NoteTouching();
  Pose RelativePose(const ColliderState& c) const;
  /// Whether a proxy other than self lies in or touches the box (world coordinates).
  bool ProxyNear(const btVector3& lo, const btVector3& hi, const btBroadphaseProxy* self);

  Engine& engine_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  Broadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  DynamicsWorld world_;

  // Bodies in the order they came; a removed one leaves a gap until the list is packed.
  std::vector<std::unique_ptr<BodyState>> bodies_;
  int deadBodies_ = 0;
  // Colliders by slot; a removed one's slot is taken by the next one made.
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::vector<std::uint32_t> freeSlots_;
  std::map<std::uint64_t, std::unique_ptr<JointState>> joints_;        // by order
  std::map<std::uint64_t, JointState*> idleJoints_;                   // not built yet, by order
  std::uint64_t nextJointOrder_ = 1;

  // What each watched object stands for: colliders at or below it, and those on it.
  WatchTable watched_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> moved_;  // serial and slot of colliders told of a move
  std::vector<std::uint64_t> droppedPairs_;  // serials whose contact pairs go before the next report
  std::vector<Object*> walk_;
  BodyState* gathering_ = nullptr;     // colliders arriving at its end, not rebuilt yet
  // Left by their body (one body's, in the order they were left), not in Bullet's world yet; those
  // removed since are kept with their box for the meetings the others would have counted.
  struct HeldOrphan {
    ColliderState* collider = nullptr;  // null once removed
    btDbvtVolume box;
  };
  std::vector<HeldOrphan> heldOrphans_;
  std::vector<HeldOrphan> releasing_;
  std::vector<std::size_t> gathered_;  // its number of children after each arrival

  std::array<std::uint32_t, 32> layerMasks_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs_;  // sorted (lo, hi) serials
  bool filtersChanged_ = false;
  float lastDt_ = 0.02f;

  std::vector<ActivePair> active_;
  std::vector<std::uint64_t> touching_;  // serials of the colliders in active_, sorted
  std::vector<ActivePair> nextActive_;
  std::vector<FoundPair> found_;
  std::vector<ContactPoint> points_;
  std::vector<BodyState*> writeOrder_;
  std::vector<ColliderState*> reassign_;
  std::vector<btTransform> childFrames_;  // a rebuilt body's children, handed over at once
  std::vector<btCollisionShape*> childShapes_;

  // The answers of BodyOn for the objects asked last, good until a body comes or goes.
  struct BodyOnObject {
    const Object* object = nullptr;
    BodyState* body = nullptr;
    std::uint64_t era = 0;
  };
  mutable std::array<BodyOnObject, 16> bodyOn_{};
  std::uint64_t bodyEra_ = 1;
};

}  // namespace stuntline::physics_detail
