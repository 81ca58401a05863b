/*
 * Derives a control's tint from its state and counts the pointers holding it.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Object.h"

namespace stuntline {

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return pressCount_ > 0 ? pressedColor : normalColor;
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return object().GetComponent<Graphic>();
}

void Selectable::PointerDown(Vec2, const UiRect&) { ++pressCount_; }

void Selectable::PointerUp(Vec2, bool) { Release(); }

void Selectable::PointerCancel() { Release(); }

bool Selectable::Release() {
  // A stray release leaves the count at zero. Of two presses, only the second release returns
  // true.
  if (pressCount_ == 0) return false;
  return --pressCount_ == 0;
}

}  // namespace stuntline
