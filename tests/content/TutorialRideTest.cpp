// The tutorial as a new player meets it, ridden by the real game from the
// home menu: the course list's button offers it, its start loads the tutorial
// course, each prompt is answered with its button, and the end panel's way on
// leads to the course list. A tilt player rides it with buttons and has tilt
// back at its finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameRun.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;

bool Shown(const GameResult& r, const std::string& path) {
  const json* o = r.Object(path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

TEST(TutorialRide, FromTheHomeMenuThroughTheTutorialToTheCourseList) {
  const auto timeline = std::filesystem::path(STUNTLINE_TEST_DATA) / "tutorial" / "FromHome.timeline";
  GameRun game;
  const GameResult r = game.Run({"--scene", "Home", "--input", timeline.string(), "--set", "CONTROL=TILT", "--set",
                                 "CONTROLBY=TILT", "--prefs", game.PrefsFile().string(), "--report",
                                 game.ReportFile().string(), "--dump", game.DumpFile().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object()) << r.output;
  const json& prefs = r.report["prefs"];
  ASSERT_TRUE(prefs.contains("lvl_complete") && prefs["lvl_complete"]["value"] == 1) << "the finish was not reached";
  EXPECT_EQ(prefs["Tutorial"]["value"], 1);
  EXPECT_EQ(prefs["CONTROLBY"]["value"], "TILT") << "tilt comes back with the tutorial finished";
  EXPECT_EQ(prefs["tutorial.steps"]["value"], 2) << "the finish completes the tracked tutorial";
  EXPECT_EQ(r.report["statics"]["GlobalVariable"]["Coin"], 0) << "the tutorial pays nothing";
  EXPECT_EQ(r.report["scene"], "Home");
  EXPECT_TRUE(Shown(r, "HomeCanvas/LevelPanel")) << "the way on ends at the course list";
  EXPECT_FALSE(Shown(r, "HomeCanvas/TutorialPanel"));
}

}  // namespace
