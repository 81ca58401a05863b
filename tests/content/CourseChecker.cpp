/*
 * Inspects a loaded course in two ways: by its object tree (names, order, components, references)
 * and by rays and collider bounds in the running physics world. Check drives both and gathers the
 * results in findings_, which the private steps append to. Contracts goes first and reports
 * missing parts, so later steps can skip what is absent without reporting it again. The steps that
 * measure along the course need the finish's x as its far end and run only when there is a finish.
 * Rays see collider positions as the physics world holds them, so an object moved by hand needs a
 * frame before it is checked.
 */
#include "CourseChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>

#include "bike/BikeController.h"
#include "bike/BombScr.h"
#include "bike/Water.h"
#include "level/CoinScript.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelNavigation.h"
#include "level/SavePoint.h"
#include "level/StarScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace stuntline {

namespace {

// Looks at the object's own colliders, not its children's. An object may pass both this and
// HasSolid, and one without colliders passes neither.
bool HasTrigger(const Object& o) {
  for (const Collider* c : o.GetComponents<Collider>())
    if (c->isTrigger()) return true;
  return false;
}

bool HasSolid(const Object& o) {
  for (const Collider* c : o.GetComponents<Collider>())
    if (!c->isTrigger()) return true;
  return false;
}

std::string Metres(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  return text;
}

// Every layer but the bike's and the rider's, which stand on the course while it is checked.
std::uint32_t CourseLayers(const Engine& engine) {
  // Clears one bit per named layer; a name the settings do not know leaves the mask as it is.
  std::uint32_t mask = PhysicsWorld::kDefaultRaycastLayers;
  for (const char* name : {"Motorcycle", "Ragdoll"})
    if (auto layer = engine.settings().LayerFromName(name)) mask &= ~(1u << *layer);
  return mask;
}

// The first solid surface straight below a point, looked for from a little above it.
std::optional<RaycastHit> SurfaceBelow(Engine& engine, Vec3 point, float above = 0.5f) {
  // Triggers are ignored, or a coin's or the finish's own trigger could be taken for the road. A
  // surface up to "above" metres over the point is still found, which is how a sunken object shows
  // up.
  PhysicsWorld* world = engine.Service<PhysicsWorld>();
  return world->Raycast(point + Vec3(0, above, 0), Vec3(0, -1, 0), 1000.0f, CourseLayers(engine),
                        TriggerQuery::Ignore);
}

// How thick a solid collider is in the course's plane: the smaller of its own height and length.
float Thickness(const Collider& c) {
  // Absolute, so that a mirrored object does not get a negative thickness.
  const Vec3 scale = glm::abs(c.object().lossyScale());
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // Measured in the box's own axes, because world bounds grow with tilt: a 0.1 by 4 m board at
    // 45 degrees has bounds about 2.9 m high but is still 0.10 m thick.
    const Vec3 size = box->size() * scale;
    return std::min(size.x, size.y);
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c))
    return 2 * sphere->radius() * std::max({scale.x, scale.y, scale.z});
  const Bounds b = c.bounds();
  return std::min(b.max().x - b.min().x, b.max().y - b.min().y);
}

}  // namespace

// Starts from an empty list, so one checker can be used for several courses.
std::vector<CourseFinding> CourseChecker::Check(const Object& root) {
  findings_.clear();
  Contracts(root);
  const Object* finish = root.Find("Finish");
  const float finishX = finish ? finish->position().x : 0.0f;
  // Without a finish there is no far end to measure to, and FinishWidth would dereference null.
  // Contracts has already reported it, and Spawns needs only the checkpoints.
  if (finish) {
    Road(root, finishX);
    Pickups(root, finishX);
    FinishWidth(root);
    ThinColliders(root, finishX);
  }
  Spawns(root);
  return findings_;
}

void CourseChecker::Contracts(const Object& root) {
  const Object* points = root.Find("SavePoites");
  if (!points) {
    Find(root.Path() + "/SavePoites", "the checkpoints' parent \"SavePoites\" is missing");
  } else {
    // Child 0 is the start, so a course with one checkpoint has two children.
    if (points->childCount() < 2) Find(*points, "a start and at least one checkpoint");
    for (int k = 0; k < points->childCount(); ++k) {
      const Object& p = *points->GetChild(k);
      if (p.name() != std::to_string(k)) Find(p, "a checkpoint is named by its child index, " + std::to_string(k));
      if (!p.GetComponent<SavePoint>() || !HasTrigger(p)) Find(p, "a checkpoint has SavePoint and a trigger");
      const Animator* flag = p.childCount() ? p.GetChild(0)->GetComponent<Animator>() : nullptr;
      // The bike stands in the start's gate, which has raised its flag by now.
      if (!flag || (k > 0 && flag->enabled())) Find(p, "a checkpoint's child 0 has its flag animator, disabled");
      // Strictly increasing x: two checkpoints at the same x also break the rule.
      if (k > 0 && p.position().x <= points->GetChild(k - 1)->position().x)
        Find(p, "checkpoints stand in order along the course");
    }
  }

  const Object* stars = root.Find("Stars");
  const auto scripts = root.GetComponentsInChildren<StarScript>(true);
  // Counts stars anywhere under the root, while the loop below looks them up by name under
  // "Stars". A star renamed from "3" to "4" keeps the count at three but is caught by the lookup.
  if (scripts.size() != 3) Find(root, "exactly three star pickups, found " + std::to_string(scripts.size()));
  for (int k = 1; k <= 3; ++k) {
    const Object* s = stars ? stars->Find(std::to_string(k)) : nullptr;
    if (!s) {
      Find(root.Path() + "/Stars/" + std::to_string(k), "star pickup " + std::to_string(k) + " is missing");
      continue;
    }
    const auto* sphere = s->GetComponent<SphereCollider>();
    if (!s->GetComponent<StarScript>() || !sphere || !sphere->isTrigger() || !s->GetComponent<AudioSource>() ||
        !s->GetComponent<ParticleSystem>() || s->childCount() == 0)
      Find(*s, "a star has StarScript, a sphere trigger, its sound, its burst and the visible star as child 0");
  }

  const Object* end = root.Find("EndPoint");
  if (!end) Find(root.Path() + "/EndPoint", "the end point is missing");
  const Object* finish = root.Find("Finish");
  if (!finish) {
    Find(root.Path() + "/Finish", "the finish is missing");
  } else if (finish->tag() != "Finish" || !finish->GetComponent<LevelCompleteScript>() || !HasTrigger(*finish)) {
    Find(*finish, "the finish is tagged \"Finish\" and has LevelCompleteScript and a trigger");
  }

  const auto bombs = root.GetComponentsInChildren<BombScr>(true);
  std::set<const Object*> bombObjects;
  for (const BombScr* b : bombs) {
    const Object& o = b->object();
    bombObjects.insert(&o);
    // The child count is tested before GetChild(0), so a bomb without children becomes a finding
    // instead of a bad access.
    if (!HasSolid(o) || !o.GetComponent<MeshRenderer>() || o.childCount() == 0 || o.GetChild(0)->activeSelf())
      Find(o, "a bomb has a solid collider, a mesh and its explosion as child 0, hidden");
  }
  for (const Water* w : root.GetComponentsInChildren<Water>(true))
    if (!HasTrigger(w->object())) Find(w->object(), "water has a trigger");
  for (const CoinScript* c : root.GetComponentsInChildren<CoinScript>(true))
    if (!HasTrigger(c->object())) Find(c->object(), "a coin has a trigger");

  const auto navs = root.GetComponentsInChildren<LevelNavigation>(true);
  // The comparisons below need one navigation to read from, so any other count ends the step here.
  if (navs.size() != 1) {
    Find(root, "one LevelNavigation, found " + std::to_string(navs.size()));
    return;
  }
  const LevelNavigation& nav = *navs[0];
  // If the end point is missing and this reference is null too, they match, and the missing object
  // is reported just once.
  if (nav.EndPoint.Get() != end) Find(nav.object(), "the navigation's EndPoint is the course's end point");
  const Ref<Object>* refs[] = {&nav.Star1, &nav.Star2, &nav.Star3};
  for (int k = 0; k < 3; ++k)
    if (!stars || refs[k]->Get() != stars->Find(std::to_string(k + 1)))
      Find(nav.object(), "the navigation's Star" + std::to_string(k + 1) + " is star pickup " + std::to_string(k + 1));
  // Compared as sets, so the order of the list does not matter. A null entry stays in the set and
  // makes it differ.
  std::set<const Object*> listed;
  for (const Ref<Object>& b : nav.Bomb) listed.insert(b.Get());
  if (listed != bombObjects) Find(nav.object(), "the navigation's Bomb lists every bomb of the course, and only them");
}

void CourseChecker::Road(const Object& root, float finishX) {
  // Along the line from the start to the finish, the first surface under the bike is one the game knows:
  // "Ground" where the wheels ride, "Road" where the rider must not touch.
  for (float x = 0; x <= finishX; x += 0.5f) {
    // Probes from 60 m up every half metre, ends included: a finish at x 100 gives 201 probes. The
    // first failure ends the step, so a long hole gives one finding, not dozens.
    const auto hit = SurfaceBelow(engine_, Vec3(x, 60, 0), 0);
    if (!hit) {
      Find(root, "the road has a hole at x " + Metres(x));
      return;
    }
    const Object& o = hit->collider->object();
    // A bomb is solid and may be the first thing the ray meets, so it is accepted whatever its
    // tag.
    if (o.tag() != "Ground" && o.tag() != "Road" && !o.GetComponent<BombScr>()) {
      Find(o, "a surface on the line is tagged \"Ground\" or \"Road\" (at x " + Metres(x) + ")");
      return;
    }
  }
}

void CourseChecker::Pickups(const Object& root, float finishX) {
  std::vector<const Object*> pickups;
  for (const StarScript* s : root.GetComponentsInChildren<StarScript>(true)) pickups.push_back(&s->object());
  for (const CoinScript* c : root.GetComponentsInChildren<CoinScript>(true)) pickups.push_back(&c->object());
  for (const SavePoint* p : root.GetComponentsInChildren<SavePoint>(true)) pickups.push_back(&p->object());
  for (const Object* o : pickups) {
    const Vec3 p = o->position();
    // Each failed test moves on to the next pickup, so one pickup gives at most one finding.
    if (std::abs(p.z) > 1.0f) {
      Find(*o, "stands on the line (z " + Metres(p.z) + ")");
      continue;
    }
    if (p.x < 0 || p.x > finishX) {
      Find(*o, "stands between the start and the finish");
      continue;
    }
    // The first surface met coming down from high above: a pickup below it is buried.
    const auto top = SurfaceBelow(engine_, Vec3(p.x, 200, 0), 0);
    if (!top) {
      Find(*o, "has road under it");
      continue;
    }
    // Positive above the road. Over a road at y 0, a star at -0.6 is buried 0.60 m and a coin at
    // 30 exceeds kReach (14); the 0.05 m margin lets a pickup sit marginally low.
    const float height = p.y - top->point.y;
    if (height < -0.05f) Find(*o, "is buried " + Metres(-height) + " m under the road");
    else if (height > kReach) Find(*o, "floats " + Metres(height) + " m over the road, out of reach");
  }
}

void CourseChecker::Spawns(const Object& root) {
  const Object* points = root.Find("SavePoites");
  if (!points) return;
  for (int k = 0; k < points->childCount(); ++k) {
    const Object& p = *points->GetChild(k);
    // Under both wheels, about the wheelbase apart.
    for (float dx : {-0.76f, 0.0f, 0.76f}) {
      // Three probes, 1.52 m from first to last; the first bad one ends this checkpoint's check.
      const Vec3 at = p.position() + Vec3(dx, 0, 0);
      const auto hit = SurfaceBelow(engine_, at, 1.0f);
      if (!hit || hit->collider->object().tag() != "Ground") {
        Find(p, "the bike's spawn rests on \"Ground\" (nothing of it under x " + Metres(at.x) + ")");
        break;
      }
      // A normal of 0.98 allows a slope of about 11 degrees. For a checkpoint at (95, 2) over
      // ground at y 0, the first probe is at x 94.24 and reads 0 - 2 = -2.00 m.
      if (std::abs(hit->point.y - at.y) > 0.1f || hit->normal.y < 0.98f) {
        Find(p, "the bike's spawn rests on level \"Ground\" (its surface " + Metres(hit->point.y - at.y) +
                    " m off at x " + Metres(at.x) + ")");
        break;
      }
    }
  }
}

void CourseChecker::ThinColliders(const Object& root, float finishX) {
  // The fastest the bike goes: its front wheel rolling at its spin limit. In one physics step at that
  // speed a wheel that starts clear of a collider must not reach past its middle, where the contact
  // would push it out on the far side.
  const BikeController* bike = BikeController::instance.Get();
  const Object* wheel = bike ? bike->frontWheel.Get() : nullptr;
  const RigidBody* body = wheel ? wheel->GetComponent<RigidBody>() : nullptr;
  const SphereCollider* tyre = wheel ? wheel->GetComponent<SphereCollider>() : nullptr;
  // A limit that cannot be worked out is itself a finding, so the rule is not passed by default.
  if (!body || !tyre) {
    Find(root, "the bike's front wheel (a rigid body and a sphere) is there to measure the top speed by");
    return;
  }
  const float step = body->maxAngularVelocity() * tyre->radius() * engine_.time().fixedDeltaTime;
  // A wheel just touching the near face has its centre one radius away, so after a step the centre
  // is step - radius inside, which may be at most half the thickness. With a radius of 0.30 and a
  // step of 0.52, that is 2 * 0.22 = 0.44 m. A step shorter than the radius gives a negative
  // limit, and nothing is too thin.
  const float thinnest = 2 * (step - tyre->radius());
  for (const Collider* c : root.GetComponentsInChildren<Collider>(true)) {
    if (c->isTrigger()) continue;
    const Bounds b = c->bounds();
    // Any overlap with the strip from z -2 to 2 between x 0 and the finish counts, even a mere
    // touch.
    const bool onLine = b.min().z <= kRoadWidth / 2 && b.max().z >= -kRoadWidth / 2 && b.max().x >= 0 &&
                        b.min().x <= finishX;
    if (!onLine) continue;
    if (const float t = Thickness(*c); t < thinnest)
      Find(c->object(), "a collider on the line is " + Metres(t) + " m thick; a wheel at top speed skips anything under " +
                            Metres(thinnest) + " m in one physics step");
  }
}

void CourseChecker::FinishWidth(const Object& root) {
  // Dereferenced unchecked: call this only when the course has a "Finish".
  const Object& finish = *root.Find("Finish");
  const auto road = SurfaceBelow(engine_, finish.position(), 1.0f);
  if (!road) {
    Find(finish, "the finish stands on the road");
    return;
  }
  // Judges the first trigger and stops. If there is none, Contracts has already said so.
  for (const Collider* c : finish.GetComponents<Collider>()) {
    if (!c->isTrigger()) continue;
    const Bounds b = c->bounds();
    // The trigger must reach from z -2 to 2, start no more than 0.05 m above the road and end at
    // least 2 m above it. One covering z -1 to 1 would let a bike pass beside it.
    if (b.min().z > -kRoadWidth / 2 || b.max().z < kRoadWidth / 2 || b.min().y > road->point.y + 0.05f ||
        b.max().y < road->point.y + 2.0f)
      Find(finish, "the finish's trigger spans the road's whole width and the bike's height (it covers z " +
                       Metres(b.min().z) + " to " + Metres(b.max().z) + ")");
    return;
  }
}

}  // namespace stuntline
