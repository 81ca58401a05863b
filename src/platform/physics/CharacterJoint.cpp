#include "platform/physics/CharacterJoint.h"

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void CharacterJoint::SetSwingAxis(Vec3 axis) {
  swingAxis_ = axis;
  SettingsChanged();
}

void CharacterJoint::SetLimits(float lowTwist, float highTwist, float swing1, float swing2) {
  lowTwistLimit_ = lowTwist;
  highTwistLimit_ = highTwist;
  swing1Limit_ = swing1;
  swing2Limit_ = swing2;
  SettingsChanged();
}

void CharacterJoint::Build(physics_detail::JointBuild& build) const {
  // Twist about the frames' x axis; the swing spans are about z (swing 2) and y (swing 1).
  auto cone = std::make_unique<btConeTwistConstraint>(*build.a, *build.b, build.frameA, build.frameB);
  const float twist = std::max(std::abs(lowTwistLimit_), std::abs(highTwistLimit_));
  cone->setLimit(glm::radians(std::abs(swing2Limit_)), glm::radians(std::abs(swing1Limit_)), glm::radians(twist));
  build.constraint = std::move(cone);
}

}  // namespace stuntline
