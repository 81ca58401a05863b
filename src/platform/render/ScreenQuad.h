#pragma once
// One textured, tinted rectangle drawn over the 3D view: the UI hands the
// renderer a list of these each frame, in drawing order (later ones on top).
#include <memory>

#include "platform/core/Math.h"

namespace stuntline {

class Texture;

/// A rectangle in window pixels to draw over the scene with alpha blending.
struct ScreenQuad {
  /// Corners in window pixels, origin top-left, y down.
  Vec2 min{0.0f, 0.0f};
  Vec2 max{0.0f, 0.0f};
  /// Texture coordinates of min and max (v = 0 is the picture's top row).
  Vec2 uvMin{0.0f, 0.0f};
  Vec2 uvMax{1.0f, 1.0f};
  /// The picture to sample; null draws plain colour.
  std::shared_ptr<Texture> texture;
  /// Multiplies the sampled colour.
  Color color;
  /// Scissor rectangle x, y, width, height in window pixels; a negative width means no clipping.
  Vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
};

}  // namespace stuntline
