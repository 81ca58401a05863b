#pragma once
// One texture holding every rasterised glyph, packed in shelves. New glyphs are
// written into free space; when the texture is full it grows taller and keeps
// the glyphs already in it, so a changed label costs only its new glyphs.
#include <cstdint>
#include <memory>

#include "platform/render/image/Image.h"

namespace stuntline {

class Texture;

/// Where a glyph's coverage lies in the atlas, in pixels.
struct AtlasSlot {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class GlyphAtlas {
 public:
  /// An atlas starting at width x height that may grow to width x maxHeight.
  explicit GlyphAtlas(int width = 512, int height = 256, int maxHeight = 4096);

  /// Find room for a width x height bitmap, growing if needed; false when the atlas is at its largest and full.
  bool Reserve(int width, int height, AtlasSlot& slot);
  /// Copy 8-bit coverage (pitch bytes a row) into a reserved slot as white with that opacity.
  void Write(const AtlasSlot& slot, const std::uint8_t* coverage, int pitch);
  /// Forget every glyph (the atlas reached its largest size); the generation changes.
  void Clear();

  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  /// Changes when Clear forgets the glyphs, so cached layouts know to redo theirs.
  std::uint32_t generation() const { return generation_; }
  /// The texture the glyph quads sample; brought up to date by Flush.
  const std::shared_ptr<Texture>& texture();
  /// Hand pixels written since the last flush to the texture.
  void Flush();
  /// Pixels of the atlas as written so far.
  const Image& pixels() const { return pixels_; }

 private:
  Image pixels_;
  int maxHeight_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool dirty_ = true;
  std::uint32_t generation_ = 0;
  std::shared_ptr<Texture> texture_;
};

}  // namespace stuntline
