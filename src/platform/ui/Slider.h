#pragma once
// A value between min and max shown by a fill rectangle (a progress bar) and an
// optional handle; a pointer can drag it when it is interactable.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace stuntline {

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  /// Its right edge follows the value (anchorMax.x).
  Ref<RectTransform> fillRect;
  /// Its anchors follow the value.
  Ref<RectTransform> handleRect;
  /// Runs when a pointer or SetValue changes the value.
  Event onValueChanged;

  /// Set the value, clamped to [min, max] (rounded with wholeNumbers).
  void SetValue(float v);
  /// Where the value lies between min and max, 0 to 1.
  float normalizedValue() const;

  bool HandlesDrag() const override { return true; }
  void PointerDown(Vec2 point, const UiRect& rect) override;
  void PointerDrag(Vec2 point, const UiRect& rect) override;
  void Layout(const UiRect& rect, float scale, float dt) override;

 private:
  float Clamped(float v) const;
};

}  // namespace stuntline
