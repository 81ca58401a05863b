// A new player's first start as the real game runs it, from the first start-up
// screen with nothing saved: the home menu, the tutorial its course list offers,
// the way back to the list and course 1 ridden to its finish, with what the
// finish pays and shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameRun.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;

TEST(NewPlayer, FromTheFirstScreenThroughTheTutorialToAFinishedCourseOne) {
  const auto timeline = std::filesystem::path(STUNTLINE_TEST_DATA) / "newplayer" / "FirstStart.timeline";
  GameRun game;
  const GameResult r = game.Run({"--input", timeline.string(), "--prefs", game.PrefsFile().string(), "--report",
                                 game.ReportFile().string(), "--dump", game.DumpFile().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object() && r.dump.is_object()) << r.output;
  const json& prefs = r.report["prefs"];
  EXPECT_EQ(prefs["Tutorial"]["value"], 1) << "the tutorial was not finished on the way";
  EXPECT_EQ(r.report["scene"], "Levels");
  EXPECT_EQ(r.report["statics"]["GlobalVariable"]["SelectedLevel"], 1);
  ASSERT_TRUE(prefs.contains("LevelPass1")) << "course 1 was not finished";

  // All three stars inside the target time: 2000 coins, the course's star and two more.
  EXPECT_EQ(prefs["Coin"]["value"], 2000);
  EXPECT_EQ(r.report["statics"]["GlobalVariable"]["Coin"], 2000);
  EXPECT_EQ(r.report["statics"]["GlobalVariable"]["TotalStar"], 3);
  EXPECT_EQ(prefs["Level1Coinpik"]["value"], 1);
  EXPECT_EQ(prefs["Level1TimePass"]["value"], 1);

  ASSERT_TRUE(r.Shown("Canvas/CompletePanel")) << "no finish panel";
  EXPECT_EQ(r.LabelAt("Canvas/CompletePanel/Box/Level"), "Level 1");
  EXPECT_EQ(r.LabelAt("Canvas/CompletePanel/Box/LevelStar/Text"), "Pick 3/3 Star");
  EXPECT_TRUE(r.Shown("Canvas/CompletePanel/Box/LevelStar/TickBox/Tick"));
  EXPECT_TRUE(r.Shown("Canvas/CompletePanel/Box/LevelTime/TickBox/Tick"));
  EXPECT_TRUE(r.Shown("Canvas/CompletePanel/Box/Next"));
  EXPECT_FALSE(r.Shown("Canvas/TutorialPanel")) << "the tutorial's end panel came along into course 1";
}

}  // namespace
