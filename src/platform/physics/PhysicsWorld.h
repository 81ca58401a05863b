#pragma once
// The physics world: a service of the engine that steps the rigid bodies once
// per fixed step, writes their poses to their objects, reports trigger and
// collision contacts to behaviours right after the step, and answers ray casts.
// Add it with engine.AddService<PhysicsWorld>() before any scene is built.
//
// Contacts: a pair of colliders begins once and ends once. Begin and end
// reports found in one step are delivered after that step, ends first, each
// group in creation order of the colliders, one report at a time, so each
// handler sees what the ones before it did. A collider that is destroyed,
// disabled or deactivated drops its contacts without an end report.
//
// Objects moved by code (spawning, respawning, re-parenting) move their bodies
// before the next step; dynamic bodies move their objects after each step.
// Colliders that no body carries are looked at only when they (or a parent)
// are moved, so a still course costs nothing per step; their layer is read
// when they are added, moved or changed.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/physics/RaycastHit.h"

namespace stuntline {

class Collider;
class Engine;
class Joint;
class RigidBody;
namespace physics_detail {
class WorldCore;
}

/// Whether a query hits trigger colliders.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

class PhysicsWorld : public EngineService {
 public:
  /// The engine's layer that ray casts skip unless asked ("Ignore Raycast").
  static constexpr int kIgnoreRaycastLayer = 2;
  /// Every layer.
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  /// Every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  /// Longest ray cast; longer rays are cut here (float precision of the hit point).
  static constexpr float kMaxRayDistance = 10000.0f;

  /// One outline segment for the debug view.
  struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Color color;
  };

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Attach(Engine& engine) override;
  void BeginFrame(double unscaledDt) override;
  void FixedStep(float dt) override;
  void Render(float alpha) override;

  /// Wall time the physics steps of this frame have taken so far, in ms.
  double frameStepMs() const { return frameStepMs_; }

  /// Gravity, (0, -9.81, 0) unless set.
  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);
  /// Global setting: whether ray casts hit triggers when not told (false unless set).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  /// Cast a ray from origin along direction (normalised here) over maxDistance, against colliders on
  /// layers in layerMask; the nearest hit, or nothing.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxRayDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    TriggerQuery triggers = TriggerQuery::UseGlobal);

  /// Exclude (or allow again) contacts between two colliders; kept until one is destroyed.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  /// Exclude (or allow again) contacts between two layers; the table outlives scene loads.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  /// Debug switch for the collider outlines.
  bool debugDraw() const { return debugDraw_; }
  void SetDebugDraw(bool on) { debugDraw_ = on; }
  /// Outlines of every collider (empty while the debug switch is off).
  std::vector<DebugLine> DebugLines();

  /// Bodies and colliders in the world now.
  int bodyCount() const;
  int colliderCount() const;
  /// Steps taken so far.
  std::int64_t stepCount() const { return steps_; }

  // Used by the components.
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void BodySettingsChanged(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderShapeChanged(Collider& collider);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void JointSettingsChanged(Joint& joint);

  physics_detail::WorldCore& core() { return *core_; }

 private:
  std::unique_ptr<physics_detail::WorldCore> core_;
  bool queriesHitTriggers_ = false;
  bool debugDraw_ = false;
  std::int64_t steps_ = 0;
  double frameStepMs_ = 0;
};

}  // namespace stuntline
