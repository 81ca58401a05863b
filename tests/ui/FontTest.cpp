// The labels' fonts ship in the game's built assets and are opened by asset
// name; a face that is missing is one log line and the other face stands in.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "UiTestKit.h"

namespace stuntline::test {
namespace {

// Counts the tag, not line breaks, so it equals the number of lines only while each line carries
// the tag once.
int UiLogLines(const std::string& err) {
  int lines = 0;
  for (std::size_t at = err.find("[ui]"); at != std::string::npos; at = err.find("[ui]", at + 1)) ++lines;
  return lines;
}

TEST(FontAssetsTest, TheFacesAndTheirLicenceShipInTheBuiltAssetsNotTheRepository) {
  const ProjectSettings settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR).value();
  // The default config supplies the names, so the check follows whatever faces the labels ask for
  // by default.
  const UiConfig defaults;
  for (const std::string& name : {defaults.font, defaults.boldFont, std::string("fonts/DejaVu-LICENSE.txt"),
                                   std::string("fonts/DroidSansFallbackFull.ttf"),
                                   std::string("fonts/DroidSansFallback-LICENSE.txt")}) {
    const auto file = settings.FindAsset(name);
    ASSERT_TRUE(file) << name;
    // Both sides are made canonical so that symlinks or dot segments in one spelling do not make
    // the same file look different.
    EXPECT_EQ(std::filesystem::weakly_canonical(*file),
              std::filesystem::weakly_canonical(settings.builtAssetDir / name))
        << name;
    EXPECT_FALSE(std::filesystem::exists(settings.assetDir / name)) << name << " sits in the repository";
  }
  std::ifstream in(*settings.FindAsset("fonts/DejaVu-LICENSE.txt"));
  const std::string licence(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(licence.find("Bitstream Vera"), std::string::npos);
}

TEST(FontLibraryTest, AMissingFaceIsOneLogLineAndTheOtherFaceStandsIn) {
  const ProjectSettings settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR).value();
  const UiConfig names;
  struct Case {
    const char* what;
    bool regularThere, boldThere;
    bool draws;
    int logLines;
  };
  // The row with both faces must stay first: it fills regularW and boldW, which the later rows
  // compare against.
  const Case cases[] = {
      {"both", true, true, true, 0},
      {"no bold", true, false, true, 1},
      {"no regular", false, true, true, 1},
      {"neither", false, false, false, 2},
  };
  float regularW = 0.0f, boldW = 0.0f;  // advances of "W" with both faces there
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new library for each row, so that faces loaded and misses reported in one row do not carry
    // over to the next.
    FontLibrary fonts(names.font, names.boldFont);
    fonts.SetAssetFinder([&](std::string_view name) -> std::optional<std::filesystem::path> {
      const bool there = name == names.font ? c.regularThere : c.boldThere;
      return there ? settings.FindAsset(name) : std::nullopt;
    });
    testing::internal::CaptureStderr();
    const GlyphInfo* regular = nullptr;
    const GlyphInfo* bold = nullptr;
    for (int round = 0; round < 3; ++round) {  // asked again, a missing face is not reported again
      regular = fonts.Glyph(false, 24, U'W');
      bold = fonts.Glyph(true, 24, U'W');
      fonts.Metrics(false, 24);
      fonts.Metrics(true, 24);
    }
    // Ends the capture before the assertions that can leave the test. Twelve requests were made,
    // four in each of three rounds, yet "neither" allows only 2 lines, one for each face.
    EXPECT_EQ(UiLogLines(testing::internal::GetCapturedStderr()), c.logLines);
    ASSERT_EQ(regular != nullptr, c.draws);
    ASSERT_EQ(bold != nullptr, c.draws);
    EXPECT_EQ(fonts.Metrics(true, 24).lineHeight > 0.0f, c.draws);
    if (!c.draws) continue;
    if (c.regularThere && c.boldThere) {
      regularW = regular->advance;
      boldW = bold->advance;
    } else {
      EXPECT_EQ(regular->advance, bold->advance);  // one face draws both
      // In "no regular" both advances equal boldW; in "no bold" both equal regularW. Exact
      // comparison works because face, size and character are the same.
      EXPECT_EQ(regular->advance, c.regularThere ? regularW : boldW);
    }
  }
  // Were the advances equal, the comparisons above could not tell which face had drawn.
  EXPECT_GT(boldW, regularW);  // the two faces are really two
}

TEST(FontLibraryTest, ALabelWithoutAnyFontDrawsNothingAndTheFrameGoesOn) {
  // The run with fonts is the control: it shows that this label does produce quads, so an empty
  // list in the other run is down to the fonts.
  for (const bool fontsThere : {true, false}) {
    SCOPED_TRACE(fontsThere ? "fonts there" : "no fonts");
    Engine engine(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
    engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
    UiConfig config;
    if (!fontsThere) {
      config.font = "fonts/NotShipped.ttf";
      config.boldFont = "fonts/NotShipped-Bold.ttf";
    }
    UiSystem& ui = engine.AddService<UiSystem>(config);
    RegisterUiClasses(engine.registry());
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Object& label = engine.CreateObject("Label", &canvas);
    label.AddComponent<RectTransform>()->sizeDelta = Vec2(400, 100);
    auto* text = label.AddComponent<Text>();
    text->text = "Air Time : 8";
    // Capture starts before the frame, so a font line logged there or in BuildQuads is counted.
    testing::internal::CaptureStderr();
    engine.Frame(1.0 / 60.0);
    std::vector<ScreenQuad> quads;
    ui.BuildQuads(quads);
    EXPECT_EQ(UiLogLines(testing::internal::GetCapturedStderr()), fontsThere ? 0 : 2);  // one line a missing font
    EXPECT_EQ(quads.empty(), !fontsThere);
  }
}

}  // namespace
}  // namespace stuntline::test
