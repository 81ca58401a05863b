#pragma once
// Something a UI element draws: an image, a label. A graphic marked as a
// raycast target catches pointers over its rectangle, so an opaque panel blocks
// whatever lies behind it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/ScreenQuad.h"
#include "platform/ui/RectTransform.h"

namespace stuntline {

class UiSystem;

/// Where one element's quads go and how they are drawn.
struct QuadContext {
  std::vector<ScreenQuad>& out;
  UiSystem& ui;
  /// The element's rectangle in window pixels.
  UiRect rect;
  /// Pixels per canvas unit.
  float scale = 1.0f;
  /// Scissor inherited from clipping parents (x, y, w, h; w < 0 for none).
  Vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
  /// The look of a button over this graphic (pressed, disabled), multiplied in.
  Color tint;
};

/// Component-wise product of two colours.
inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Graphic : public Component {
 public:
  Color color;
  /// Catches pointers over its rectangle.
  bool raycastTarget = true;

  /// Add this graphic's quads for the frame.
  virtual void AppendQuads(QuadContext&) {}
};

}  // namespace stuntline
