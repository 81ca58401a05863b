/*
 * Turns the pose-driven figure into linked falling bodies in a fixed order: limb bodies on, root
 * made dynamic, speeds handed over, joints on last. The speeds come from the nearest body found
 * from the figure's parent upwards.
 */
#include "bike/Ragdoll.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace stuntline {

void Ragdoll::Release() {
  if (released_) return;
  released_ = true;
  RigidBody* root = object().GetComponent<RigidBody>();
  if (!root) return;
  // The body that carried the rider: each part leaves it at the speed of the point it was at.
  Object* parent = object().parent();
  const RigidBody* carrier = parent ? parent->GetComponentInParent<RigidBody>() : nullptr;
  // Taken at the part's own centre of mass, so on a turning bike a part far from the bike's centre
  // gets a different speed from one close to it. Without a carrier the parts start at rest.
  auto carried = [&](const RigidBody& part) { return carrier ? carrier->GetPointVelocity(part.worldCenterOfMass()) : Vec3(0.0f); };

  const std::vector<RigidBody*> bodies = object().GetComponentsInChildren<RigidBody>(true);
  for (RigidBody* part : bodies) {
    // The root is set up separately below, since it also needs its mass, gravity and kinematic
    // state changed.
    if (part == root) continue;
    part->SetEnabled(true);
  }
  root->SetMass(mass);
  root->SetSleepThreshold(sleepThreshold);
  root->SetUseGravity(true);
  root->SetKinematic(false);
  for (RigidBody* part : bodies) part->SetVelocity(carried(*part));
  if (carrier) {
    const Vec3 spin = carrier->angularVelocity();
    for (RigidBody* part : bodies) part->SetAngularVelocity(spin);
  }
  for (Joint* joint : object().GetComponentsInChildren<Joint>(true)) joint->SetEnabled(true);
}

}  // namespace stuntline
