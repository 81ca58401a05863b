#pragma once
// A rigid body: makes its object move under gravity, forces and contacts. The
// colliders on its object and on child objects without a body of their own
// make up its shape; mass is spread over them by volume.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"

namespace stuntline {

class PhysicsWorld;
class Registry;
void RegisterPhysicsClasses(Registry& registry);
namespace physics_detail {
class WorldCore;
struct BodyState;
}

/// Axes the solver may not move or turn the body along, in world axes (values as stored in scene files).
enum class RigidBodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  /// Mass in kilograms.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear drag: the velocity shrinks by the factor 1 / (1 + drag * dt) each step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  /// Angular drag, applied like the linear drag.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  /// Whether gravity pulls this body.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  /// A kinematic body follows its object and pushes others, but nothing moves it.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  /// The rotation lock: contacts and torques do not turn the body (on top of the constraints).
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  /// Frozen axes of motion.
  RigidBodyConstraints constraints() const { return static_cast<RigidBodyConstraints>(constraints_); }
  void SetConstraints(RigidBodyConstraints constraints);
  /// Limit on the angular speed in radians per second (7 unless set).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  /// Centre of mass in the object's own coordinates.
  Vec3 centerOfMass() const;
  /// Move the centre of mass (the object stays where it is); it stays put until reset.
  void SetCenterOfMass(Vec3 local);
  /// Let the colliders decide the centre of mass again.
  void ResetCenterOfMass();
  /// Centre of mass in world coordinates.
  Vec3 worldCenterOfMass() const;
  /// Diagonal of the inertia tensor about the natural centre of mass, in the object's axes.
  Vec3 inertiaTensor() const;

  /// Velocity of the centre of mass, world units per second.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  /// Angular velocity in radians per second, world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 angularVelocity);
  /// Velocity of a world point moving with the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  /// Add a force through the centre of mass, world axes.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Add a force given in the object's own axes.
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Add a torque, world axes.
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// Add a torque given in the object's own axes.
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// Add a force at a world point: a force through the centre of mass plus the torque about it.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

  /// True while the body rests and the world skips it.
  bool IsSleeping() const;
  /// Put the body to sleep until something touches or moves it.
  void Sleep();
  /// Wake the body up.
  void WakeUp();
  /// Speed (linear, and angular in radians per second) under which the body may fall asleep; 0 never sleeps.
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float threshold);
  /// Whether the drawn pose is interpolated between the last two steps.
  bool interpolate() const { return interpolate_; }
  void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class physics_detail::WorldCore;
  friend void RegisterPhysicsClasses(Registry& registry);

  // Scene fields.
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  int constraints_ = 0;
  float maxAngularVelocity_ = 7.0f;
  float sleepThreshold_ = 0.05f;
  bool interpolate_ = true;
  Vec3 customCenterOfMass_{0.0f};
  bool hasCustomCenterOfMass_ = false;

  // Kept while the body is not in a world, handed over when it joins one.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};

  /// The body in the world, its rebuild finished (null when not in a world).
  physics_detail::BodyState* Live() const;

  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyState* state_ = nullptr;
};

}  // namespace stuntline
