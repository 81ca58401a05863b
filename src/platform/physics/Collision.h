#pragma once
// A solid contact as one collider's behaviours see it: the other collider, its
// object and body, the contact points and how fast the two met.
#include <vector>

#include "platform/core/Math.h"

namespace stuntline {

class Collider;
class Object;
class RigidBody;

/// One point of a solid contact.
struct ContactPoint {
  /// World position of the contact.
  Vec3 point{0.0f};
  /// Contact normal, pointing from the other collider towards this one.
  Vec3 normal{0.0f, 1.0f, 0.0f};
  /// Distance between the surfaces (negative when they overlap).
  float separation = 0.0f;
};

class Collision {
 public:
  Collision(Collider& self, Collider& other, std::vector<ContactPoint> contacts, Vec3 relativeVelocity, Vec3 impulse)
      : self_(&self), other_(&other), contacts_(std::move(contacts)), relativeVelocity_(relativeVelocity), impulse_(impulse) {}

  /// The other collider of the contact.
  Collider& collider() const { return *other_; }
  /// The other collider's object (its tag, name and layer).
  Object& object() const;
  /// The rigid body the other collider belongs to, or null for a static collider.
  RigidBody* rigidBody() const;
  /// This side's collider.
  Collider& thisCollider() const { return *self_; }
  /// Contact points (empty when the contact ends).
  const std::vector<ContactPoint>& contacts() const { return contacts_; }
  /// Velocity of the other body relative to this one just before the step that found the contact.
  Vec3 relativeVelocity() const { return relativeVelocity_; }
  /// Total impulse the solver applied to this side in the step.
  Vec3 impulse() const { return impulse_; }

 private:
  Collider* self_;
  Collider* other_;
  std::vector<ContactPoint> contacts_;
  Vec3 relativeVelocity_;
  Vec3 impulse_;
};

}  // namespace stuntline
