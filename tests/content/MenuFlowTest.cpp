// From app start to the home menu and into a course, as the real game runs it:
// the start-up screens' waits, the persistent objects that every route ends
// with exactly once, and a course chosen from the home menu's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;

// These are component type names, compared with the "type" values in the dump.
const char* const kPersistent[] = {"GlobalVariable", "MessagePanel", "ReadJson", "GoogleAds"};

// How many dumped objects, in the scene and among the persistent ones, carry a component of this type.
int CountCarrying(const json& dump, const std::string& type, bool persistentOnly = false) {
  int n = 0;
  // The dump keeps scene objects and persistent ones in two separate lists. The name is turned
  // into a std::string below because comparing two char pointers would compare addresses.
  for (const char* list : {"objects", "persistent"}) {
    if (persistentOnly && std::string(list) == "objects") continue;
    // A list or a components array that is absent counts as empty instead of throwing. The count
    // is of components, so an object carrying the type twice adds two.
    for (const json& o : dump.value(list, json::array()))
      for (const json& c : o.value("components", json::array()))
        if (c.value("type", "") == type) ++n;
  }
  return n;
}

// Plays whole runs of the game and judges them by the report and dump they leave. Run gives every
// one the same frame step of 0.05 s, so a test's frame count converts directly to time: 20 frames
// are one second.
class MenuFlow : public ::testing::Test {
 protected:
  GameResult Run(std::vector<std::string> args, const std::string& timeline = "") {
    // The test's own arguments come first and the shared ones are added to this function's copy,
    // so a caller's list can be used again.
    args.insert(args.end(), {"--frame-dt", "0.05", "--prefs", game.PrefsFile().string(), "--report",
                             game.ReportFile().string(), "--dump", game.DumpFile().string()});
    if (!timeline.empty()) args.insert(args.end(), {"--input", game.Write("input.txt", timeline).string()});
    GameResult r = game.Run(args);
    // Not fatal, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A failed run is recorded and its result still goes back to the test.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.report.is_object() && r.dump.is_object()) << r.output;
    return r;
  }
  GameRun game;
};

// Each player is cut at three moments. The first screen must still be up at 4.9 s, the second at
// 14.9 s, and home must have come by 15.2 s, which pins the last change to a window of 0.3 s.
TEST_F(MenuFlow, TheHomeMenuComesFifteenSecondsAfterStartWhateverThePlayerDoes) {
  // An app pause stops the game's clock, so its length is added to the waits.
  const struct {
    const char* what;
    const char* timeline;
    double paused;
  } players[] = {
      {"waits", "", 0},
      {"taps and presses keys", "1 click Canvas/Title\n1.5 back\n2 key Return down\n2.1 key Return up\n"
                                "6 click Canvas/Tip\n6.5 back\n7 key Space down\n7.2 key Space up\n9 tilt 0.4 0\n"
                                "12 back\n", 0},
      {"pauses the app a moment", "3 pause\n3.5 resume\n", 0.5},
  };
  for (const auto& p : players) {
    SCOPED_TRACE(p.what);
    // Moves a cut by the time spent paused. For the player who pauses from 3 to 3.5 s, the cuts at
    // 4.9, 14.9 and 15.2 become 5.4, 15.4 and 15.7.
    const auto at = [&](double s) { return std::to_string(s + p.paused); };
    // Every cut is a new run from the start with the same timeline, so events after the cut are
    // simply not reached: the back press at 12 s plays no part in the first run.
    EXPECT_EQ(Run({"--seconds", at(4.9)}, p.timeline).report["scene"], "Temp");
    EXPECT_EQ(Run({"--seconds", at(14.9)}, p.timeline).report["scene"], "Load_Home_Scene");
    EXPECT_EQ(Run({"--seconds", at(15.2)}, p.timeline).report["scene"], "Home");
  }
}

TEST_F(MenuFlow, EveryRouteEndsWithOneOfEachPersistentObject) {
  // The start of a timeline that each route completes with a course name. The clicks at 15.5 and
  // 16 s have to come after home is up, and the routes using it end at 17 s, which leaves a second
  // for the course to load.
  const std::string list = "15.5 click HomeCanvas/HomePanel/Play\n16 click HomeCanvas/LevelPanel/LevelMain/";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string timeline;
    const char* scene;
    int readers;  // a further reader is not persistent and lives on with the scene that brought it
  } routes[] = {
      // The home scene holds a reader of its own for its more-games list.
      {"start-up screens, home", {"--seconds", "15.2"}, "", "Home", 2},
      // A player who has ridden the tutorial: the course list's button opens the list.
      {"start-up screens, home, course 1", {"--seconds", "17", "--set", "Tutorial=1"}, list + "Course1/Button\n",
       "Levels", 1},
      {"start-up screens, home, course 12", {"--seconds", "17", "--set", "Tutorial=1"}, list + "Course12/Button\n",
       "Levels1", 1},
      {"home started directly", {"--scene", "Home", "--frames", "10"}, "", "Home", 2},
      {"course 1 started directly", {"--level", "1", "--frames", "10"}, "", "Levels", 1},
      {"course 12 started directly", {"--level", "12", "--frames", "10"}, "", "Levels1", 1},
      {"course 1, its pause panel's home, course 12", {"--level", "1", "--seconds", "3", "--set", "Tutorial=1"},
       "0.3 click Canvas/Controls/PauseButton\n0.6 click Canvas/Controls/PlayPanel/Box/Home\n"
       "1.5 click HomeCanvas/HomePanel/Play\n2 click HomeCanvas/LevelPanel/LevelMain/Course12/Button\n",
       "Levels1", 1},
      {"the first screen again", {"--scene", "Temp", "--frames", "10"}, "", "Temp", 2},
      {"a scene with its own GlobalVariable", {"--scene", "TestTrack", "--frames", "10"}, "", "TestTrack", 1},
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.what);
    const GameResult r = Run(route.args, route.timeline);
    EXPECT_EQ(r.report["scene"], route.scene);
    for (const char* type : kPersistent) {
      // The first count covers the whole dump and the second only the persistent list. A readers
      // value of 2 thus means one persistent ReadJson and one in the scene, while a duplicate of
      // any other type fails the first check.
      EXPECT_EQ(CountCarrying(r.dump, type), std::string(type) == "ReadJson" ? route.readers : 1) << type;
      EXPECT_EQ(CountCarrying(r.dump, type, true), 1) << type << " must be persistent";
    }
    const json& statics = r.report["statics"];
    // An instance is reported by its object's path, so a bare name also shows that the object has
    // no parent.
    EXPECT_EQ(statics["MessagePanel"]["Instance"], "MessagePanel");
    EXPECT_EQ(statics["GoogleAds"]["Instance"], "GoogleAds");
    EXPECT_EQ(statics["ReadJson"]["Instance"], "ReadJson");
    EXPECT_TRUE(r.report["messages"].is_array());
  }
}

TEST_F(MenuFlow, TheReportShowsTheGameClassesStaticsUnderTheirOwnNames) {
  const GameResult r = Run({"--scene", "TestTrack", "--frames", "10"});
  const json& statics = r.report["statics"];
  const struct {
    const char* cls;
    const char* field;
    char kind;  // b bool, i integer, n any number
  } fields[] = {
      {"GlobalVariable", "SelectedLevel", 'i'},
      {"GlobalVariable", "LevelPassCoin", 'i'},
      {"BikeRiderAnim", "BackFlip", 'b'},
      {"BikeRiderAnim", "LeftFlip", 'b'},
      {"SmoothFollow", "height", 'n'},
      {"BikeController", "crash", 'b'},
      {"BikeController", "crashed", 'b'},
      {"BikeController", "isControllable", 'b'},
      {"BikeController", "gameOverBool", 'b'},
      {"TimeCounter", "TimerBool", 'b'},
      {"TimeCounter", "i", 'n'},
      {"UIManager", "camPos", 'i'},
  };
  for (const auto& f : fields) {
    // Must be fatal: with a const json, operator[] on a missing key is undefined behaviour.
    ASSERT_TRUE(statics.contains(f.cls) && statics[f.cls].contains(f.field)) << f.cls << "." << f.field;
    // Only the type is judged, not the value. Kind 'i' refuses a number with a fraction part,
    // while 'n' takes integers and floating-point numbers alike.
    const json& v = statics[f.cls][f.field];
    EXPECT_TRUE(f.kind == 'b' ? v.is_boolean() : f.kind == 'i' ? v.is_number_integer() : v.is_number())
        << f.cls << "." << f.field << " = " << v;
  }
  // Singletons show their object's path.
  EXPECT_EQ(statics["BikeController"]["instance"], "Bike");
  // Checked first because get<std::string> throws on a null. The name is then searched for within
  // the path, so the camera may have parents.
  ASSERT_TRUE(statics["SmoothFollow"]["Instent"].is_string());
  EXPECT_NE(statics["SmoothFollow"]["Instent"].get<std::string>().find("Main Camera"), std::string::npos);
  // This run never opens the home menu, so its singleton must be reported as null.
  EXPECT_TRUE(statics["UIManager"]["Instance"].is_null());
}

TEST_F(MenuFlow, ACourseChosenFromTheListSetsUpItsRun) {
  const struct {
    std::vector<int> taps;  // entries tapped in one frame
    int course;
    int targetTime;
    const char* scene;
  } choices[] = {{{1}, 1, 65, "Levels"}, {{12}, 12, 350, "Levels1"},
                 {{3, 15}, 3, 130, "Levels"}};  // a double tap starts the first course only
  for (const auto& c : choices) {
    SCOPED_TRACE(c.course);
    std::string timeline = "0.2 click HomeCanvas/HomePanel/Play\n";
    // All taps carry the same time and so fall in one frame, in the order listed. For {3, 15}
    // course 3 must win, and the scene confirms it, since courses above 10 are in Levels1.
    for (int tap : c.taps) timeline += "0.5 click HomeCanvas/LevelPanel/LevelMain/Course" + std::to_string(tap) + "/Button\n";
    // SavePoint starts at 2 so that the 0 expected at the end proves the choice reset it. The 20
    // frames make one second, enough for the clicks at 0.2 and 0.5 s.
    const GameResult r = Run({"--scene", "Home", "--frames", "20", "--set", "SavePoint=2", "--set", "Tutorial=1"},
                             timeline);
    EXPECT_EQ(r.report["scene"], c.scene);
    const json& values = r.report["statics"]["GlobalVariable"];
    EXPECT_EQ(values["SelectedLevel"], c.course);
    EXPECT_EQ(values["LevelPassTime"], c.targetTime);
    EXPECT_EQ(values["LevelPassCoin"], 3);
    EXPECT_EQ(values["PlayerLife"], 3);
    EXPECT_EQ(r.report["prefs"]["SavePoint"]["value"], 0);
  }
}

TEST_F(MenuFlow, TheSettingsPanelSwitchesEachSettingAndTheBackKeyClosesItThenOpensTheRateUsPanel) {
  const std::string settings = "HomeCanvas/Panels/SettingsPanel/";
  const GameResult first = Run({"--scene", "Home", "--frames", "5"});
  const json* music = first.Object("Music");
  ASSERT_NE(music, nullptr);
  // Reads the first component in the dump, so the audio source has to stay first on the Music
  // object.
  EXPECT_EQ((*music)["components"][0]["playing"], true) << "a first start plays the music";

  // The 40 frames make two seconds, well past the last press at 1.2 s. The two back presses are
  // separate events with separate effects: the first closes the settings, the second opens the
  // rate-us panel.
  const GameResult r = Run({"--scene", "Home", "--frames", "40"},
                           "0.2 click HomeCanvas/HomePanel/Settings\n0.4 click " + settings + "Row0/MusicButton\n"
                           "0.5 click " + settings + "Row1/SoundButton\n0.6 click " + settings + "Row2/TiltButton\n"
                           "0.8 back\n1.2 back\n");
  const json& stored = r.report["prefs"];
  EXPECT_EQ(stored["Music"]["value"], 0);
  EXPECT_EQ(stored["Sound"]["value"], 0);
  // One click on the tilt option has to store the choice under both keys.
  EXPECT_EQ(stored["CONTROL"]["value"], "TILT");
  EXPECT_EQ(stored["CONTROLBY"]["value"], "TILT");
  ASSERT_NE(r.Object("Music"), nullptr);
  EXPECT_EQ((*r.Object("Music"))["components"][0]["playing"], false);
  ASSERT_NE(r.Object("HomeCanvas/Panels"), nullptr);
  // It is the Panels holder itself that must be off, not just the settings panel inside it.
  EXPECT_EQ((*r.Object("HomeCanvas/Panels"))["activeSelf"], false);
  ASSERT_NE(r.Object("HomeCanvas/RateUsPanel"), nullptr);
  EXPECT_EQ((*r.Object("HomeCanvas/RateUsPanel"))["activeSelf"], true);
}

// The numbers sit at the edges: 10 is the last course in Levels, 11 the first in Levels1, and 20
// the highest. Course 0 is accepted too and gets the scene and target time of course 1, yet
// SelectedLevel stays 0.
TEST_F(MenuFlow, LevelStartsACourseAsTheListWouldWithItsBike) {
  const struct {
    int course;
    const char* scene;
    int targetTime;
  } courses[] = {{0, "Levels", 65}, {1, "Levels", 65}, {10, "Levels", 350}, {11, "Levels1", 350},
                 {20, "Levels1", 350}};
  for (const auto& c : courses) {
    SCOPED_TRACE(c.course);
    // As with the list, a save point of 2 is planted so that the reset to 0 can be seen.
    const GameResult r = Run({"--level", std::to_string(c.course), "--frames", "10", "--set", "SavePoint=2"});
    EXPECT_EQ(r.report["scene"], c.scene);
    const json& values = r.report["statics"]["GlobalVariable"];
    EXPECT_EQ(values["SelectedLevel"], c.course);
    EXPECT_EQ(values["LevelPassTime"], c.targetTime);
    EXPECT_EQ(values["LevelPassCoin"], 3);
    EXPECT_EQ(values["PlayerLife"], 3);
    EXPECT_EQ(r.report["prefs"]["SavePoint"]["value"], 0);
    EXPECT_TRUE(r.report["statics"]["BikeController"]["instance"].is_string()) << "the course made no bike";
  }
}

TEST_F(MenuFlow, LevelTakesACourseNumberAndChoosesItsSceneItself) {
  // One case for each way to be refused: above the range, below it, not a number, and a valid
  // course combined with a scene of the caller's choosing.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--level", "21"},
                                              {"--level", "-1"}, {"--level", "three"},
                                              {"--level", "3", "--scene", "Home"}}) {
    // Calls the game directly, since the fixture's Run expects exit code 0 and a report, and these
    // runs must end with code 2 and a message naming the option.
    const GameResult r = game.Run(bad);
    EXPECT_EQ(r.exitCode, 2) << bad[1];
    EXPECT_NE(r.output.find("--level"), std::string::npos) << r.output;
  }
}

}  // namespace
