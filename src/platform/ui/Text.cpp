#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace stuntline {

namespace {

// Next code point of UTF-8 text; a broken sequence reads as U+FFFD.
char32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return c;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return U'\uFFFD';
  }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      i += k;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

struct Glyphed {
  char32_t cp;
  GlyphInfo info;
};

}  // namespace

void Text::Refresh(FontLibrary& fonts, Vec2 rectSize, float scale) {
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  const std::uint32_t generation = fonts.atlas().generation();
  // Compared field by field: building a key each frame would copy the text.
  if (laidOut_ && key_.pixelSize == pixelSize && key_.rectSize == rectSize && key_.alignment == alignment &&
      key_.bold == bold && key_.lineSpacing == lineSpacing && key_.wrap == wrap && key_.generation == generation &&
      key_.text == text)
    return;

  for (int attempt = 0; attempt < 2; ++attempt) {
    key_ = LayoutKey{text, pixelSize, rectSize, alignment, bold, lineSpacing, wrap, fonts.atlas().generation()};
    laidOut_ = true;
    scale_ = scale;
    glyphs_.clear();

    std::vector<Glyphed> chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
      const char32_t cp = NextCodepoint(text, i);
      Glyphed g{cp, {}};
      if (cp != U'\n')
        if (const GlyphInfo* info = fonts.Glyph(bold, pixelSize, cp)) g.info = *info;
      chars.push_back(g);
    }

    // Break into lines: at "\n", and with wrap at the last space before the width runs out.
    struct Line {
      std::size_t begin, end;
      float width;
    };
    std::vector<Line> lines;
    const float maxWidth = wrap && rectSize.x > 0.0f ? rectSize.x : 0.0f;
    std::size_t begin = 0;
    while (begin <= chars.size() && !chars.empty()) {
      float width = 0.0f;
      std::size_t end = begin, lastSpace = std::string::npos;
      bool broke = false;
      for (; end < chars.size(); ++end) {
        if (chars[end].cp == U'\n') break;
        if (chars[end].cp == U' ') lastSpace = end;
        width += chars[end].info.advance;
        if (maxWidth > 0.0f && width > maxWidth && lastSpace != std::string::npos && lastSpace > begin) {
          end = lastSpace;
          broke = true;
          break;
        }
      }
      float lineWidth = 0.0f;
      std::size_t visibleEnd = end;
      while (visibleEnd > begin && chars[visibleEnd - 1].cp == U' ') --visibleEnd;
      for (std::size_t k = begin; k < visibleEnd; ++k) lineWidth += chars[k].info.advance;
      lines.push_back(Line{begin, visibleEnd, lineWidth});
      if (end >= chars.size()) break;
      begin = end + 1;  // past the "\n" or the space the line broke at
      if (begin == chars.size() && !broke) {
        lines.push_back(Line{begin, begin, 0.0f});  // a trailing "\n" opens an empty last line
        break;
      }
    }

    const LineMetrics metrics = fonts.Metrics(bold, pixelSize);
    const float lineHeight = metrics.lineHeight * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    const int h = std::clamp(alignment, 0, 8) % 3, v = std::clamp(alignment, 0, 8) / 3;
    const float top = v == 0 ? 0.0f : v == 1 ? (rectSize.y - total) * 0.5f : rectSize.y - total;
    float widest = 0.0f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
      const Line& line = lines[li];
      widest = std::max(widest, line.width);
      const float x0 = h == 0 ? 0.0f : h == 1 ? (rectSize.x - line.width) * 0.5f : rectSize.x - line.width;
      const float baseline = std::round(top + metrics.ascender + lineHeight * static_cast<float>(li));
      float pen = std::round(x0);
      for (std::size_t k = line.begin; k < line.end; ++k) {
        const GlyphInfo& g = chars[k].info;
        if (g.slot.width > 0) {
          const Vec2 min{std::round(pen) + g.bearingX, baseline - g.bearingY};
          glyphs_.push_back(PlacedGlyph{min, min + Vec2(g.slot.width, g.slot.height), g.slot});
        }
        pen += g.advance;
      }
    }
    lines_ = static_cast<int>(lines.size());
    extent_ = {widest, total};
    // A full atlas started over while these glyphs were fetched: fetch them again.
    if (fonts.atlas().generation() == key_.generation) break;
  }
}

bool Text::RefreshHere() {
  UiSystem* ui = engine().Service<UiSystem>();
  if (!ui) return false;
  const RectTransform* rt = object().GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  // Laid out in the drawable's pixels, so the glyphs are rasterised at the size they show at.
  const float density = ui->pixelDensity();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  Refresh(ui->fonts(), (rt ? rt->screenRect().size() : Vec2(0.0f)) * density, scale * density);
  return true;
}

int Text::lineCount() { return RefreshHere() ? lines_ : 0; }

Vec2 Text::PreferredSize() { return RefreshHere() ? extent_ / scale_ : Vec2(0.0f); }

void Text::AppendQuads(QuadContext& context) {
  FontLibrary& fonts = context.ui.fonts();
  const float density = context.ui.pixelDensity();
  Refresh(fonts, context.rect.size() * density, context.scale * density);
  if (glyphs_.empty()) return;
  const std::shared_ptr<Texture>& atlas = fonts.atlas().texture();
  const Vec2 atlasSize(fonts.atlas().width(), fonts.atlas().height());
  const Color tinted = Multiply(color, context.tint);
  // Whole drawable pixels keep the glyphs as sharp as they were rasterised; the
  // quads are in points, which the renderer scales by the density.
  const Vec2 origin = glm::round(context.rect.min * density);
  for (const PlacedGlyph& g : glyphs_) {
    ScreenQuad q;
    q.min = (origin + g.min) / density;
    q.max = (origin + g.max) / density;
    q.uvMin = Vec2(g.slot.x, g.slot.y) / atlasSize;
    q.uvMax = Vec2(g.slot.x + g.slot.width, g.slot.y + g.slot.height) / atlasSize;
    q.texture = atlas;
    q.color = tinted;
    q.clip = context.clip;
    context.out.push_back(std::move(q));
  }
}

}  // namespace stuntline
