#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace stuntline {

UiRect UiRect::Intersect(const UiRect& other) const {
  UiRect r{glm::max(min, other.min), glm::min(max, other.max)};
  r.max = glm::max(r.max, r.min);
  return r;
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

UiRect RectTransform::Place(const UiRect& parent, float scale) const {
  // Worked in y-up distances from the parent's bottom edge, then flipped into
  // window rows at the end.
  const Vec2 parentSize = parent.size();
  const Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta * scale;
  const Vec2 anchorPoint = glm::mix(anchorMin, anchorMax, pivot) * parentSize;
  const Vec2 pivotPoint = anchorPoint + anchoredPosition * scale;
  const Vec2 lowerLeft = pivotPoint - pivot * size;
  UiRect r;
  r.min.x = parent.min.x + lowerLeft.x;
  r.max.x = r.min.x + size.x;
  r.max.y = parent.max.y - lowerLeft.y;
  r.min.y = r.max.y - size.y;
  // The object's own scale grows or shrinks the element about its pivot (a
  // label that pops, an icon that shrinks away); its children follow.
  const Vec2 own = OwnScale();
  if (own != Vec2(1.0f)) {
    const Vec2 at{r.min.x + pivot.x * size.x, r.max.y - pivot.y * size.y};
    r.min = at + (r.min - at) * own;
    r.max = at + (r.max - at) * own;
    if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
    if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
  }
  return r;
}

Vec2 RectTransform::OwnScale() const {
  const Vec3 s = object().localScale();
  return Vec2(s.x, s.y);
}

namespace {

// The rectangle an object occupies, computed up its parent chain. An object
// without a layout rectangle takes its parent's; a canvas takes the window.
// scale comes in as the canvas's and leaves with this object's own scale added,
// for its children.
UiRect RectOf(const Object& object, float& scale, Vec2 screen) {
  const Object* parent = object.parent();
  const bool isCanvas = object.GetComponent<Canvas>() != nullptr;
  if (!parent) return UiRect{{0.0f, 0.0f}, screen};
  const UiRect parentRect = RectOf(*parent, scale, screen);
  if (isCanvas) return parentRect;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return parentRect;
  const UiRect r = rt->Place(parentRect, scale);
  scale *= rt->OwnScale().x;
  return r;
}

}  // namespace

Canvas* RectTransform::canvas() const {
  Canvas* outermost = nullptr;
  for (const Object* o = &object(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) outermost = c;
  return outermost;
}

UiRect RectTransform::screenRect() const {
  const Canvas* c = canvas();
  const Vec2 screen = c ? c->screenSize() : Canvas::kReferenceResolution;
  float scale = c ? c->ScaleFor(screen) : 1.0f;
  return RectOf(object(), scale, screen);
}

Vec2 RectTransform::size() const {
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  return screenRect().size() / scale;
}

}  // namespace stuntline
