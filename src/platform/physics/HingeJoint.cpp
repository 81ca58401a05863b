/*
 * Keeps hinge limits and motor settings in degrees and converts them to radians when the Bullet
 * hinge is built. Both setters report a change even when the values are the same.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
  useLimits_ = use;
  limitMin_ = minDegrees;
  limitMax_ = maxDegrees;
  SettingsChanged();
}

void HingeJoint::SetMotor(bool use, float targetDegreesPerSecond, float maxTorque) {
  useMotor_ = use;
  motorTargetVelocity_ = targetDegreesPerSecond;
  motorForce_ = maxTorque;
  SettingsChanged();
}

void HingeJoint::Build(physics_detail::JointBuild& build) const {
  // Bullet's hinge turns about the frames' z axis.
  auto hinge = std::make_unique<btHingeConstraint>(*build.a, *build.b, build.frameA, build.frameB);
  if (useLimits_)
    hinge->setLimit(glm::radians(limitMin_), glm::radians(limitMax_));
  else
    hinge->setLimit(1.0f, -1.0f);  // low above high: free
  // Bullet's motor takes the largest impulse per step, hence torque times step: 10 with a 0.02 s
  // step gives 0.2.
  if (useMotor_)
    hinge->enableAngularMotor(true, glm::radians(motorTargetVelocity_), motorForce_ * build.fixedDeltaTime);
  build.constraint = std::move(hinge);
}

}  // namespace stuntline
