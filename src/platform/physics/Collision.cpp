/*
 * Reads the other collider at call time, so that collider must still be alive.
 */
#include "platform/physics/Collision.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace stuntline {

Object& Collision::object() const { return other_->object(); }

RigidBody* Collision::rigidBody() const { return other_->attachedRigidBody(); }

}  // namespace stuntline
