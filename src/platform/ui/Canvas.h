#pragma once
// The root of a UI tree: it covers the whole window and scales its units from
// a reference resolution. The scale blends the width ratio and the height ratio
// in log space by matchWidthOrHeight (0 follows the width, 1 the height, 0.5 an
// even blend), so a 1280x720 window draws one unit as one pixel. Canvases draw
// over the 3D view in sortingOrder, then in the order they became active.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace stuntline {

class Canvas : public Component {
 public:
  /// The layout size the scene was designed for: landscape 1280x720.
  static constexpr Vec2 kReferenceResolution{1280.0f, 720.0f};

  Vec2 referenceResolution = kReferenceResolution;
  /// 0 scales by the width ratio, 1 by the height ratio; in between blends them.
  float matchWidthOrHeight = 0.5f;
  /// Higher orders draw on top and take pointers first.
  int sortingOrder = 0;

  /// Pixels per canvas unit for a window size.
  float ScaleFor(Vec2 screenSize) const;
  /// Pixels per canvas unit for the current window.
  float scaleFactor() const;
  /// The whole window in pixels.
  UiRect screenRect() const;
  /// The window size the UI lays out for (the reference resolution without a UI service).
  Vec2 screenSize() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  unsigned order_ = 0;  // when it became active, for ties in sortingOrder
  // Where it sits in the UI's list of active canvases, so leaving it costs no search.
  std::size_t listIndex_ = 0;
  bool listed_ = false;
};

}  // namespace stuntline
