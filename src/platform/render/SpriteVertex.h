#pragma once
// One corner of a textured, tinted quad drawn by the screen pass: a particle
// sprite in the world or a UI rectangle in pixels.
#include "platform/core/Math.h"

namespace stuntline {

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

}  // namespace stuntline
