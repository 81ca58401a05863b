/*
 * Turns an image element into screen quads, cropping both the rectangle and the texture
 * coordinates when only part of it is filled. A whole, horizontal or vertical image ends as one
 * quad pushed at the bottom of AppendQuads. A partial radial fill pushes its own quads, one per
 * run of visible grid cells, and returns early. Without a sprite the quad has no texture set and
 * carries just the tinted colour.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace stuntline {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Texture coordinates of a point inside the image's rectangle.
Vec2 UvAt(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, Vec2 p) {
  // The lower bound on the size avoids a division by zero for a rectangle with no extent.
  const Vec2 t = (p - rect.min) / glm::max(rect.size(), Vec2(1e-6f));
  return glm::mix(uvMin, uvMax, t);
}

// Whether a point lies in the shown part of a radial fill: the angle from the
// start direction, clockwise, is below amount of a full turn.
bool RadialShows(Vec2 d, int origin, float amount) {
  // Screen y grows downwards, so negating it makes straight up angle 0 and right a quarter turn,
  // increasing clockwise. Each origin step subtracts another quarter; with origin 1 the fill
  // starts at the right.
  float angle = std::atan2(d.x, -d.y) - static_cast<float>(origin & 3) * (kTwoPi / 4.0f);
  // The angle can be as low as -1.25 turns here, and fmod keeps the sign of its input, so two
  // turns are added first.
  angle = std::fmod(angle + 2.0f * kTwoPi, kTwoPi);
  return angle < amount * kTwoPi;
}

}  // namespace

void UiImage::SetSprite(std::shared_ptr<Sprite> s) {
  // The name must be read before the next line moves the pointer away.
  sprite.path = s ? s->name() : std::string();
  sprite.asset = std::move(s);
}

void UiImage::AppendQuads(QuadContext& context) {
  UiRect rect = context.rect;
  if (rect.width() <= 0.0f || rect.height() <= 0.0f) return;
  ScreenQuad quad;
  quad.color = Multiply(color, context.tint);
  quad.clip = context.clip;
  if (const Sprite* s = sprite.get()) {
    quad.texture = s->texture();
    quad.uvMin = s->uvMin();
    quad.uvMax = s->uvMax();
  }
  const float amount = Clamp01(fillAmount);
  switch (method()) {
    case FillMethod::None: break;
    case FillMethod::Horizontal: {
      if (amount <= 0.0f) return;
      const float w = rect.width() * amount;
      // The texture range shrinks with the rectangle, so the picture is cropped, not squeezed:
      // amount 0.25 on a 200 pixel width shows 50 pixels with a quarter of the texture.
      const float du = (quad.uvMax.x - quad.uvMin.x) * amount;
      if (fillOrigin == 1) {
        rect.min.x = rect.max.x - w;
        quad.uvMin.x = quad.uvMax.x - du;
      } else {
        rect.max.x = rect.min.x + w;
        quad.uvMax.x = quad.uvMin.x + du;
      }
      break;
    }
    case FillMethod::Vertical: {
      if (amount <= 0.0f) return;
      const float h = rect.height() * amount;
      const float dv = (quad.uvMax.y - quad.uvMin.y) * amount;
      // Origin 1 holds the top edge, which is min.y; otherwise the bottom edge stays put and the
      // fill grows upwards.
      if (fillOrigin == 1) {
        rect.max.y = rect.min.y + h;
        quad.uvMax.y = quad.uvMin.y + dv;
      } else {
        rect.min.y = rect.max.y - h;
        quad.uvMin.y = quad.uvMax.y - dv;
      }
      break;
    }
    case FillMethod::Radial360: {
      if (amount <= 0.0f) return;
      // A full circle skips the grid and is drawn as one plain quad.
      if (amount < 1.0f) {
        // Quads are axis-aligned, so the wedge is drawn as runs of cells on a
        // grid of up to 32 x 32, fine enough for a star slot or a timer ring.
        const Vec2 uvMin = quad.uvMin, uvMax = quad.uvMax;
        // Cells are about two pixels in size until the cap: 40 pixels give 20 rows, 200 pixels
        // give 32 larger ones.
        const int rows = std::clamp(static_cast<int>(std::ceil(rect.height() / 2.0f)), 1, 32);
        const int cols = std::clamp(static_cast<int>(std::ceil(rect.width() / 2.0f)), 1, 32);
        const Vec2 cell = rect.size() / Vec2(cols, rows);
        const Vec2 centre = rect.center();
        for (int r = 0; r < rows; ++r) {
          const float y0 = rect.min.y + cell.y * r, y1 = y0 + cell.y;
          int runStart = -1;
          // The loop goes one step past the last column, where shows is false, so a run that
          // reaches the right edge is closed too.
          for (int c = 0; c <= cols; ++c) {
            const bool shows =
                c < cols && RadialShows(Vec2(rect.min.x + cell.x * (c + 0.5f), (y0 + y1) * 0.5f) - centre, fillOrigin,
                                        amount);
            if (shows && runStart < 0) runStart = c;
            if (!shows && runStart >= 0) {
              ScreenQuad run = quad;
              run.min = {rect.min.x + cell.x * runStart, y0};
              run.max = {rect.min.x + cell.x * c, y1};
              // Coordinates are taken against the full rectangle, so neighbouring runs join
              // without a jump in the picture.
              run.uvMin = UvAt(rect, uvMin, uvMax, run.min);
              run.uvMax = UvAt(rect, uvMin, uvMax, run.max);
              context.out.push_back(std::move(run));
              runStart = -1;
            }
          }
        }
        return;
      }
      break;
    }
  }
  quad.min = rect.min;
  quad.max = rect.max;
  context.out.push_back(std::move(quad));
}

}  // namespace stuntline
