/*
 * Converts a pointer's horizontal position to a value, and the value to anchors in Layout. Pointer
 * input passes through SetValue.
 */
#include "platform/ui/Slider.h"

#include <cmath>

namespace stuntline {

float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamped(v);
  if (v == value) return;
  // Stored before the event runs, so handlers read the new value.
  value = v;
  onValueChanged.Invoke();
}

float Slider::normalizedValue() const { return InverseLerp(minValue, maxValue, Clamped(value)); }

void Slider::PointerDown(Vec2 point, const UiRect& rect) {
  Selectable::PointerDown(point, rect);
  PointerDrag(point, rect);
}

void Slider::PointerDrag(Vec2 point, const UiRect& rect) {
  if (!IsInteractable() || rect.width() <= 0.0f) return;
  // With range 0 to 10 and a rectangle from x 100 to 300, x 150 gives 0.25, so 2.5.
  SetValue(LerpUnclamped(minValue, maxValue, Clamp01((point.x - rect.min.x) / rect.width())));
}

void Slider::Layout(const UiRect&, float, float) {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = t;
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace stuntline
