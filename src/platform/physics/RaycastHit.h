#pragma once
// What a ray cast found.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace stuntline {

class Collider;

struct RaycastHit {
  /// World point where the ray met the collider.
  Vec3 point{0.0f};
  /// Surface normal at the point, facing the ray's origin side.
  Vec3 normal{0.0f, 1.0f, 0.0f};
  /// Distance from the ray's origin to the point.
  float distance = 0.0f;
  /// The collider that was hit (reads as missing once destroyed).
  Ref<Collider> collider;
};

}  // namespace stuntline
