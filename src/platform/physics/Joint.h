#pragma once
// The base of the joints: ties the rigid body on this object to another body
// (or to the world when none is set). The anchor and axis are in this object's
// coordinates; the other body's side is taken from where the two bodies stand
// when the joint is built, so a cloned pair is joined as the original was.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace stuntline {

class PhysicsWorld;
class RigidBody;
class Registry;
void RegisterPhysicsClasses(Registry& registry);
namespace physics_detail {
class WorldCore;
struct JointState;
struct JointBuild;
}

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  /// The other body, or null to hold this body to the world.
  RigidBody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(RigidBody* body);
  /// Pivot in this object's coordinates.
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(Vec3 anchor);
  /// Main axis in this object's coordinates (the hinge axis, the twist axis).
  Vec3 axis() const { return axis_; }
  void SetAxis(Vec3 axis);
  /// Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  /// True once the joint acts (both bodies are in the world).
  bool active() const { return state_ != nullptr && built_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Make the solver's constraint for the frames given in both bodies' centre-of-mass frames.
  virtual void Build(physics_detail::JointBuild& build) const = 0;
  /// Which axis of the constraint frame carries the joint's axis (0 = x, 2 = z).
  virtual int AxisSlot() const { return 0; }
  /// Second axis of the frame, in this object's coordinates.
  virtual Vec3 SecondaryAxis() const { return Vec3(0.0f, 1.0f, 0.0f); }
  /// Tell the world the joint's settings changed.
  void SettingsChanged();

 private:
  friend class PhysicsWorld;
  friend class physics_detail::WorldCore;
  friend void RegisterPhysicsClasses(Registry& registry);

  Ref<RigidBody> connectedBody_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  bool enableCollision_ = false;

  PhysicsWorld* world_ = nullptr;
  physics_detail::JointState* state_ = nullptr;
  bool built_ = false;
};

}  // namespace stuntline
