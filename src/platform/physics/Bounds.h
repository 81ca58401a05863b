#pragma once
// An axis-aligned box in world space.
#include "platform/core/Math.h"

namespace stuntline {

struct Bounds {
  /// Middle of the box.
  Vec3 center{0.0f};
  /// Half the size along each axis.
  Vec3 extents{0.0f};

  /// Full size along each axis.
  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  /// True when the point lies inside or on the box.
  bool Contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
};

}  // namespace stuntline
