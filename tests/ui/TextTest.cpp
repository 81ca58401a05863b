// Labels: line breaks and wrapping as measured, and the glyph atlas that only
// ever renders glyphs it has not seen, keeping the old ones when it grows.
#include "UiTestKit.h"

namespace stuntline::test {
namespace {

class TextTest : public UiFixture {
 protected:
  Text& Label(const std::string& s, Vec2 size = {800, 200}) {
    Object& o = Element("Label", *canvas, Centered({0, 0}, size));
    auto* t = o.AddComponent<Text>();
    t->fontSize = 30;
    t->text = s;
    return *t;
  }
  std::vector<ScreenQuad> quads;
};

TEST_F(TextTest, LineBreaksAndWrappingAreMeasured) {
  Text& one = Label("Your internet connection is slow");
  const Vec2 single = one.PreferredSize();
  EXPECT_EQ(one.lineCount(), 1);
  ASSERT_GT(single.y, 30.0f * 0.9f);
  struct Case {
    const char* text;
    float width;
    int lines;
  };
  const Case cases[] = {
      {"Your internet\nconnection is slow", 800, 2},
      {"Ok\n", 800, 2},
      {"a\n\nb", 800, 3},
      {"Your internet connection is slow", 150, 4},  // wraps at spaces
      {"Unbreakable", 20, 1},                        // a word wider than the box stays whole
  };
  for (const Case& c : cases) {
    one.text = c.text;
    one.object().GetComponent<RectTransform>()->sizeDelta.x = c.width;
    EXPECT_EQ(one.lineCount(), c.lines) << c.text;
    EXPECT_NEAR(one.PreferredSize().y, single.y * c.lines, 0.01f) << c.text;
  }
  one.SetText("");
  EXPECT_EQ(one.lineCount(), 0);
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheBox) {
  Text& t = Label("Ok", {400, 200});
  const UiRect box = t.object().GetComponent<RectTransform>()->screenRect();
  struct Case {
    TextAlignment alignment;
    bool left, centreX, right, top, centreY, bottom;
  };
  for (const auto& c : {Case{TextAlignment::UpperLeft, true, false, false, true, false, false},
                        Case{TextAlignment::MiddleCenter, false, true, false, false, true, false},
                        Case{TextAlignment::LowerRight, false, false, true, false, false, true}}) {
    t.alignment = static_cast<int>(c.alignment);
    quads.clear();
    ui.BuildQuads(quads);
    ASSERT_FALSE(quads.empty());
    Vec2 lo = quads.front().min, hi = quads.front().max;
    for (const ScreenQuad& q : quads) lo = glm::min(lo, q.min), hi = glm::max(hi, q.max);
    const Vec2 mid = (lo + hi) * 0.5f;
    if (c.left) {
      EXPECT_LT(lo.x - box.min.x, 6.0f);
    }
    if (c.right) {
      EXPECT_LT(box.max.x - hi.x, 6.0f);
    }
    if (c.centreX) {
      EXPECT_NEAR(mid.x, box.center().x, 3.0f);
    }
    if (c.top) {
      EXPECT_LT(lo.y - box.min.y, 12.0f);
    }
    if (c.bottom) {
      EXPECT_LT(box.max.y - hi.y, 14.0f);  // descender room below the baseline
    }
    if (c.centreY) {
      EXPECT_NEAR(mid.y, box.center().y, 6.0f);
    }
  }
}

TEST_F(TextTest, AtAnyPixelDensityGlyphsAreDrawnOneAtlasPixelToOneDrawablePixel) {
  Text& t = Label("Sharp Ag");
  Vec2 lo1{0.0f}, hi1{0.0f};
  for (const float density : {1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE(density);
    ui.SetPixelDensity(density);
    quads.clear();
    ui.BuildQuads(quads);
    ASSERT_EQ(quads.size(), 7u);  // the space has no bitmap
    Vec2 lo = quads.front().min, hi = quads.front().max;
    float tallest = 0.0f;
    for (const ScreenQuad& q : quads) {
      // The quad's size in drawable pixels is its bitmap's: rasterised at the size it shows at.
      const Vec2 atlasPixels = (q.uvMax - q.uvMin) * Vec2(ui.fonts().atlas().width(), ui.fonts().atlas().height());
      EXPECT_NEAR((q.max.x - q.min.x) * density, atlasPixels.x, 1e-3f);
      EXPECT_NEAR((q.max.y - q.min.y) * density, atlasPixels.y, 1e-3f);
      // On whole drawable pixels.
      EXPECT_NEAR(q.min.x * density, std::round(q.min.x * density), 1e-3f);
      tallest = std::max(tallest, atlasPixels.y);
      lo = glm::min(lo, q.min), hi = glm::max(hi, q.max);
    }
    EXPECT_GT(tallest, 20.0f * density) << "glyphs of a 30-point label at this density";
    if (density == 1.0f) {
      lo1 = lo, hi1 = hi;
    } else {
      // The label keeps its place and size in points.
      EXPECT_NEAR(glm::distance(lo, lo1), 0.0f, 1.5f);
      EXPECT_NEAR(glm::distance(hi, hi1), 0.0f, 3.0f);
      EXPECT_NEAR(t.PreferredSize().x, hi1.x - lo1.x, 4.0f);
    }
  }
}

TEST_F(TextTest, ShapingKernsPairsAndTheFallbackFaceDrawsWhatTheMainFaceLacks) {
  FontLibrary& fonts = ui.fonts();
  std::vector<ShapedGlyph> shaped;
  const auto width = [&](std::string_view s) {
    shaped.clear();
    fonts.Shape(false, 40, s, shaped);
    float w = 0.0f;
    for (const ShapedGlyph& g : shaped) w += g.advance;
    return w;
  };
  // Kerning pulls "AV" together: narrower than its letters side by side.
  EXPECT_LT(width("AV"), width("A") + width("V") - 1.0f);
  EXPECT_EQ(shaped.size(), 2u);
  EXPECT_EQ(shaped[1].cluster, 1u) << "each glyph knows its character";

  // Japanese is not in DejaVu Sans: the fallback face draws it, not the box of a character no face has.
  width("\U0010FFFD");
  ASSERT_EQ(shaped.size(), 1u);
  const AtlasSlot box = shaped[0].info.slot;
  width("日本");
  ASSERT_EQ(shaped.size(), 2u);
  EXPECT_EQ(shaped[1].cluster, 3u);
  for (const ShapedGlyph& g : shaped) {
    EXPECT_GT(g.info.slot.width, 0);
    EXPECT_FALSE(g.info.slot.x == box.x && g.info.slot.y == box.y) << "drawn as the box";
    EXPECT_GT(g.advance, 30.0f) << "a full-width character";
  }
}

TEST_F(TextTest, LinesBreakWhereTheUnicodeRulesAllow) {
  const struct {
    const char* text;
    float width;
    int lines;
  } cases[] = {
      {"well-known", 120, 2},            // after the hyphen, with no space
      {"日本語のテキスト", 90, 3},        // three full-width characters a line, with no space at all
      {"100 km", 60, 2},                 // at the space
      {"(Ok)", 10, 1},                   // not inside the brackets
  };
  Text& t = Label("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    t.text = c.text;
    t.object().GetComponent<RectTransform>()->sizeDelta.x = c.width;
    EXPECT_EQ(t.lineCount(), c.lines);
  }
}

TEST_F(TextTest, ChangedLabelRendersOnlyItsNewGlyphs) {
  Text& timer = Label("00:00");
  ui.BuildQuads(quads);
  const auto first = ui.fonts().glyphsRasterised();
  EXPECT_EQ(first, 2u);  // "0" and ":"
  const std::shared_ptr<Texture> atlas = ui.fonts().atlas().texture();
  timer.text = "00:01";
  quads.clear();
  ui.BuildQuads(quads);
  EXPECT_EQ(ui.fonts().glyphsRasterised(), first + 1);
  timer.text = "10:10";
  quads.clear();
  ui.BuildQuads(quads);
  EXPECT_EQ(ui.fonts().glyphsRasterised(), first + 1);
  EXPECT_EQ(quads.size(), 5u);  // one quad a glyph
  EXPECT_EQ(ui.fonts().atlas().texture(), atlas);  // the same texture object, updated in place
}

TEST(GlyphAtlasTest, GrowsWithoutLosingGlyphs) {
  GlyphAtlas atlas(32, 8, 64);
  std::vector<AtlasSlot> slots;
  std::vector<std::uint8_t> coverage(8 * 8);
  for (int i = 0; i < 16; ++i) {
    AtlasSlot slot;
    ASSERT_TRUE(atlas.Reserve(8, 8, slot)) << i;
    std::fill(coverage.begin(), coverage.end(), static_cast<std::uint8_t>(10 + i));
    atlas.Write(slot, coverage.data(), 8);
    slots.push_back(slot);
  }
  EXPECT_EQ(atlas.height(), 32);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(atlas.pixels().At(slots[i].x + 3, slots[i].y + 3)[3], 10 + i) << i;
  for (const AtlasSlot& a : slots)
    for (const AtlasSlot& b : slots)
      if (&a != &b) {
        EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y);
      }
  AtlasSlot slot;
  EXPECT_FALSE(atlas.Reserve(40, 8, slot));  // wider than the atlas
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(atlas.Reserve(8, 8, slot));
  EXPECT_EQ(atlas.height(), 64);
  EXPECT_FALSE(atlas.Reserve(8, 8, slot));  // full at its largest
  const auto generation = atlas.generation();
  atlas.Clear();
  EXPECT_NE(atlas.generation(), generation);
  EXPECT_TRUE(atlas.Reserve(8, 8, slot));
}

}  // namespace
}  // namespace stuntline::test
