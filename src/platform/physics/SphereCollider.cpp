#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <numbers>

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  const float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-4f);
  out.shape = std::make_unique<btSphereShape>(r);
  out.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

}  // namespace stuntline
