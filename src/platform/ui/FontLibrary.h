#pragma once
// FreeType with the game's two faces (regular and bold, DejaVu Sans in the
// game's assets) and the glyph atlas they render into. Glyphs are rasterised
// once per face, pixel size and character, on first use. A face that is not
// found logs one line and the other face stands in for it; with neither,
// labels draw nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

/// Finds the file of an asset name, or nullopt.
using AssetFinder = std::function<std::optional<std::filesystem::path>(std::string_view name)>;

class FontLibrary {
 public:
  /// Start FreeType; the faces, named as assets ("fonts/DejaVuSans.ttf"), are opened on first use.
  FontLibrary(std::string regularFont, std::string boldFont);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The glyph of a character (a box for missing ones); null when the face did not open.
  const GlyphInfo* Glyph(bool bold, int pixelSize, char32_t codepoint);
  /// Line measures; zero when the face did not open.
  LineMetrics Metrics(bool bold, int pixelSize);

  /// Where the faces' asset names are looked up; until set, no face opens.
  void SetAssetFinder(AssetFinder finder) { finder_ = std::move(finder); }

  GlyphAtlas& atlas() { return atlas_; }
  /// How many glyph bitmaps FreeType has rendered so far.
  std::uint64_t glyphsRasterised() const { return rasterised_; }

 private:
  struct Face;
  Face* OpenFace(bool bold);
  Face* FaceFor(bool bold);
  bool SetSize(Face& face, int pixelSize);

  std::string names_[2];
  AssetFinder finder_;
  void* library_ = nullptr;  // FT_Library, kept out of the header
  std::unique_ptr<Face> faces_[2];
  bool faceFailed_[2] = {false, false};
  GlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<std::uint64_t, LineMetrics> metrics_;
  std::uint64_t rasterised_ = 0;
};

}  // namespace stuntline
