/*
 * Turns pointer calls into events: a pressCount_ of 1 fires onPress, a true Release fires
 * onRelease, and a lift over the button then fires onClick.
 */
#include "platform/ui/Button.h"

namespace stuntline {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::PointerDown(Vec2 point, const UiRect& rect) {
  Selectable::PointerDown(point, rect);
  if (pressCount_ == 1) onPress.Invoke();
}

void Button::PointerUp(Vec2, bool over) {
  if (Release()) onRelease.Invoke();
  if (over && IsInteractable()) onClick.Invoke();
}

void Button::PointerCancel() {
  if (Release()) onRelease.Invoke();
}

}  // namespace stuntline
