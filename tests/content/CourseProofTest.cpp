// Every course's finishing run, kept as an input timeline under
// assets/courses/proofs/<course>.timeline, ridden by the real game from the
// course's start: it must reach the finish, which writes the course's result
// keys, pays by the stars it scored and, four seconds on, shows the completion
// panel (the congratulations on the last course).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;

int Pref(const json& report, const std::string& key) {
  const json& prefs = report["prefs"];
  return prefs.contains(key) ? prefs[key]["value"].get<int>() : 0;
}

bool Shown(const GameResult& r, const std::string& path) {
  const json* o = r.Object(path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

TEST(CourseProofs, EachKeptRunFinishesItsCourseAndIsPaidForItsStars) {
  namespace fs = std::filesystem;
  std::vector<fs::path> proofs;
  for (const auto& entry : fs::directory_iterator(fs::path(STUNTLINE_ASSET_DIR) / "courses" / "proofs"))
    if (entry.path().extension() == ".timeline") proofs.push_back(entry.path());
  ASSERT_FALSE(proofs.empty());
  ASSERT_TRUE(fs::exists(fs::path(STUNTLINE_ASSET_DIR) / "courses" / "proofs" / "1.timeline"));

  for (const fs::path& proof : proofs) {
    const std::string n = proof.stem().string();
    SCOPED_TRACE("course " + n);
    GameRun game;
    const GameResult r = game.Run({"--level", n, "--input", proof.string(), "--prefs", game.PrefsFile().string(),
                                   "--report", game.ReportFile().string(), "--dump", game.DumpFile().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_EQ(Pref(r.report, "LevelPass" + n), 1);
    EXPECT_EQ(Pref(r.report, "Completed_Level_" + n), 1);
    EXPECT_EQ(Pref(r.report, "lvl_complete"), 1);
    EXPECT_FALSE(r.report["statics"]["BikeController"]["crash"].get<bool>()) << "the kept run ends in one piece";
    EXPECT_FALSE(r.report["statics"]["TimeCounter"]["TimerBool"].get<bool>()) << "the finish stops the timer";
    // 500 coins for the finish alone, 1000 with one more star, 2000 with both; nothing else pays in a run.
    const int extra = Pref(r.report, "Level" + n + "Coinpik") + Pref(r.report, "Level" + n + "TimePass");
    EXPECT_EQ(Pref(r.report, "Coin"), extra == 0 ? 500 : extra == 1 ? 1000 : 2000);
    EXPECT_EQ(r.report["statics"]["GlobalVariable"]["TotalStar"], 1 + extra);
    EXPECT_TRUE(Shown(r, n == "20" ? "Canvas/CongoPanel" : "Canvas/CompletePanel")) << "the timeline ends too early";
    if (n == "1") {
      // The first course is built so that a clean ride takes every star in the target time.
      EXPECT_EQ(extra, 2);
      const json* row = r.Object("Canvas/CompletePanel/Box/LevelStar/Text");
      ASSERT_NE(row, nullptr);
      std::string text = "<no label>";
      for (const json& c : (*row)["components"])
        if (c["type"] == "Text") text = c["text"];
      EXPECT_EQ(text, "Pick 3/3 Star");
    }
  }
}

// The HUD's buttons answer real taps on course 1 (where they sit on screen, not only their bindings).
TEST(CourseTaps, ThePauseButtonPausesAndResumeRidesOn) {
  const std::string start = "0.3 click Canvas/StartingPanel/Box/Go\n0.5 key Up down\n2.0 click Canvas/Controls/PauseButton\n";
  const struct {
    const char* what;
    std::string more;
    double timeScale;
    bool paused;
  } cases[] = {
      {"paused", "", 0.0, true},
      {"resumed", "2.5 click Canvas/Controls/PlayPanel/Box/Resume\n", 1.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun game;
    const GameResult r = game.Run({"--level", "1", "--frames", "180", "--input",
                                   game.Write("taps.timeline", start + c.more).string(), "--prefs",
                                   game.PrefsFile().string(), "--report", game.ReportFile().string(), "--dump",
                                   game.DumpFile().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_FALSE(Shown(r, "Canvas/StartingPanel")) << "GO closed the starting panel";
    EXPECT_EQ(r.report["timeScale"], c.timeScale);
    EXPECT_EQ(Shown(r, "Canvas/Controls/PlayPanel"), c.paused);
    EXPECT_EQ(r.report["statics"]["TimeCounter"]["TimerBool"], !c.paused);
    EXPECT_GT(r.X(), 5.0) << "the throttle rode the bike off before the pause";
  }
}

}  // namespace
