#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace stuntline {

namespace {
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
  const Quat turn = ShapeRotation();
  const glm::mat3 turnMatrix = glm::mat3_cast(turn);
  // The shape's box in the object's axes, then scaled, then turned into world axes.
  const Vec3 half = LocalHalfExtents();
  Vec3 objectHalf(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) objectHalf[i] += std::abs(turnMatrix[j][i]) * half[j];
  const Vec3 objectMiddle = center_ + turn * LocalMiddle();
  const Vec3 scale = world.scale;
  const Vec3 scaledHalf = objectHalf * glm::abs(scale);
  const glm::mat3 r = glm::mat3_cast(world.pose.rotation);
  Bounds b;
  b.center = world.pose.position + world.pose.rotation * (objectMiddle * scale);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b.extents[i] += std::abs(r[j][i]) * scaledHalf[j];
  return b;
}

}  // namespace stuntline
