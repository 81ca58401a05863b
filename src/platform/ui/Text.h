#pragma once
// A text label drawn with FreeType: size in canvas units, colour, one of nine
// alignments, "\n" line breaks and word wrapping at the rectangle's width. The
// glyph layout is kept until the text, size or rectangle changes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"

namespace stuntline {

/// Where the text sits in its rectangle (the numbers scene files use).
enum class TextAlignment {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

class Text : public Graphic {
 public:
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  /// Font size in canvas units.
  int fontSize = 14;
  /// A TextAlignment number.
  int alignment = 0;
  bool bold = false;
  /// Multiplies the face's line height.
  float lineSpacing = 1.0f;
  /// Break lines at spaces to fit the rectangle's width.
  bool wrap = true;

  /// Read and write the text from code.
  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  /// Lines the text takes in its rectangle now.
  int lineCount();
  /// Width of the widest line and height of all lines, in canvas units.
  Vec2 PreferredSize();

  void AppendQuads(QuadContext& context) override;

 private:
  struct PlacedGlyph {
    Vec2 min, max;  // pixels, relative to the rectangle's top-left
    AtlasSlot slot;
  };
  struct LayoutKey {
    std::string text;
    int pixelSize = 0;
    Vec2 rectSize{0.0f};
    int alignment = 0;
    bool bold = false;
    float lineSpacing = 0.0f;
    bool wrap = false;
    std::uint32_t generation = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  // Lay the glyphs out again when anything they depend on changed.
  void Refresh(FontLibrary& fonts, Vec2 rectSizePixels, float scale);
  // Refresh from the element's own rectangle and canvas; false without a UI service.
  bool RefreshHere();

  LayoutKey key_;
  bool laidOut_ = false;
  std::vector<PlacedGlyph> glyphs_;
  // Scratch of the last layout, kept for its capacity.
  std::vector<ShapedGlyph> shaped_;
  std::vector<char> breaks_;
  int lines_ = 0;
  Vec2 extent_{0.0f};  // pixels
  float scale_ = 1.0f;
};

}  // namespace stuntline
