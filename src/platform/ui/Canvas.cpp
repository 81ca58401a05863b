/*
 * Enters the canvas in the UI service while it is enabled and works out its pixels per unit from
 * that service's window size.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace stuntline {

float Canvas::ScaleFor(Vec2 screen) const {
  // A ratio of zero or below has no usable logarithm.
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    return 1.0f;
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  // A 2560x720 window against 1280x720 gives logs 1 and 0, blended at 0.5 to 0.5: a scale of about
  // 1.41.
  return std::exp2(LerpUnclamped(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::screenSize() const {
  const UiSystem* ui = engine().Service<UiSystem>();
  return ui ? ui->screenSize() : kReferenceResolution;
}

float Canvas::scaleFactor() const { return ScaleFor(screenSize()); }

UiRect Canvas::screenRect() const { return UiRect{{0.0f, 0.0f}, screenSize()}; }

void Canvas::OnEnable() {
  if (UiSystem* ui = engine().Service<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = engine().Service<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace stuntline
