/*
 * Turns a radius and the object's world scale into a Bullet sphere, its volume and its extents,
 * and calls ShapeChanged when the radius really changes.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

float SphereCollider::ScaledRadius(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero scale from giving a sphere
  // without size.
  return std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-4f);
}

Vec3 SphereCollider::WorldExtents(const glm::mat3&, Vec3 scale) const { return Vec3(ScaledRadius(scale)); }

void SphereCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  const float r = ScaledRadius(scale);
  out.shape = std::make_unique<btSphereShape>(r);
  out.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

}  // namespace stuntline
