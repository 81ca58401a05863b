// Every course's finishing run, kept as an input timeline under
// assets/courses/proofs/<course>.timeline, ridden by the real game from the
// course's start: it must reach the finish, which writes the course's result
// keys, pays by the stars it scored and, four seconds on, shows the completion
// panel (the congratulations on the last course). Each ends in the state stored beside the suite's
// data (proofs/<course>.json), to the bit, on the desktop and on the page alike; a change meant to
// alter the rides stores them anew with
//   STUNTLINE_UPDATE_GOLDEN=1 build/tests/content/content_tests --gtest_filter='*CourseProof*'
// (the finishing checks still run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "StoredResult.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;
using stuntline::test::StoredResult;

std::filesystem::path StoredEnd(const std::string& course) {
  return std::filesystem::path(STUNTLINE_TEST_DATA) / "proofs" / (course + ".json");
}

int Pref(const json& report, const std::string& key) {
  const json& prefs = report["prefs"];
  return prefs.contains(key) ? prefs[key]["value"].get<int>() : 0;
}

bool Shown(const GameResult& r, const std::string& path) {
  const json* o = r.Object(path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

// The courses that have a kept run, by number; read once when the tests are listed, so that each
// course is a test case of its own and the cases run side by side.
std::vector<std::string> KeptRuns() {
  namespace fs = std::filesystem;
  std::vector<std::string> courses;
  const fs::path dir = fs::path(STUNTLINE_ASSET_DIR) / "courses" / "proofs";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".timeline") courses.push_back(entry.path().stem().string());
  std::sort(courses.begin(), courses.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return courses;
}

// The numbered courses' kept runs; the tutorial's, 0, ends otherwise and has a test of its own.
std::vector<std::string> KeptCourseRuns() {
  std::vector<std::string> courses = KeptRuns();
  std::erase(courses, "0");
  return courses;
}

TEST(CourseProofs, TheTutorialAndTheFirstCourseHaveAKeptRun) {
  const std::vector<std::string> courses = KeptRuns();
  for (const char* kept : {"0", "1"}) EXPECT_NE(std::find(courses.begin(), courses.end(), kept), courses.end()) << kept;
  for (const std::string& n : courses) {
    const int number = std::atoi(n.c_str());
    EXPECT_TRUE(number >= 0 && number <= 20 && std::to_string(number) == n) << n << ".timeline names no course";
  }
}

// The tutorial ridden with each prompt answered by its button ends at its finish: the tutorial-end
// panel at once, "Tutorial" 1, nothing paid, no course keys written, the timer left running.
TEST(CourseProofs, TheTutorialsKeptRunEndsTheTutorial) {
  const std::filesystem::path proof = std::filesystem::path(STUNTLINE_ASSET_DIR) / "courses" / "proofs" / "0.timeline";
  GameRun game;
  const GameResult r = game.Run({"--level", "0", "--input", proof.string(), "--prefs", game.PrefsFile().string(),
                                 "--report", game.ReportFile().string(), "--dump", game.DumpFile().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object()) << r.output;
  EXPECT_FALSE(r.report["statics"]["BikeController"]["crash"].get<bool>()) << "the kept run ends in one piece";
  EXPECT_EQ(Pref(r.report, "lvl_complete"), 1);
  EXPECT_EQ(Pref(r.report, "Tutorial"), 1);
  EXPECT_TRUE(Shown(r, "Canvas/TutorialPanel")) << "the timeline ends too early";
  EXPECT_FALSE(Shown(r, "Canvas/CompletePanel"));
  EXPECT_EQ(Pref(r.report, "Coin"), 0);
  EXPECT_EQ(r.report["statics"]["GlobalVariable"]["TotalStar"], 0);
  for (const auto& [key, value] : r.report["prefs"].items())
    EXPECT_EQ(key.find("Level"), std::string::npos) << key << " written by the tutorial";
  EXPECT_TRUE(r.report["statics"]["TimeCounter"]["TimerBool"].get<bool>());
  for (const char* prompt : {"AccePanel", "BrackPanel", "LeftRightPanel", "JumpPanel"})
    EXPECT_FALSE(Shown(r, std::string("Canvas/") + prompt)) << prompt << " left open";
  EXPECT_EQ(r.report["timeScale"], 1.0) << "no prompt holds the game";
  EXPECT_EQ(StoredResult::Check(StoredResult::Of(r), StoredEnd("0")), "");
}

class CourseProof : public ::testing::TestWithParam<std::string> {};

// Each kept run takes every star inside its course's target time: the finish star, the all-stars
// star and the time star, and 2000 coins.
TEST_P(CourseProof, FinishesItsCourseWithAllThreeStarsInTime) {
  const std::string n = GetParam();
  const std::filesystem::path proof = std::filesystem::path(STUNTLINE_ASSET_DIR) / "courses" / "proofs" / (n + ".timeline");
  GameRun game;
  const GameResult r = game.Run({"--level", n, "--input", proof.string(), "--prefs", game.PrefsFile().string(),
                                 "--report", game.ReportFile().string(), "--dump", game.DumpFile().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object()) << r.output;
  EXPECT_EQ(Pref(r.report, "LevelPass" + n), 1);
  EXPECT_EQ(Pref(r.report, "Level" + n + "Coinpik"), 1) << "all three star pickups";
  EXPECT_EQ(Pref(r.report, "Level" + n + "TimePass"), 1) << "inside the target time";
  EXPECT_EQ(Pref(r.report, "Completed_Level_" + n), 1);
  EXPECT_EQ(Pref(r.report, "lvl_complete"), 1);
  EXPECT_FALSE(r.report["statics"]["BikeController"]["crash"].get<bool>()) << "the kept run ends in one piece";
  EXPECT_FALSE(r.report["statics"]["TimeCounter"]["TimerBool"].get<bool>()) << "the finish stops the timer";
  // Nothing but the finish pays in a run: 2000 coins for all three stars.
  EXPECT_EQ(Pref(r.report, "Coin"), 2000);
  EXPECT_EQ(r.report["statics"]["GlobalVariable"]["TotalStar"], 3);
  EXPECT_TRUE(Shown(r, n == "20" ? "Canvas/CongoPanel" : "Canvas/CompletePanel")) << "the timeline ends too early";
  const json* row = r.Object("Canvas/CompletePanel/Box/LevelStar/Text");
  ASSERT_NE(row, nullptr);
  std::string text = "<no label>";
  for (const json& c : (*row)["components"])
    if (c["type"] == "Text") text = c["text"];
  EXPECT_EQ(text, "Pick 3/3 Star");
  EXPECT_EQ(StoredResult::Check(StoredResult::Of(r), StoredEnd(n)), "");
}

INSTANTIATE_TEST_SUITE_P(Kept, CourseProof, ::testing::ValuesIn(KeptCourseRuns()),
                         [](const ::testing::TestParamInfo<std::string>& course) { return "Course" + course.param; });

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
