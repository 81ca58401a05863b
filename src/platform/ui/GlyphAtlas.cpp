/*
 * Packs glyph coverage left to right on shelves of an image in memory and copies that image to a
 * texture on request. A caller reserves a slot, writes into it and calls Flush; until then changes
 * only set dirty_. Slots are in pixels and survive growth, but texture coordinates must be divided
 * by the current height. After Clear, earlier slots no longer hold their glyphs.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Texture.h"

namespace stuntline {

namespace {
// Clear white, so linear filtering at glyph edges fades to the text colour.
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : pixels_(width, height, kClear), maxHeight_(std::max(height, maxHeight)) {}

bool GlyphAtlas::Reserve(int w, int h, AtlasSlot& slot) {
  if (w > width() || h > maxHeight_) return false;
  if (shelfX_ + w > width()) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > height()) {
    // Doubles up to the limit: from 256, a shelf ending at row 600 gives 512, then 1024.
    int grown = height();
    while (grown < shelfY_ + h && grown < maxHeight_) grown = std::min(grown * 2, maxHeight_);
    if (grown < shelfY_ + h) return false;
    // Growing copies the rows already written; nothing is rasterised again.
    Image bigger(width(), grown, kClear);
    // The width never changes, so the old bytes are exactly the top rows of the taller image.
    std::memcpy(bigger.pixels().data(), pixels_.pixels().data(), pixels_.pixels().size());
    pixels_ = std::move(bigger);
    dirty_ = true;
  }
  slot = AtlasSlot{shelfX_, shelfY_, w, h};
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void GlyphAtlas::Write(const AtlasSlot& slot, const std::uint8_t* coverage, int pitch) {
  for (int y = 0; y < slot.height; ++y)
    for (int x = 0; x < slot.width; ++x) {
      std::uint8_t* px = pixels_.At(slot.x + x, slot.y + y);
      px[0] = px[1] = px[2] = 255;
      px[3] = coverage[static_cast<std::ptrdiff_t>(y) * pitch + x];
    }
  dirty_ = true;
}

void GlyphAtlas::Clear() {
  pixels_ = Image(width(), height(), kClear);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  dirty_ = true;
}

const std::shared_ptr<Texture>& GlyphAtlas::texture() {
  if (!texture_) {
    texture_ = std::make_shared<Texture>(pixels_, TextureFilter::Linear);
    dirty_ = false;
  }
  return texture_;
}

void GlyphAtlas::Flush() {
  if (!dirty_ || !texture_) return;
  texture_->SetImage(pixels_);
  dirty_ = false;
}

}  // namespace stuntline
