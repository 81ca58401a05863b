#pragma once
// The base of every control a pointer can work: a button, a slider, the colour
// picker, the circular list. It carries the interactable flag and the tints
// that give its graphic a pressed and a disabled look; the UI service calls its
// pointer handlers.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace stuntline {

class Selectable : public Component {
 public:
  bool interactable = true;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// The graphic that shows the tints; empty means the first graphic on this object.
  Ref<Graphic> targetGraphic;

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  /// True while at least one pointer holds this control down.
  bool isPressed() const { return pressCount_ > 0; }
  /// The tint its graphic shows now.
  Color CurrentTint() const;
  /// The graphic the tint applies to, or null.
  Graphic* tintedGraphic() const;

  // Called by the UI service.
  /// A pointer went down on this control.
  virtual void PointerDown(Vec2 point, const UiRect& rect);
  /// A pointer that went down here moved (only for controls that take drags).
  virtual void PointerDrag(Vec2, const UiRect&) {}
  /// The pointer lifted; over is true when it lifted over this control.
  virtual void PointerUp(Vec2 point, bool over);
  /// The pointer was taken away (a drag went to a scrolling parent, or this control went away).
  virtual void PointerCancel();
  /// Takes drags itself; otherwise a drag goes to a scrolling parent.
  virtual bool HandlesDrag() const { return false; }
  /// Catches pointers over its rectangle even without a graphic (self-drawn controls).
  virtual bool CatchesPointer() const { return false; }
  /// Clips its children's drawing and hit tests to its rectangle.
  virtual bool ClipsChildren() const { return false; }
  /// Place children or refresh state before the children are laid out; dt is real seconds (0 when drawing).
  virtual void Layout(const UiRect&, float /*scale*/, float /*dt*/) {}
  /// Quads of a control that draws itself, above its graphics.
  virtual void AppendQuads(QuadContext&) {}

 protected:
  /// Pointers that released (1 -> 0 presses) return true.
  bool Release();
  int pressCount_ = 0;
};

}  // namespace stuntline
