#pragma once
// One line segment drawn over the scene for a frame (collider outlines).
#include "platform/core/Math.h"

namespace stuntline {

/// One line segment to draw over the scene this frame.
struct DebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color{0.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace stuntline
