#include "platform/physics/CylinderCollider.h"

#include <numbers>

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void CylinderCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CylinderCollider::SetAxis(int axis) {
  axis = Clamp(axis, 0, 2);
  if (axis == axis_) return;
  axis_ = axis;
  ShapeChanged();
}

Vec3 CylinderCollider::LocalHalfExtents() const { return Vec3(radius_, height_ * 0.5f, radius_); }

Quat CylinderCollider::ShapeRotation() const {
  if (axis_ == 0) return AngleAxisDegrees(-90.0f, Vec3(0.0f, 0.0f, 1.0f));
  if (axis_ == 2) return AngleAxisDegrees(90.0f, Vec3(1.0f, 0.0f, 0.0f));
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void CylinderCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  const int a = Clamp(axis_, 0, 2);
  const float r = std::max(std::abs(radius_) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]), 1e-4f);
  const float halfHeight = std::max(std::abs(height_) * s[a] * 0.5f, 1e-4f);
  auto cylinder = std::make_unique<btCylinderShape>(btVector3(r, halfHeight, r));
  cylinder->setMargin(std::min(0.04f, 0.2f * std::min(r, halfHeight)));
  out.volume = std::numbers::pi_v<float> * r * r * 2.0f * halfHeight;
  out.shape = std::move(cylinder);
}

}  // namespace stuntline
