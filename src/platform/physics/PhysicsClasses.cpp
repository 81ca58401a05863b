/*
 * Registers the rigid body, collider and joint classes with the registry, binding field names to
 * their members. The bases Collider and Joint are registered with the shared fields, and derived
 * classes name their base and add only their own. Fields are bound to members directly, so a write
 * through such a binding does not run a setter or its change report.
 */
#include "platform/physics/PhysicsClasses.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace stuntline {

// The classes declare this function a friend, which lets it name their private members.
void RegisterPhysicsClasses(Registry& registry) {
  // A zero scale gives Bullet a degenerate shape and NaN poses.
  registry.Class<RigidBody>("RigidBody")
      .NeedsScale()
      .OnePerObject()
      .Field("mass", &RigidBody::mass_)
      .Field("drag", &RigidBody::drag_)
      .Field("angularDrag", &RigidBody::angularDrag_)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("isKinematic", &RigidBody::isKinematic_)
      .Field("freezeRotation", &RigidBody::freezeRotation_)
      .Field("constraints", &RigidBody::constraints_)
      .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity_)
      .Field("sleepThreshold", &RigidBody::sleepThreshold_)
      .Field("interpolate", &RigidBody::interpolate_);

  // Only settings are bound; the serial number, world pointer and state belong to the running
  // object and are left out.
  registry.Class<Collider>("Collider")
      .NeedsScale()
      .Field("center", &Collider::center_)
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("friction", &Collider::friction_)
      .Field("bounciness", &Collider::bounciness_);
  registry.Class<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size_);
  registry.Class<SphereCollider, Collider>("SphereCollider").Field("radius", &SphereCollider::radius_);
  // The bound members are inherited from the axial base; the axis goes by "direction" here and by
  // "axis" for the cylinder.
  registry.Class<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::axis_);
  registry.Class<CylinderCollider, Collider>("CylinderCollider")
      .Field("radius", &CylinderCollider::radius_)
      .Field("height", &CylinderCollider::height_)
      .Field("axis", &CylinderCollider::axis_);
  // Indices matter only when triangles are built; the hull is made from the vertices alone.
  registry.Class<MeshCollider, Collider>("MeshCollider")
      .Field("vertices", &MeshCollider::vertices_)
      .Field("indices", &MeshCollider::indices_)
      .Field("convex", &MeshCollider::convex_);

  // As with colliders, the world pointer, state and built flag are not bound.
  registry.Class<Joint>("Joint")
      .Field("connectedBody", &Joint::connectedBody_)
      .Field("anchor", &Joint::anchor_)
      .Field("axis", &Joint::axis_)
      .Field("enableCollision", &Joint::enableCollision_);
  // Limits and motor speed are bound in degrees, since Build does the conversion to radians.
  registry.Class<HingeJoint, Joint>("HingeJoint")
      .Field("useLimits", &HingeJoint::useLimits_)
      .Field("limitMin", &HingeJoint::limitMin_)
      .Field("limitMax", &HingeJoint::limitMax_)
      .Field("useMotor", &HingeJoint::useMotor_)
      .Field("motorTargetVelocity", &HingeJoint::motorTargetVelocity_)
      .Field("motorForce", &HingeJoint::motorForce_);
  // Adds no fields: its Build uses just the bodies and frames.
  registry.Class<FixedJoint, Joint>("FixedJoint");
  // Both twist limits are bound, though Build uses the larger magnitude for both sides: -20 and 70
  // act as 70 each way.
  registry.Class<CharacterJoint, Joint>("CharacterJoint")
      .Field("swingAxis", &CharacterJoint::swingAxis_)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit_)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit_)
      .Field("swing1Limit", &CharacterJoint::swing1Limit_)
      .Field("swing2Limit", &CharacterJoint::swing2Limit_);
}

}  // namespace stuntline
