#pragma once
// A hinge: the bodies turn about the axis through the anchor, optionally within
// limits and driven by a motor (a wheel on its fork).
#include "platform/physics/Joint.h"

namespace stuntline {

class HingeJoint : public Joint {
 public:
  /// Keep the hinge angle between limitMin and limitMax (degrees).
  bool useLimits() const { return useLimits_; }
  float limitMin() const { return limitMin_; }
  float limitMax() const { return limitMax_; }
  void SetLimits(bool use, float minDegrees, float maxDegrees);
  /// Drive the hinge towards a target speed (degrees per second) with at most the given torque.
  bool useMotor() const { return useMotor_; }
  float motorTargetVelocity() const { return motorTargetVelocity_; }
  float motorForce() const { return motorForce_; }
  void SetMotor(bool use, float targetDegreesPerSecond, float maxTorque);

 protected:
  void Build(physics_detail::JointBuild& build) const override;
  int AxisSlot() const override { return 2; }

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  bool useLimits_ = false;
  float limitMin_ = -45.0f;
  float limitMax_ = 45.0f;
  bool useMotor_ = false;
  float motorTargetVelocity_ = 0.0f;
  float motorForce_ = 0.0f;
};

}  // namespace stuntline
