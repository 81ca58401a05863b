// A course scene's set-up: the course root shown for the selected course, the
// controls for the tutorial and for tilt mode, the labels, and the timer.
#include <cmath>

#include "LevelTestKit.h"
#include "level/GameManager.h"
#include "level/LevelStart.h"
#include "level/TimeCounter.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// Builds a whole course scene in code. Each test sets the globals or preferences it needs first,
// then makes the manager and reads the scene back.
class CourseSetUp : public LevelFixture {
 protected:
  // A manager over 11 course roots, its five buttons, timer label and course labels; made live last.
  GameManager& MakeManager(int selected) {
    GlobalVariable::SelectedLevel = selected;
    // The holder stays dormant while its fields are filled in, so the manager's set-up does not
    // run with empty references.
    Object& holder = engine->CreateDormant("GameManager", nullptr);
    auto* gm = holder.AddComponent<GameManager>();
    for (int e = 0; e < 11; ++e) gm->Levels.push_back(Ref<Object>(&Make("Course" + std::to_string(e))));
    gm->JumpButton = Ref<Button>(&MakeButton("Jump"));
    gm->LeftButton = Ref<Button>(&MakeButton("LeanBack"));
    gm->RightButton = Ref<Button>(&MakeButton("LeanForward"));
    gm->AcceButton = Ref<Button>(&MakeButton("Accelerate"));
    gm->BrackButton = Ref<Button>(&MakeButton("Brake"));
    gm->TimeText = Ref<Object>(&Make("Timer"));
    // Three labels, so that the tests can tell entry 0, which keeps its own text, from a later one
    // that gets the level number.
    for (int l = 0; l < 3; ++l) gm->LevelText.push_back(Ref<Text>(&MakeText("LevelLabel")));
    gm->LevelText[0]->SetText("Course");
    // The set-up that picks the course root runs here, without waiting for a frame: one test reads
    // the roots straight after this call.
    engine->Announce(holder);
    return *gm;
  }
  // Returns the indexes of the roots whose own active flag is set, in ascending order.
  static std::vector<int> Shown(const GameManager& gm) {
    std::vector<int> shown;
    for (std::size_t e = 0; e < gm.Levels.size(); ++e)
      if (gm.Levels[e]->activeSelf()) shown.push_back(static_cast<int>(e));
    return shown;
  }
};

TEST_F(CourseSetUp, TheSelectedCourseShowsItsRootAndHidesTheOthers) {
  const struct {
    int course;
    std::vector<int> shown;
  } cases[] = {{0, {0}}, {1, {1}}, {10, {10}}, {11, {1}}, {15, {5}}, {20, {10}}, {21, {}}, {-1, {}}};
  // Courses 0 to 10 use the root of the same number, and 11 to 20 reuse roots 1 to 10, so 15 shows
  // root 5. Outside that range no root is shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.course);
    // Set to 1 first so that the clearing can be seen. The -1 default in the check below would
    // reveal a key that was removed instead of set to 0.
    prefs->SetInt(PrefKeys::kLvlComplete, 1);
    GameManager& gm = MakeManager(c.course);
    EXPECT_EQ(Shown(gm), c.shown);
    EXPECT_EQ(prefs->GetInt(PrefKeys::kLvlComplete, -1), 0) << "the finish flag is cleared";
    engine->Destroy(gm.object());
    // Lets the destruction finish before the next manager is made.
    Frames(1);
  }
}

TEST_F(CourseSetUp, TheControlsFollowTheTutorialAndTheControlMode) {
  const struct {
    const char* name;
    int course;
    const char* controlBy;
    bool jump, leanBack, leanForward, accelerate, brake, timer, accelerateClicks;
  } cases[] = {
      {"a course with buttons", 3, "BUTTON", true, true, true, true, true, true, true},
      {"a course in tilt mode", 3, "TILT", true, false, false, true, true, true, true},
      {"the tutorial", 0, "BUTTON", false, false, false, true, false, false, false},
  };
  // Tilt mode hides just the two lean buttons, as tilting replaces them. The tutorial shows the
  // accelerate button alone, and even that does not take clicks yet.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->SetString(PrefKeys::kControlBy, c.controlBy);
    GameManager& gm = MakeManager(c.course);
    Frames(1);
    EXPECT_EQ(GameManager::insatnce.Get(), &gm);
    EXPECT_EQ(gm.JumpButton->object().activeSelf(), c.jump);
    EXPECT_EQ(gm.LeftButton->object().activeSelf(), c.leanBack);
    EXPECT_EQ(gm.RightButton->object().activeSelf(), c.leanForward);
    EXPECT_EQ(gm.AcceButton->object().activeSelf(), c.accelerate);
    EXPECT_EQ(gm.BrackButton->object().activeSelf(), c.brake);
    EXPECT_EQ(gm.TimeText->activeSelf(), c.timer);
    EXPECT_EQ(gm.AcceButton->interactable, c.accelerateClicks);
    EXPECT_EQ(gm.LevelText[0]->GetText(), "Course") << "entry 0 keeps the scene's text";
    EXPECT_EQ(gm.LevelText[2]->GetText(), "Level " + std::to_string(c.course));
    engine->Destroy(gm.object());
    Frames(1);
    EXPECT_EQ(GameManager::insatnce.Get(), nullptr) << "the singleton never points at a destroyed manager";
  }
}

TEST_F(CourseSetUp, TheStartingPanelShowsTheCourseTargets) {
  // The panel takes its numbers from these globals, so they are set before the frame in which it
  // starts.
  GlobalVariable::LevelPassTime = 170;
  GlobalVariable::LevelPassCoin = 3;
  auto* start = Make("StartPanel").AddComponent<LevelStart>();
  start->TimeText = Ref<Text>(&MakeText("Time"));
  start->StarText = Ref<Text>(&MakeText("Stars"));
  Frames(1);
  EXPECT_EQ(start->TimeText->GetText(), "Time: 170 Seconds");
  EXPECT_EQ(start->StarText->GetText(), "Collect 3 Star");
}

TEST(TimerFormat, MinutesAndSecondsRoundedHalfToEven) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0, "00:00"},     {0.5f, "00:00"},    {1.5f, "00:02"},   {2.5f, "00:02"},
               {59.4f, "00:59"}, {59.5f, "01:00"},   {754.2f, "12:34"}, {6000, "100:00"}};
  // Rounding comes before the split into minutes, so 59.5 becomes 60 and reads 01:00, not 00:60.
  // Halves go to the even second: 0.5 gives 0, while 1.5 and 2.5 both give 2. Minutes do not wrap
  // into hours, so 6000 reads 100:00.
  for (const auto& c : cases) EXPECT_EQ(TimeCounter::Format(c.seconds), c.text) << c.seconds;
}

TEST_F(CourseSetUp, TheTimerCountsScaledTimeWhileRunningAndHoldsItsLabelWhenStopped) {
  Text& label = MakeText("Timer");
  label.object().AddComponent<TimeCounter>();
  Frames(1);
  EXPECT_EQ(label.GetText(), "00:00");
  // The switch is static, so it is set without going through the component.
  TimeCounter::TimerBool = true;
  Frames(60 * 75);  // 75 s
  EXPECT_NEAR(TimeCounter::i, 75.0f, 0.05f);
  EXPECT_EQ(label.GetText(), "01:15");
  TimeCounter::TimerBool = false;
  // Ten seconds of frames pass with the timer off and must add nothing.
  Frames(600);
  EXPECT_NEAR(TimeCounter::i, 75.0f, 0.05f);
  EXPECT_EQ(label.GetText(), "01:15") << "a stopped timer keeps its last time";
  TimeCounter::TimerBool = true;
  engine->time().timeScale = 0.5f;
  // 120 frames at half speed add one second, taking 75 to 76.
  Frames(120);  // 2 s of real time at half speed
  EXPECT_NEAR(TimeCounter::i, 76.0f, 0.05f);
}

}  // namespace
}  // namespace stuntline::test
