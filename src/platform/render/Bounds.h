#pragma once
// An axis-aligned box: mesh extents and culling volumes.
#include <limits>

#include "platform/core/Math.h"

namespace stuntline {

struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};

  /// True until a point has been added.
  bool empty() const { return min.x > max.x; }
  Vec3 center() const { return (min + max) * 0.5f; }
  /// Half the size on each axis.
  Vec3 extents() const { return (max - min) * 0.5f; }
  Vec3 size() const { return max - min; }
  /// Grow to hold a point.
  void Encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  /// True when the point lies inside or on the box.
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};

}  // namespace stuntline
