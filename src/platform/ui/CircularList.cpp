/*
 * Scrolls in units of entries: target_ is where the list should rest, scroll_ where it is drawn,
 * and neither is wrapped, so motion carries on past either end. ScrollTo moves target_, a drag
 * moves scroll_ and sets target_ on release, and Layout eases scroll_ to target_ and places the
 * entries. Entry numbers are counted afresh among the active children, so they shift when one is
 * hidden.
 */
#include "platform/ui/CircularList.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RectTransform.h"

namespace stuntline {

namespace {

// The second modulo lifts negatives: -1 of 5 becomes 4.
int Wrap(int k, int n) { return n > 0 ? ((k % n) + n) % n : -1; }

// Calls f(entry, rectTransform) for each active entry in child order.
template <class F>
int ForEachEntry(const Object& list, F&& f) {
  int n = 0;
  for (Object* child : list.children()) {
    if (!child->activeSelf()) continue;
    ListBox* box = child->GetComponent<ListBox>();
    if (!box) continue;
    f(*box, child->GetComponent<RectTransform>(), n);
    ++n;
  }
  return n;
}

}  // namespace

int CircularList::entryCount() const {
  return ForEachEntry(object(), [](ListBox&, RectTransform*, int) {});
}

int CircularList::centerIndex() const {
  // Outside a drag this is the entry the list is heading for, before it gets there.
  return Wrap(static_cast<int>(std::lround(dragging_ ? scroll_ : target_)), entryCount());
}

ListBox* CircularList::centerEntry() const {
  const int centre = centerIndex();
  ListBox* hit = nullptr;
  ForEachEntry(object(), [&](ListBox& box, RectTransform*, int i) {
    if (i == centre) hit = &box;
  });
  return hit;
}

void CircularList::ScrollTo(int index, bool instant) {
  const int n = entryCount();
  if (n == 0) return;
  const int before = centerIndex();
  const float base = std::round(target_);
  int delta = Wrap(index, n) - Wrap(static_cast<int>(base), n);
  // The short way round.
  if (delta > n / 2) delta -= n;
  // From entry 4 of 5, Next asks for 0: delta -4 becomes 1 and target_ goes on to 5.
  if (delta < -(n - 1) / 2) delta += n;
  target_ = base + static_cast<float>(delta);
  if (instant) scroll_ = target_;
  if (centerIndex() != before) onCenterChanged.Invoke();
}

void CircularList::Next() { ScrollTo(centerIndex() + 1); }

void CircularList::Previous() { ScrollTo(centerIndex() - 1); }

void CircularList::PointerDown(Vec2 point, const UiRect& rect) {
  Selectable::PointerDown(point, rect);
  if (!IsInteractable()) return;
  dragging_ = true;
  dragStartX_ = point.x;
  dragStartScroll_ = scroll_;
}

void CircularList::PointerDrag(Vec2 point, const UiRect&) {
  if (!dragging_ || spacing <= 0.0f) return;
  // Dragging to the right brings the entries on the left towards the centre.
  scroll_ = dragStartScroll_ - (point.x - dragStartX_) / (spacing * scale_);
}

void CircularList::PointerUp(Vec2, bool) { PointerCancel(); }

void CircularList::PointerCancel() {
  Release();
  if (!dragging_) return;
  // PointerDrag moves only scroll_, so target_ still names the entry from before the drag.
  const int before = Wrap(static_cast<int>(std::lround(target_)), entryCount());
  dragging_ = false;
  target_ = std::round(scroll_);
  if (centerIndex() != before) onCenterChanged.Invoke();
}

void CircularList::Layout(const UiRect&, float scale, float dt) {
  scale_ = scale;
  if (!dragging_ && dt > 0.0f && scroll_ != target_) {
    scroll_ += (target_ - scroll_) * Smoothing(snapSpeed, dt);
    // Easing covers part of the gap each frame; closing the last bit lets moving() turn false.
    if (std::abs(target_ - scroll_) < 1e-3f) scroll_ = target_;
  }
  const int n = entryCount();
  if (n == 0) return;
  const int centre = centerIndex();
  const float half = static_cast<float>(n) * 0.5f;
  ForEachEntry(object(), [&](ListBox& box, RectTransform* rt, int i) {
    box.index_ = i;
    box.centered_ = i == centre;
    if (!rt) return;
    // Offset from the centre in entries, wrapped into [-n/2, n/2).
    const float offset = Repeat(static_cast<float>(i) - scroll_ + half, static_cast<float>(n)) - half;
    // With 5 entries and scroll_ at 0, entry 4 has offset -1 and lands at -220 by the default
    // spacing.
    rt->anchoredPosition.x = offset * spacing;
  });
}

}  // namespace stuntline
