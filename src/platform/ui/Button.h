#pragma once
// A push button: onClick when a pointer goes down and lifts over it, onPress
// and onRelease for hold buttons (throttle, brake, lean) that act while held.
// Several pointers may hold it; onPress fires for the first, onRelease when the
// last one lifts.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace stuntline {

class Button : public Selectable {
 public:
  Event onClick;
  Event onPress;
  Event onRelease;

  /// True while a pointer holds the button down.
  bool isHeld() const { return isPressed(); }
  /// Click from code: runs onClick when interactable.
  void Click();

  void PointerDown(Vec2 point, const UiRect& rect) override;
  void PointerUp(Vec2 point, bool over) override;
  void PointerCancel() override;
};

}  // namespace stuntline
