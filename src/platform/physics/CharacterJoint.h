#pragma once
// A ball joint with a cone of swing and a twist range about the axis: a ragdoll's
// shoulder, hip or neck. The twist range is kept symmetric about the rest pose
// (the wider of the two limits is used on both sides).
#include "platform/physics/Joint.h"

namespace stuntline {

class CharacterJoint : public Joint {
 public:
  /// Second axis, across the main one, in this object's coordinates (swing 1 turns about it).
  Vec3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(Vec3 axis);
  /// Twist limits about the main axis in degrees.
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  /// Swing limits in degrees: about the swing axis, and about the third axis.
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetLimits(float lowTwist, float highTwist, float swing1, float swing2);

 protected:
  void Build(physics_detail::JointBuild& build) const override;
  Vec3 SecondaryAxis() const override { return swingAxis_; }

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
};

}  // namespace stuntline
