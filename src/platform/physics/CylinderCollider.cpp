/*
 * Builds Bullet's y-axis cylinder and its volume from the scaled radius and half length.
 */
#include "platform/physics/CylinderCollider.h"

#include <algorithm>
#include <numbers>

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void CylinderCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  const Extent e = ScaledExtent(scale);
  const float r = e.radius;
  const float halfHeight = e.halfLength;
  auto cylinder = std::make_unique<btCylinderShape>(btVector3(r, halfHeight, r));
  // The margin shrinks with small shapes: radius 0.1 and half height 0.3 give 0.02, not 0.04.
  cylinder->setMargin(std::min(0.04f, 0.2f * std::min(r, halfHeight)));
  out.volume = std::numbers::pi_v<float> * r * r * 2.0f * halfHeight;
  out.shape = std::move(cylinder);
}

}  // namespace stuntline
