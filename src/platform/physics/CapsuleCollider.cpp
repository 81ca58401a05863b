#include "platform/physics/CapsuleCollider.h"

#include <numbers>

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

namespace {
// Bullet's capsules and cylinders run along y: turn y onto the chosen axis.
Quat TurnFromY(int axis) {
  if (axis == 0) return AngleAxisDegrees(-90.0f, Vec3(0.0f, 0.0f, 1.0f));
  if (axis == 2) return AngleAxisDegrees(90.0f, Vec3(1.0f, 0.0f, 0.0f));
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  axis = Clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

Vec3 CapsuleCollider::LocalHalfExtents() const {
  return Vec3(radius_, std::max(height_ * 0.5f, radius_), radius_);
}

Quat CapsuleCollider::ShapeRotation() const { return TurnFromY(direction_); }

void CapsuleCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  const int d = Clamp(direction_, 0, 2);
  const float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  const float r = std::max(std::abs(radius_) * across, 1e-4f);
  const float total = std::max(std::abs(height_) * s[d], 2.0f * r);
  const float middle = total - 2.0f * r;
  out.shape = std::make_unique<btCapsuleShape>(r, middle);
  const float pi = std::numbers::pi_v<float>;
  out.volume = pi * r * r * middle + 4.0f / 3.0f * pi * r * r * r;
}

}  // namespace stuntline
