/*
 * Builds Bullet's capsule and its volume from the scaled radius and half length.
 */
#include "platform/physics/CapsuleCollider.h"

#include <numbers>

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void CapsuleCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  const Extent e = ScaledExtent(scale);
  const float r = e.radius;
  // Bullet wants the height without the caps: half length 1 and radius 0.5 give 1.
  const float middle = 2.0f * e.halfLength - 2.0f * r;
  out.shape = std::make_unique<btCapsuleShape>(r, middle);
  const float pi = std::numbers::pi_v<float>;
  out.volume = pi * r * r * middle + 4.0f / 3.0f * pi * r * r * r;
}

}  // namespace stuntline
