// The quality levels as their file sets them, and the first start's choice
// among them from timed frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/render/QualityTrial.h"
#include "platform/render/RenderQuality.h"

namespace stuntline {
namespace {

TEST(RenderQuality, TheShippedFileSetsLevelsThatDrawLessFromHighToLow) {
  const RenderQuality table = RenderQuality::Load(std::filesystem::path(STUNTLINE_ASSET_DIR) / "render" / "quality.json");
  const QualityLevel& low = table.Level(Quality::Low);
  const QualityLevel& medium = table.Level(Quality::Medium);
  const QualityLevel& high = table.Level(Quality::High);
  // The one strict comparison: a failed load makes all levels alike, which would satisfy every "or
  // equal" check below.
  EXPECT_LT(low.renderScale, 1.0f) << "the file was read";
  EXPECT_LE(low.renderScale, medium.renderScale);
  EXPECT_LE(medium.samples, high.samples);
  EXPECT_LE(low.shadowTaps, high.shadowTaps);
  EXPECT_GE(low.coarsePixels, medium.coarsePixels) << "round parts lose facets sooner at lower levels";
  EXPECT_GE(medium.coarsePixels, high.coarsePixels);
  for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
    EXPECT_TRUE(table.Level(q).shadows) << RenderQuality::Name(q) << ": the bike keeps its shadow on every level";
    // Name and Parse must undo each other for each level; the lookups below show that the match is
    // case-sensitive and that an empty name gives no level.
    EXPECT_EQ(RenderQuality::Parse(RenderQuality::Name(q)), q);
  }
  EXPECT_FALSE(RenderQuality::Parse("High"));
  EXPECT_FALSE(RenderQuality::Parse(""));
}

TEST(RenderQuality, ABadFileGivesEveryLevelTheFullLook) {
  const auto file = std::filesystem::temp_directory_path() / ("stuntline_quality_" + std::to_string(::getpid()) + ".json");
  const QualityLevel full;
  // One fault anywhere discards the whole table. In the first text the low level's 0.5 is valid by
  // itself, but it must not survive when the other two levels are missing.
  for (const char* text : {R"({"version": 1, "levels": {"low": {"renderScale": 0.5}}})",  // medium and high missing
                           R"({"version": 1, "levels": {"low": {"renderScale": 3}, "medium": {}, "high": {}}})",
                           R"({"version": 1, "levels": {"low": {"fog": "yes"}, "medium": {}, "high": {}}})",
                           R"({"version": 1, "levels": {"low": {}, "medium": {"coarsePixels": -1}, "high": {}}})",
                           R"({"version": 2, "levels": {"low": {}, "medium": {}, "high": {}}})", "{not json"}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it, and each pass replaces the previous text.
    std::ofstream(file) << text;
    const RenderQuality table = RenderQuality::Load(file);
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
      EXPECT_EQ(table.Level(q).renderScale, full.renderScale) << text;
      EXPECT_EQ(table.Level(q).fog, full.fog) << text;
    }
  }
  std::filesystem::remove(file);
  EXPECT_EQ(RenderQuality::Load(file).Level(Quality::Low).samples, full.samples) << "a missing file";
}

TEST(QualityTrial, StepsDownUntilTheMedianFrameFitsTheBudget) {
  // Two warm-up frames and five timed ones make seven frames spent on a level before the trial
  // decides.
  const QualityTrialSettings settings{.budgetMs = 10, .warmupFrames = 2, .timedFrames = 5};
  struct Case {
    const char* device;
    double highMs, mediumMs, lowMs;
    Quality kept;
  };
  // With a budget of 10 ms, "middling" fails at high with 14 and stays at medium with 9. A median
  // of exactly 10 still fits.
  const Case cases[] = {
      {"fast", 6, 4, 2, Quality::High},
      {"middling", 14, 9, 5, Quality::Medium},
      {"slow", 30, 20, 12, Quality::Low},  // nothing fits: the lowest level
      {"just at the budget", 10, 8, 4, Quality::High},
  };
  for (const Case& c : cases) {
    QualityTrial trial(Quality::High, settings);
    int frames = 0;
    // Three levels of seven frames need at most 21, so the limit of 100 only ends the loop if the
    // trial never settles.
    while (!trial.settled() && frames < 100) {
      const Quality q = trial.quality();
      const double ms = q == Quality::High ? c.highMs : q == Quality::Medium ? c.mediumMs : c.lowMs;
      // The frames after each switch are slow (shaders, buffers), and so is one timed frame in five.
      const bool warming = frames % 7 < 2;
      // Any five frames in a row hold exactly one with a remainder of 4, so each timed set has one
      // outlier. The median ignores it, whereas a mean would not: for "fast", four frames of 6 ms
      // and one of 60 average 16.8 ms, over the budget.
      trial.Add(warming || frames % 5 == 4 ? ms * 10 : ms);
      ++frames;
    }
    ASSERT_TRUE(trial.settled()) << c.device;
    EXPECT_EQ(trial.quality(), c.kept) << c.device;
    // A very slow frame after settling must change nothing, so later hitches cannot lower the
    // level.
    EXPECT_EQ(trial.Add(1000), c.kept) << c.device << ": a kept level stays";
  }
}

}  // namespace
}  // namespace stuntline
