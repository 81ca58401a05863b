#pragma once
// Registration of the physics components with their scene fields.

namespace stuntline {

class Registry;

/// Register RigidBody, the colliders and the joints.
void RegisterPhysicsClasses(Registry& registry);

}  // namespace stuntline
