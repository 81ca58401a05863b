/*
 * Connects a collider to the physics world and computes its world box. Enabling looks the world up
 * and adds the collider, disabling removes it, and setters that alter the shape report through
 * ShapeChanged.
 */
#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace stuntline {

namespace {
// Atomic, so colliders made on different threads still get distinct numbers.
std::atomic<std::uint64_t> nextSerial{1};
}

Collider::Collider() : serial_(nextSerial++) {}
Collider::~Collider() = default;

void Collider::OnEnable() {
  world_ = engine().Service<PhysicsWorld>();
  if (!world_) {
    LogWarning("physics", "{}: collider without a physics world", object().Path());
    return;
  }
  world_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  // Without a state the new value just stays in its field.
  if (state_) world_->ColliderShapeChanged(*this);
}

void Collider::SetCenter(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
  return state_ && state_->owner ? state_->owner->body : nullptr;
}

Bounds Collider::bounds() const {
  const physics_detail::PoseScale world = physics_detail::WorldPoseScale(object());
  Bounds b;
  // The offset is scaled first, then turned, then moved to the object's position.
  b.center = world.pose.position + world.pose.rotation * ((center_ + LocalMiddle()) * world.scale);
  b.extents = WorldExtents(glm::mat3_cast(world.pose.rotation), world.scale);
  return b;
}

Vec3 Collider::WorldExtents(const glm::mat3& rotation, Vec3 scale) const {
  const Vec3 half = LocalHalfExtents() * glm::abs(scale);
  Vec3 out(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i] += std::abs(rotation[j][i]) * half[j];
  return out;
}

}  // namespace stuntline
