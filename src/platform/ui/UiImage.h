#pragma once
// An image element: a sprite (or plain colour without one) stretched over the
// element's rectangle, tinted by its colour, optionally filled only in part
// (a progress bar, a star slot). Registered as "Image".
#include <memory>

#include "platform/core/Asset.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace stuntline {

/// How much of an image shows.
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class UiImage : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  /// A FillMethod number, as scene files write it: 0 whole, 1 horizontal, 2 vertical, 3 radial.
  int fillMethod = 0;
  /// Part shown, 0 to 1.
  float fillAmount = 1.0f;
  /// Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
  /// radial 0 top, 1 right, 2 bottom, 3 left (then clockwise).
  int fillOrigin = 0;

  /// Show a sprite made in code; its name becomes the sprite's path in the dump.
  void SetSprite(std::shared_ptr<Sprite> s);
  FillMethod method() const { return static_cast<FillMethod>(fillMethod); }

  void AppendQuads(QuadContext& context) override;
};

}  // namespace stuntline
