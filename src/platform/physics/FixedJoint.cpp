/*
 * Makes Bullet's fixed constraint from the two bodies and frames prepared in the build.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void FixedJoint::Build(physics_detail::JointBuild& build) const {
  build.constraint = std::make_unique<btFixedConstraint>(*build.a, *build.b, build.frameA, build.frameB);
}

}  // namespace stuntline
