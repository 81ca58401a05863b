#pragma once
// The six planes of a view volume, taken from its view-projection matrix, to
// leave out what a camera (or the sun's shadow box) cannot see.
#include "platform/core/Math.h"

namespace stuntline {

class Frustum {
 public:
  /// The volume that viewProjection maps onto the clip cube.
  explicit Frustum(const Mat4& viewProjection);
  /// False when the sphere lies wholly outside the volume.
  bool Sees(Vec3 centre, float radius) const;

 private:
  Vec4 planes_[6];  // (normal, distance), normals pointing inwards
};

}  // namespace stuntline
