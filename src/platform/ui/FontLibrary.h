#pragma once
// FreeType with the game's two faces (DejaVu Sans and DejaVu Sans Bold) and the
// glyph atlas they render into. Glyphs are rasterised once per face, pixel size
// and character, on first use.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/ui/GlyphAtlas.h"

namespace stuntline {

/// One glyph at one pixel size.
struct GlyphInfo {
  AtlasSlot slot;
  /// Offset of the bitmap's top-left from the pen on the baseline (y up).
  int bearingX = 0;
  int bearingY = 0;
  /// Pen advance in pixels.
  float advance = 0.0f;
};

/// Vertical measures of a face at one pixel size, in pixels.
struct LineMetrics {
  float ascender = 0.0f;
  float lineHeight = 0.0f;
};

class FontLibrary {
 public:
  /// Start FreeType; faces are opened from fontDir on first use.
  explicit FontLibrary(std::filesystem::path fontDir);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The glyph of a character (a box for missing ones); null when the face did not open.
  const GlyphInfo* Glyph(bool bold, int pixelSize, char32_t codepoint);
  /// Line measures; zero when the face did not open.
  LineMetrics Metrics(bool bold, int pixelSize);

  GlyphAtlas& atlas() { return atlas_; }
  /// How many glyph bitmaps FreeType has rendered so far.
  std::uint64_t glyphsRasterised() const { return rasterised_; }

 private:
  struct Face;
  Face* OpenFace(bool bold);
  bool SetSize(Face& face, int pixelSize);

  std::filesystem::path fontDir_;
  void* library_ = nullptr;  // FT_Library, kept out of the header
  std::unique_ptr<Face> faces_[2];
  bool faceFailed_[2] = {false, false};
  GlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<std::uint64_t, LineMetrics> metrics_;
  std::uint64_t rasterised_ = 0;
};

}  // namespace stuntline
