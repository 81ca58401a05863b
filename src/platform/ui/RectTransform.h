#pragma once
// The layout rectangle of a UI element. Anchors are fractions of the parent's
// rectangle, (0, 0) its bottom-left and (1, 1) its top-right; the pivot is a
// fraction of the element's own rectangle; anchoredPosition is where the pivot
// sits relative to the anchor point (the anchors blended by the pivot), y up,
// in canvas units; sizeDelta is the size beyond the span of the anchors.
// Changing the anchors or the pivot alone moves the element and leaves
// anchoredPosition and sizeDelta as they are.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace stuntline {

class Canvas;

/// A rectangle in window pixels, origin top-left, y down.
struct UiRect {
  Vec2 min{0.0f, 0.0f};
  Vec2 max{0.0f, 0.0f};

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  /// True when the point lies inside (min edges included, max edges excluded).
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  /// The overlap of two rectangles (empty, with max at min, when they do not meet).
  UiRect Intersect(const UiRect& other) const;
  /// x, y, width, height.
  Vec4 ToXYWH() const { return {min.x, min.y, width(), height()}; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  /// Set both anchors to one point.
  void SetAnchors(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  /// Fill the parent: anchors (0, 0) and (1, 1), no offsets.
  void Stretch();

  /// This element's rectangle in window pixels, computed now from its parents.
  UiRect screenRect() const;
  /// This element's size in canvas units.
  Vec2 size() const;
  /// The rectangle this element gets inside a parent rectangle at a canvas scale (pixels per unit).
  /// The object's own x and y scale, applied about the pivot.
  Vec2 OwnScale() const;
  UiRect Place(const UiRect& parent, float scale) const;

  /// The canvas this element is drawn by (nearest one above), or null.
  Canvas* canvas() const;

 private:
  friend class UiSystem;
  // The rectangle of the last layout pass, reused by the frame's hit tests.
  UiRect laidOut_;
};

}  // namespace stuntline
