#pragma once
// FreeType with the game's two faces (regular and bold, DejaVu Sans in the
// game's assets), a fallback face for characters they lack, and the glyph atlas
// they render into. Text is shaped by HarfBuzz (kerning, and ligatures where the
// face has them). Glyphs are rasterised once per face, pixel size and glyph, on
// first use. A face that is not found logs one line and the other face stands
// in for it; with neither, labels draw nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <vector>

#include "platform/core/Math.h"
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

/// One glyph of shaped text: its bitmap, where it sits and how far it moves the pen.
struct ShapedGlyph {
  GlyphInfo info;
  /// Pen advance with kerning, in pixels.
  float advance = 0.0f;
  /// Offset from the pen (y up), in pixels.
  Vec2 offset{0.0f};
  /// Byte offset, in the shaped text, of the first character this glyph draws.
  std::uint32_t cluster = 0;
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
  FontLibrary(std::string regularFont, std::string boldFont,
              std::string fallbackFont = "fonts/DroidSansFallbackFull.ttf");
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The glyph of a character (a box for missing ones); null when the face did not open.
  const GlyphInfo* Glyph(bool bold, int pixelSize, char32_t codepoint);
  /// Shape one line of UTF-8 text (no "\n") into out, in visual order; characters
  /// the face lacks come from the fallback face. Nothing when the face did not open.
  void Shape(bool bold, int pixelSize, std::string_view text, std::vector<ShapedGlyph>& out);
  /// Line measures; zero when the face did not open.
  LineMetrics Metrics(bool bold, int pixelSize);

  /// Where the faces' asset names are looked up; until set, no face opens.
  void SetAssetFinder(AssetFinder finder) { finder_ = std::move(finder); }

  GlyphAtlas& atlas() { return atlas_; }
  /// How many glyph bitmaps FreeType has rendered so far.
  std::uint64_t glyphsRasterised() const { return rasterised_; }

 private:
  struct Face;
  static constexpr int kFallback = 2;  // faces_[0] regular, [1] bold, [2] the fallback
  Face* OpenFace(int which);
  Face* FaceFor(bool bold);
  bool SetSize(Face& face, int pixelSize);
  const GlyphInfo* GlyphByIndex(Face& face, int pixelSize, std::uint32_t index);
  void ShapeRun(Face& face, int pixelSize, std::string_view text, std::size_t begin, std::size_t end,
                std::vector<ShapedGlyph>& out);

  std::string names_[3];
  AssetFinder finder_;
  void* library_ = nullptr;  // FT_Library, kept out of the header
  void* buffer_ = nullptr;   // hb_buffer_t, reused for every run
  std::unique_ptr<Face> faces_[3];
  bool faceFailed_[3] = {false, false, false};
  GlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<std::uint64_t, LineMetrics> metrics_;
  std::uint64_t rasterised_ = 0;
};

}  // namespace stuntline
