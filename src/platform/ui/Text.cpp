#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include <linebreak.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace stuntline {

namespace {

// One shaped glyph as the line breaker sees it.
struct Piece {
  GlyphInfo info;
  float advance = 0.0f;
  Vec2 offset{0.0f};
  bool space = false;       // a blank, dropped at the end of a line
  bool newline = false;     // the "\n" between two paragraphs
  bool breakAfter = false;  // a line may end after this glyph (the Unicode line breaking rules)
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

    // Shaped a paragraph at a time; the break opportunities come from the whole text.
    std::vector<Piece> chars;
    chars.reserve(text.size());
    breaks_.resize(text.size());
    if (!text.empty()) {
      static std::once_flag unibreak;
      std::call_once(unibreak, init_linebreak);
      set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), "en", breaks_.data());
    }
    for (std::size_t start = 0;;) {
      const std::size_t newline = std::min(text.find('\n', start), text.size());
      shaped_.clear();
      fonts.Shape(bold, pixelSize, std::string_view(text).substr(start, newline - start), shaped_);
      for (std::size_t k = 0; k < shaped_.size(); ++k) {
        const ShapedGlyph& g = shaped_[k];
        const std::size_t at = start + g.cluster;
        const std::size_t next = k + 1 < shaped_.size() ? start + shaped_[k + 1].cluster : newline;
        Piece p{g.info, g.advance, g.offset, text[at] == ' ', false, false};
        p.breakAfter = next > at && breaks_[next - 1] == LINEBREAK_ALLOWBREAK;
        chars.push_back(p);
      }
      if (newline >= text.size()) break;
      chars.push_back(Piece{{}, 0.0f, Vec2(0.0f), false, true, false});
      start = newline + 1;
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
      std::size_t end = begin, lastBreak = std::string::npos;
      bool broke = false;
      for (; end < chars.size(); ++end) {
        if (chars[end].newline) break;
        width += chars[end].advance;
        if (maxWidth > 0.0f && width > maxWidth && !chars[end].space && lastBreak != std::string::npos) {
          end = lastBreak + 1;
          broke = true;
          break;
        }
        if (chars[end].breakAfter) lastBreak = end;
      }
      float lineWidth = 0.0f;
      std::size_t visibleEnd = end;
      while (visibleEnd > begin && chars[visibleEnd - 1].space) --visibleEnd;
      for (std::size_t k = begin; k < visibleEnd; ++k) lineWidth += chars[k].advance;
      lines.push_back(Line{begin, visibleEnd, lineWidth});
      if (end >= chars.size()) break;
      begin = broke ? end : end + 1;  // at the glyph after the break, or past the "\n"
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
          const Vec2 min{std::round(pen + chars[k].offset.x) + g.bearingX,
                         std::round(baseline - chars[k].offset.y) - g.bearingY};
          glyphs_.push_back(PlacedGlyph{min, min + Vec2(g.slot.width, g.slot.height), g.slot});
        }
        pen += chars[k].advance;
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
