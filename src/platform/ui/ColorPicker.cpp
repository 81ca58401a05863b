/*
 * Holds the colour twice, as RGB in color for users and as hsv_ for the knobs, since RGB alone
 * cannot keep the hue of a grey. Pointer calls pick a part, turn the point into new hue,
 * saturation or value and pass them to Produce, which writes both; a colour set from outside
 * reaches hsv_ through Sync. While synced_ equals color, Sync leaves hsv_ alone.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiSystem.h"

namespace stuntline {

Vec3 ColorPicker::RgbToHsv(Color c) {
  const float maxC = std::max({c.r, c.g, c.b}), minC = std::min({c.r, c.g, c.b});
  const float delta = maxC - minC;
  float h = 0.0f;
  if (delta > 0.0f) {
    // A negative difference wraps round: (1, 0, 0.5) gives -0.5 + 6 = 5.5, a hue of about 0.92.
    if (maxC == c.r) h = std::fmod((c.g - c.b) / delta + 6.0f, 6.0f);
    else if (maxC == c.g) h = (c.b - c.r) / delta + 2.0f;
    else h = (c.r - c.g) / delta + 4.0f;
    h /= 6.0f;
  }
  return {h, maxC > 0.0f ? delta / maxC : 0.0f, maxC};
}

Color ColorPicker::HsvToRgb(Vec3 hsv, float alpha) {
  const float h = Repeat(hsv.x, 1.0f) * 6.0f, s = Clamp01(hsv.y), v = Clamp01(hsv.z);
  // Hue 0.25 gives h 1.5: sector 1 with f 0.5, so at full s and v the colour is (0.5, 1, 0).
  const int sector = std::min(static_cast<int>(h), 5);
  const float f = h - static_cast<float>(sector);
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

void ColorPicker::Sync() {
  // color is public and may be assigned directly; this comparison is what notices it.
  if (color == synced_) return;
  const Vec3 read = RgbToHsv(color);
  // Grey and black have no hue (and black no saturation): the knobs keep theirs.
  if (read.z > 0.0f && read.y > 0.0f) hsv_.x = read.x;
  if (read.z > 0.0f) hsv_.y = read.y;
  hsv_.z = read.z;
  synced_ = color;
}

Vec3 ColorPicker::hsv() {
  Sync();
  return hsv_;
}

void ColorPicker::SetColor(Color c) {
  if (c == color) return;
  color = c;
  Sync();
  onColorChanged.Invoke();
}

void ColorPicker::Produce(Vec3 next) {
  hsv_ = next;
  const Color c = HsvToRgb(next, color.a);
  // Marks hsv_ as current. Otherwise the next Sync would read hue 1 back from red as 0, and the
  // knob would jump from the strip's bottom to its top.
  synced_ = c;
  if (c == color) return;
  color = c;
  onColorChanged.Invoke();
}

UiRect ColorPicker::SquareRect(const UiRect& rect, float scale) const {
  UiRect r = rect;
  // At scale 1 a rectangle 200 pixels wide splits into 160 for the square, 10 of gap and 30 of
  // strip; a very narrow one leaves the square empty, not inverted.
  r.max.x = std::max(r.min.x, rect.max.x - (hueStripWidth + spacing) * scale);
  return r;
}

UiRect ColorPicker::StripRect(const UiRect& rect, float scale) const {
  UiRect r = rect;
  r.min.x = std::max(rect.min.x, rect.max.x - hueStripWidth * scale);
  return r;
}

void ColorPicker::Pick(Vec2 point, const UiRect& rect) {
  Sync();
  Vec3 next = hsv_;
  // The part was chosen at pointer down, so a drag that leaves it goes on, clamped to its edges.
  if (dragging_ == Part::Square) {
    const UiRect sq = SquareRect(rect, scale_);
    next.y = Clamp01((point.x - sq.min.x) / std::max(sq.width(), 1.0f));
    next.z = Clamp01(1.0f - (point.y - sq.min.y) / std::max(sq.height(), 1.0f));
  } else if (dragging_ == Part::Strip) {
    const UiRect st = StripRect(rect, scale_);
    // The bottom end is hue 1, the same red as the top.
    next.x = Clamp01((point.y - st.min.y) / std::max(st.height(), 1.0f));
  } else {
    return;
  }
  Produce(next);
}

void ColorPicker::PointerDown(Vec2 point, const UiRect& rect) {
  Selectable::PointerDown(point, rect);
  // Cleared before the check, so that later drags cannot act on a part from an earlier press.
  dragging_ = Part::None;
  if (!IsInteractable()) return;
  if (SquareRect(rect, scale_).Contains(point)) dragging_ = Part::Square;
  else if (StripRect(rect, scale_).Contains(point)) dragging_ = Part::Strip;
  Pick(point, rect);
}

void ColorPicker::PointerDrag(Vec2 point, const UiRect& rect) {
  if (IsInteractable()) Pick(point, rect);
}

void ColorPicker::AppendQuads(QuadContext& context) {
  Sync();
  scale_ = context.scale;
  const UiTextures& tex = context.ui.textures();
  const UiRect sq = SquareRect(context.rect, context.scale);
  const UiRect st = StripRect(context.rect, context.scale);
  const Color tint = context.tint;
  const auto add = [&](const UiRect& r, std::shared_ptr<Texture> texture, Color c) {
    ScreenQuad q;
    q.min = r.min;
    q.max = r.max;
    q.texture = std::move(texture);
    q.color = Multiply(c, tint);
    q.clip = context.clip;
    context.out.push_back(std::move(q));
  };
  // The square: the pure hue, whitened to the left, darkened downwards.
  add(sq, nullptr, HsvToRgb({hsv_.x, 1.0f, 1.0f}));
  add(sq, tex.whiteToClear, Color{});
  add(sq, tex.clearToBlack, Color{});
  add(st, tex.hueStrip, Color{});
  const float knob = knobSize * context.scale;
  // Saturation 0.25 and value 1 put the knob a quarter of the way along the top edge.
  const Vec2 svAt{sq.min.x + hsv_.y * sq.width(), sq.min.y + (1.0f - hsv_.z) * sq.height()};
  add(UiRect{svAt - knob * 0.5f, svAt + knob * 0.5f}, tex.ring, Color{});
  const float hueY = st.min.y + hsv_.x * st.height();
  add(UiRect{{st.min.x - 2.0f, hueY - knob * 0.25f}, {st.max.x + 2.0f, hueY + knob * 0.25f}}, tex.ring, Color{});
}

}  // namespace stuntline
