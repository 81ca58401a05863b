#pragma once
// A horizontally scrolling list that wraps around: its children that carry a
// ListBox are its entries, placed side by side by anchoredPosition.x (anchor
// them at the centre); a drag scrolls it, and on release it settles with the
// nearest entry at the centre. Next and Previous move one entry (arrow buttons).
// Entries are clipped to the list's rectangle.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace stuntline {

class ListBox;

class CircularList : public Selectable {
 public:
  CircularList() { normalColor = pressedColor = Color{1, 1, 1, 1}; }

  /// Distance between entry centres in canvas units.
  float spacing = 220.0f;
  /// How fast it settles: the fraction clamp(snapSpeed * dt, 0, 1) of the way per frame.
  float snapSpeed = 12.0f;
  /// Runs when another entry comes to the centre.
  Event onCenterChanged;

  /// Scroll one entry to the left or right.
  void Next();
  void Previous();
  /// Scroll until entry index is at the centre; instant jumps there.
  void ScrollTo(int index, bool instant = false);
  /// Scroll to an entry (for scene bindings).
  void ScrollToEntry(int index) { ScrollTo(index); }
  /// The entry number at the centre now (or -1 without entries).
  int centerIndex() const;
  /// The entry at the centre, or null.
  ListBox* centerEntry() const;
  /// Active entries.
  int entryCount() const;
  /// Scroll position in entries (not wrapped).
  float scrollPosition() const { return scroll_; }
  /// True while a drag holds the list or it is still settling.
  bool moving() const { return dragging_ || scroll_ != target_; }

  bool HandlesDrag() const override { return true; }
  bool CatchesPointer() const override { return true; }
  bool ClipsChildren() const override { return true; }
  void PointerDown(Vec2 point, const UiRect& rect) override;
  void PointerDrag(Vec2 point, const UiRect& rect) override;
  void PointerUp(Vec2 point, bool over) override;
  void PointerCancel() override;
  void Layout(const UiRect& rect, float scale, float dt) override;

 private:
  float scroll_ = 0.0f;
  float target_ = 0.0f;
  bool dragging_ = false;
  float dragStartX_ = 0.0f;
  float dragStartScroll_ = 0.0f;
  float scale_ = 1.0f;
  int lastCenter_ = -1;
};

}  // namespace stuntline
