// How a run ends: the finish's score and pay, the in-level panels' actions and
// the back key, and the respawn at the last checkpoint.
#include <climits>
#include <nlohmann/json.hpp>

#include "LevelTestKit.h"
#include "bike/BikeController.h"
#include "bike/BikePos.h"
#include "bike/InputSystem.h"
#include "bike/SmoothFollow.h"
#include "level/CanvasManager.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelNavigation.h"
#include "level/PlayerLife.h"
#include "level/SavePoint.h"
#include "level/TimeCounter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/tutorial/TutorialTracker.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"
#include "services/GoogleAds.h"
#include "services/ServicesClasses.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// Builds the course HUD, the finish and, for Respawn, a whole small course in code, then ends or
// interrupts a run by calling the trigger and button methods directly. The finish and the canvas
// meet through shared panels and through statics: star count, timer, lives, selected course and
// the crash flags. One frame has to pass after building, since set-up clears the star count, so
// tests that care about that count set it afterwards. Pay, passes and achievement points are read
// back from the preferences.
class RunEnd : public LevelFixture {
 protected:
  // The base fixture has already reset the statics, so these values hold at the start of each
  // test: a full set of lives, three stars needed and the first checkpoint stored. Input runs
  // headless, so that only scripted actions reach it.
  RunEnd() {
    input = &engine->AddService<Input>(InputConfig{.headless = true, .openDevices = false});
    GlobalVariable::PlayerLife = 3;
    GlobalVariable::LevelPassCoin = 3;
    prefs->SetInt(PrefKeys::kSavePoint, 0);
  }
  // The course HUD: five controls next to the pause panel, and every panel hidden.
  CanvasManager& MakeCanvas() {
    Object& canvasObject = Make("Canvas");
    auto* canvas = canvasObject.AddComponent<CanvasManager>();
    Object& controls = Make("Controls", &canvasObject);
    // The controls are siblings of PlayPanel because they are found through that panel's parent,
    // which is how the finish test below checks that they were switched off.
    for (int c = 0; c < 5; ++c) Make("Control", &controls).AddComponent<Button>();
    // The panels start hidden, and the back key and continue act on which of them are showing, so
    // a panel left active here would change what those tests do.
    auto panel = [&](const char* name, Object& parent) {
      Object& p = Make(name, &parent);
      p.SetActive(false);
      return Ref<Object>(&p);
    };
    canvas->PlayPanel = panel("PlayPanel", controls);
    canvas->LoadingPanel = panel("Loading", canvasObject);
    canvas->GameOverPanel = panel("GameOver", canvasObject);
    canvas->CompletePanel = panel("Complete", canvasObject);
    canvas->TutorialPanel = panel("TutorialEnd", canvasObject);
    canvas->StartingPanel = panel("Starting", canvasObject);
    return *canvas;
  }
  // The finish with its completion panel rows and stars.
  LevelCompleteScript& MakeFinish(CanvasManager& canvas) {
    auto* finish = Make("Finish").AddComponent<LevelCompleteScript>();
    // The nesting matters: child 0 is the box with the tick inside it and child 1 is the label.
    // Ticked() and RowText() reach them by index.
    auto row = [&](const char* name) {
      Object& r = Make(name);
      Make("Tick", &Make("Box", &r));
      Make("Label", &r).AddComponent<Text>();
      return Ref<Object>(&r);
    };
    finish->LevelTime = row("TimeRow");
    finish->LevelStar = row("StarRow");
    finish->Star2 = Ref<Object>(&Make("Star2"));
    finish->Star2->AddComponent<UiImage>();
    finish->Star3 = Ref<Object>(&Make("Star3"));
    finish->Star3->AddComponent<UiImage>();
    finish->StarSprite = AssetRef<Sprite>{"star-full", nullptr};
    // The sprite has a path but no loaded image. Filled() compares paths, so no picture file is
    // needed to see that a star was filled.
    finish->StarSprite.path = "star-full";
    finish->CompletePanel = canvas.CompletePanel;
    finish->NextButton = Ref<Object>(&Make("Next"));
    finish->HomeButton = Ref<RectTransform>(Make("HomeButton").AddComponent<RectTransform>());
    finish->CongoPanel = Ref<Object>(&Make("Congratulations"));
    finish->CongoPanel->SetActive(false);
    finish->Fatakda = Ref<Object>(&Make("Fireworks"));
    finish->Fatakda->SetActive(false);
    finish->Camera = Ref<Object>(&Make("FinishCamera"));
    finish->Camera->SetActive(false);
    return *finish;
  }
  static bool Ticked(const Ref<Object>& row) { return row->GetChild(0)->GetChild(0)->activeSelf(); }
  static std::string RowText(const Ref<Object>& row) { return row->GetChild(1)->GetComponent<Text>()->GetText(); }
  static bool Filled(const Ref<Object>& star) { return star->GetComponent<UiImage>()->sprite.path == "star-full"; }
  // The action is only queued here, and the frame that follows delivers it to the canvas. It works
  // while paused too, since frames still run at a time scale of 0.
  void Back() {
    input->TakeScriptAction(ScriptAction{0, "back", {}, 1});
    Frames(1);
  }

  Input* input = nullptr;
};

TEST_F(RunEnd, TheFinishScoresTheRunByStarsAndTime) {
  // The first star is for finishing, with one more for enough pickups and one for the time. The
  // pay is 500, doubled for each goal met: 4 pickups in 151 s against 150 meet one goal, giving
  // 1000 coins and 2 stars. The limit itself counts as in time, the shown pickups stop at 3, and
  // the shown time is rounded, so 95.6 s reads 01:36.
  const struct {
    const char* name;
    int picked;
    float ridden;
    int coins, stars;
    bool coinpik, timePass;
    const char* starRow;
    const char* timeRow;
  } cases[] = {
      {"all stars in time", 3, 149.6f, 2000, 3, true, true, "Pick 3/3 Star", "Pass Time 02:30/02:30"},
      {"all stars on the stroke of the target", 3, 150, 2000, 3, true, true, "Pick 3/3 Star", "Pass Time 02:30/02:30"},
      {"more pickups than needed, too slow", 4, 151, 1000, 2, true, false, "Pick 3/3 Star", "Pass Time 02:31/02:30"},
      {"two stars in time", 2, 95.6f, 1000, 2, false, true, "Pick 2/3 Star", "Pass Time 01:36/02:30"},
      {"two stars, too slow", 2, 200, 500, 1, false, false, "Pick 2/3 Star", "Pass Time 03:20/02:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store and one course number, so passes kept from the case before would
    // hide a failure to write them.
    for (const char* key : {"Level5Coinpik", "Level5TimePass", "LevelPass5", "Completed_Level_5"}) prefs->SetInt(key, 0);
    GlobalVariable::SelectedLevel = 5;
    GlobalVariable::LevelPassTime = 150;
    GlobalVariable::Coin = 100;
    GlobalVariable::TotalStar = 10;
    CanvasManager& canvas = MakeCanvas();
    LevelCompleteScript& finish = MakeFinish(canvas);
    Frames(1);  // the panels' set-up starts the run's star count at 0
    // This is set after the frame above because set-up would wipe it, and before the touch because
    // the finish scores it at that moment.
    GlobalVariable::LevelpikCoin = c.picked;
    TimeCounter::i = c.ridden;
    TimeCounter::TimerBool = true;
    finish.OnTriggerEnter(Toucher("Wheel"));
    finish.OnTriggerEnter(Toucher("Wheel"));  // the second wheel counts for nothing
    EXPECT_EQ(GlobalVariable::Coin, 100 + c.coins);
    EXPECT_EQ(prefs->GetInt(PrefKeys::kCoin, -1), 100 + c.coins) << "the pay is stored at once";
    EXPECT_EQ(GlobalVariable::TotalStar, 10 + c.stars);
    EXPECT_EQ(prefs->GetInt("Level5Coinpik", 0), c.coinpik);
    EXPECT_EQ(prefs->GetInt("Level5TimePass", 0), c.timePass);
    EXPECT_EQ(prefs->GetInt("LevelPass5", 0), 1);
    EXPECT_EQ(prefs->GetInt("Completed_Level_5", 0), 1);
    EXPECT_EQ(prefs->GetInt(PrefKeys::kLvlComplete, 0), 1);
    EXPECT_EQ(Ticked(finish.LevelStar), c.coinpik);
    EXPECT_EQ(Ticked(finish.LevelTime), c.timePass);
    EXPECT_EQ(Filled(finish.Star2), c.stars >= 2);
    EXPECT_EQ(Filled(finish.Star3), c.stars == 3);
    EXPECT_EQ(RowText(finish.LevelStar), c.starRow);
    EXPECT_EQ(RowText(finish.LevelTime), c.timeRow);
    EXPECT_FALSE(TimeCounter::TimerBool);
    EXPECT_TRUE(finish.Fatakda->activeSelf());
    EXPECT_TRUE(finish.Camera->activeSelf());
    // The list holds the panels' shared parent's children, and PlayPanel itself has no button,
    // hence the null check.
    for (Object* control : canvas.PlayPanel->parent()->children())
      if (Button* b = control->GetComponent<Button>()) {
        EXPECT_FALSE(b->interactable);
      }
    EXPECT_FALSE(canvas.CompletePanel->activeSelf());
    // 4 x 60 frames of 1/60 s make the four seconds, and the two extra frames absorb rounding in
    // the summed time.
    Frames(4 * 60 + 2);
    EXPECT_TRUE(canvas.CompletePanel->activeSelf()) << "four game seconds later";
    // Without this the next case would have two canvases and two finishes alive. Destruction is
    // completed by the frame.
    engine->Destroy(canvas.object());
    engine->Destroy(finish.object());
    Frames(1);
  }
}

TEST_F(RunEnd, ACrashedOrUnwheeledTouchDoesNotFinishAndCoinsSaturate) {
  GlobalVariable::SelectedLevel = 3;
  // With 10 coins of room left, even the smallest pay of 500 would overflow an int, so the
  // addition has to stop at INT_MAX.
  GlobalVariable::Coin = INT_MAX - 10;
  CanvasManager& canvas = MakeCanvas();
  LevelCompleteScript& finish = MakeFinish(canvas);
  Frames(1);
  // The refused touches come first. Had one of them set onlyonetimecall, the valid wheel
  // afterwards would be ignored and the run could not be finished.
  BikeController::crash = true;
  finish.OnTriggerEnter(Toucher("Wheel"));
  BikeController::crash = false;
  finish.OnTriggerEnter(Toucher("BikeMan"));
  EXPECT_FALSE(finish.onlyonetimecall);
  EXPECT_EQ(GlobalVariable::Coin, INT_MAX - 10);
  finish.OnTriggerEnter(Toucher("Wheel"));  // after the respawn, a wheel finishes it
  EXPECT_TRUE(finish.onlyonetimecall);
  EXPECT_EQ(GlobalVariable::Coin, INT_MAX) << "the balance stops at its largest value";
}

TEST_F(RunEnd, TheFinishSoundsPlayOnlyWithTheSoundOn) {
  // The sound is on in the first pass, which proves that both sources can play, so the silence in
  // the second pass means something.
  for (const int sound : {1, 0}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    prefs->SetInt(PrefKeys::kSound, sound);
    GlobalVariable::SelectedLevel = 4;
    CanvasManager& canvas = MakeCanvas();
    LevelCompleteScript& finish = MakeFinish(canvas);
    AudioSource* bangs = finish.Fatakda->AddComponent<AudioSource>();
    Object& player = Make("Player");
    // The fanfare's source sits on the object tagged "Player", not on the finish. That object is
    // destroyed with the others so that one tagged player exists per pass.
    player.SetTag("Player");
    AudioSource* fanfare = player.AddComponent<AudioSource>();
    Frames(1);
    finish.OnTriggerEnter(Toucher("Wheel"));
    ASSERT_TRUE(finish.onlyonetimecall);
    EXPECT_EQ(fanfare->isPlaying(), sound == 1);
    EXPECT_EQ(bangs->isPlaying(), sound == 1) << "the fireworks go off with a bang";
    for (Object* o : {&canvas.object(), &finish.object(), &player}) engine->Destroy(*o);
    Frames(1);
  }
}

TEST_F(RunEnd, TheLastCourseShowsItsCongratulationsAndStillPaysItsPoints) {
  // 20 is the last course, so there is no next one: the next button goes away and the home button
  // is anchored to the bottom right corner.
  GlobalVariable::SelectedLevel = 20;
  CanvasManager& canvas = MakeCanvas();
  LevelCompleteScript& finish = MakeFinish(canvas);
  Frames(1);
  finish.OnTriggerEnter(Toucher("Wheel"));
  EXPECT_FALSE(finish.NextButton->activeSelf());
  EXPECT_TRUE(finish.CongoPanel->activeSelf());
  EXPECT_EQ(finish.HomeButton->anchorMin, Vec2(1, 0));
  EXPECT_EQ(finish.HomeButton->anchorMax, Vec2(1, 0));
  EXPECT_EQ(finish.HomeButton->pivot, Vec2(1, 0));
  Frames(4 * 60 + 2);
  // The congratulations take the place of the completion panel, so it must still be hidden after
  // the four second delay.
  EXPECT_FALSE(canvas.CompletePanel->activeSelf());
  // The fixture's three lives mean that none was lost, which earns the 5 points. The "Level20Achi"
  // key marks them as paid.
  EXPECT_EQ(prefs->GetInt(PrefKeys::kMasterAchievements, 0), 5);
  EXPECT_EQ(prefs->GetInt("Level20Achi", 0), 1);
}

TEST_F(RunEnd, TheTutorialFinishEndsTheTutorialAndPaysNothing) {
  // Course 0 is the tutorial. The two control preferences are given different values so that the
  // finish copying kControl back into kControlBy can be seen.
  GlobalVariable::SelectedLevel = 0;
  GlobalVariable::Coin = 300;
  prefs->SetString(PrefKeys::kControl, PrefKeys::kTilt);
  prefs->SetString(PrefKeys::kControlBy, PrefKeys::kButton);
  TimeCounter::TimerBool = true;
  // A tracker that needs three steps: the finish reports two of them.
  auto& tracker = engine->AddService<TutorialTracker>(prefs, 3, true);
  tracker.Start("firstRide", true);
  CanvasManager& canvas = MakeCanvas();
  LevelCompleteScript& finish = MakeFinish(canvas);
  Frames(1);
  finish.OnTriggerEnter(Toucher("Wheel"));
  EXPECT_TRUE(canvas.TutorialPanel->activeSelf());
  EXPECT_EQ(prefs->GetInt(PrefKeys::kTutorial, 0), 1);
  EXPECT_EQ(tracker.StepsDone(), 2);
  // No stored key may contain "Level", which covers the passes and the achievement marks that an
  // ordinary finish writes.
  for (const auto& e : prefs->Snapshot()) EXPECT_EQ(e.key.find("Level"), std::string::npos) << e.key << ": a course key";
  EXPECT_EQ(prefs->GetString(PrefKeys::kControlBy, ""), PrefKeys::kTilt) << "the rider's own choice comes back";
  EXPECT_EQ(GlobalVariable::Coin, 300);
  EXPECT_TRUE(TimeCounter::TimerBool);
  // Five seconds is longer than the four second delay, so a completion panel that was started by
  // mistake would have shown by now.
  Frames(5 * 60);
  EXPECT_FALSE(canvas.CompletePanel->activeSelf());
}

TEST_F(RunEnd, ACourseGivesItsPointsOnceAndOnlyWithoutALostLife) {
  CanvasManager& canvas = MakeCanvas();
  LevelCompleteScript& finish = MakeFinish(canvas);
  Frames(1);
  const struct {
    // The points are running totals. The tutorial and a course with a lost life give nothing,
    // course 4 gives its 5 once, 21 lies past the last course, and course 7 brings the sum to 10.
    // The refused try with 2 lives must not mark course 4 as paid, or the next row would fail.
    int course, lives, points;
  } steps[] = {{0, 3, 0}, {4, 2, 0}, {4, 3, 5}, {4, 3, 5}, {21, 3, 5}, {7, 3, 10}};
  for (const auto& s : steps) {
    GlobalVariable::SelectedLevel = s.course;
    GlobalVariable::PlayerLife = s.lives;
    finish.LevelAchievement();
    EXPECT_EQ(prefs->GetInt(PrefKeys::kMasterAchievements, 0), s.points) << s.course << " " << s.lives;
  }
}

TEST_F(RunEnd, TheBackKeyPausesAndResumesOnlyWhileRiding) {
  CanvasManager& canvas = MakeCanvas();
  Frames(1);
  Back();
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_TRUE(canvas.PlayPanel->activeSelf());
  Back();
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(canvas.PlayPanel->activeSelf());
  // The panels are shown one at a time, so each of them must block the back key by itself.
  for (Ref<Object>* panel : {&canvas.GameOverPanel, &canvas.CompletePanel, &canvas.StartingPanel, &canvas.TutorialPanel}) {
    (*panel)->SetActive(true);
    Back();
    EXPECT_EQ(engine->time().timeScale, 1) << (*panel)->name();
    EXPECT_FALSE(canvas.PlayPanel->activeSelf());
    (*panel)->SetActive(false);
  }
}

TEST_F(RunEnd, AResumeByTheBackKeyAfterThePauseButtonRestartsTheTimer) {
  CanvasManager& canvas = MakeCanvas();
  Frames(1);
  TimeCounter::TimerBool = true;
  // The pause button stops the run's timer as well as game time, so a resume by the back key has
  // to restart both.
  canvas.PlayPause(false);
  EXPECT_FALSE(TimeCounter::TimerBool);
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_TRUE(canvas.PlayPanel->activeSelf());
  Back();
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_TRUE(TimeCounter::TimerBool);
}

TEST_F(RunEnd, NextLoadsTheFollowingCourseOnceAndNotPastTheLast) {
  GlobalVariable::SelectedLevel = 10;
  TimeCounter::i = 80;
  GlobalVariable::LevelpikCoin = 2;
  CanvasManager& canvas = MakeCanvas();
  Frames(1);
  // The first call moves from 10 to 11 and starts the load. If the second were not ignored, the
  // course number would be 12 and a course would be skipped.
  canvas.NextLevel();
  canvas.NextLevel();  // a double tap
  EXPECT_EQ(GlobalVariable::SelectedLevel, 11);
  // The target time has to follow the new course number. With the old one, course 11 would be
  // scored against the time of course 10.
  EXPECT_EQ(GlobalVariable::LevelPassTime, GlobalVariable::CourseTargetTime(11));
  EXPECT_EQ(GlobalVariable::LevelPassCoin, 3);
  EXPECT_EQ(TimeCounter::i, 0);
  EXPECT_EQ(GlobalVariable::LevelpikCoin, 0);
  EXPECT_TRUE(canvas.LoadingPanel->activeSelf());
  // The load is only requested by NextLevel, and the scene becomes active in the next frame.
  Frames(1);
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "Levels1");

  GlobalVariable::SelectedLevel = 20;
  CanvasManager& last = MakeCanvas();
  Frames(1);
  last.NextLevel();
  EXPECT_EQ(GlobalVariable::SelectedLevel, 20);
  // Checked before another frame runs, while a load requested by mistake would still be pending.
  EXPECT_FALSE(engine->scenes().loading());
}

TEST_F(RunEnd, HomeClearsTheRunAndLoadsTheHomeMenu) {
  GlobalVariable::SelectedLevel = 4;
  prefs->SetInt(PrefKeys::kSavePoint, 2);
  TimeCounter::i = 33;
  TimeCounter::TimerBool = true;
  GlobalVariable::LevelpikCoin = 2;
  CanvasManager& canvas = MakeCanvas();
  // The component gives Home something to ask for an interstitial. Its calls are read back through
  // the reported hooks, where the count shows that the second tap did not ask again.
  Make("GoogleAds").AddComponent<GoogleAds>();
  Frames(1);
  canvas.Home();
  canvas.Home();  // a double tap
  nlohmann::json hooks = nlohmann::json::object();
  ReportServicesHooks(hooks);
  EXPECT_EQ(hooks["ShowInterstitial"]["count"], 1) << "one interstitial on the way home";
  EXPECT_EQ(prefs->GetInt(PrefKeys::kSavePoint, -1), 0);
  EXPECT_EQ(TimeCounter::i, 0);
  EXPECT_FALSE(TimeCounter::TimerBool);
  EXPECT_EQ(GlobalVariable::LevelpikCoin, 0);
  Frames(1);
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "Home");
}

// Adds a course that has already gone wrong to the run-end helpers: the bike is down and its rider
// thrown. MakeCourse has to run before MakeCanvas in the tests, and the members let a test check
// that camera, rig and input were handed over to the new bike.
class Respawn : public RunEnd {
 protected:
  // A course with its checkpoints 0 to 2, a crashed bike and its thrown rider, the camera, rig and input.
  void MakeCourse() {
    std::string error;
    bikePrefab = PrefabRef{"StandInBike", engine->LoadPrefab("StandInBike", error)};
    ASSERT_TRUE(bikePrefab) << error;
    // The fixture stored checkpoint 0, so announcing the points makes that checkpoint create the
    // first bike, which is then looked up by its tag as the wreck.
    Object& points = engine->CreateDormant("SavePoites", nullptr);
    for (int n = 0; n < 3; ++n) {
      Object& cp = engine->CreateDormant(std::to_string(n), &points);
      cp.SetLocalPosition(Vec3(100.0f * n, 0, 0));
      cp.AddComponent<SavePoint>()->Player = bikePrefab;
    }
    engine->Announce(points);
    oldBike = Ref<Object>(engine->FindWithTag("Player"));
    ASSERT_TRUE(oldBike);
    // Disabled so that the controller does not run by itself and change the crash flags the tests
    // set.
    oldBike->AddComponent<BikeController>()->SetEnabled(false);
    Make("Rider").SetTag("DeadMan");
    camera = Make("Main Camera").AddComponent<SmoothFollow>();
    // Starts off, so that finding it on later shows that the respawn turned the camera's following
    // back on.
    camera->CamFlg = false;
    rig = Make("BikePos").AddComponent<BikePos>();
    inputSystem = Make("InputSystem").AddComponent<InputSystem>();
    Object& bomb = Make("Bomb");
    bomb.AddComponent<MeshRenderer>()->SetEnabled(false);
    Make("Blast", &bomb);
    // This navigation has no end point or progress bar. It is here for its bomb list, which the
    // respawn has to mend.
    auto* nav = Make("Navigation").AddComponent<LevelNavigation>();
    nav->Bomb.push_back(Ref<Object>(&bomb));
    Object& hearts = Make("Lives");
    for (int h = 0; h < 3; ++h) Make("Heart", &hearts).AddComponent<UiImage>();
    hearts.AddComponent<PlayerLife>();
    Frames(1);
  }
  PrefabRef bikePrefab;
  Ref<Object> oldBike;
  SmoothFollow* camera = nullptr;
  BikePos* rig = nullptr;
  InputSystem* inputSystem = nullptr;
};

TEST_F(Respawn, ContinueRespawnsAtTheLastCheckpointWithTheRunKept) {
  MakeCourse();
  CanvasManager& canvas = MakeCanvas();
  Frames(1);
  // Checkpoint n stands at 100 x n, so a stored 2 puts the bike at 200. No checkpoint is numbered
  // 7, and the bike must still appear, at 0.
  const struct {
    int stored;
    float x;
  } cases[] = {{2, 200}, {7, 0}};  // a number with no checkpoint starts at the course start
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs->SetInt(PrefKeys::kSavePoint, c.stored);
    // Fewer than three lives selects the respawn that keeps the run. With three, continue reloads
    // the course, as the last test shows.
    GlobalVariable::PlayerLife = 2;
    GlobalVariable::LevelpikCoin = 2;
    TimeCounter::i = 40;
    BikeController::crash = BikeController::crashed = true;
    BikeController::gameOverBool = false;
    // An odd time scale makes the return to 1 visible, just as the false gameOverBool above does
    // for that flag.
    engine->time().timeScale = 0.5f;
    // With the game-over panel hidden this call must change nothing. The first call after the
    // panel is shown hides it again, so the double tap meets the same check and does not create a
    // second bike.
    canvas.Reset();
    EXPECT_TRUE(BikeController::crash) << "continue belongs to the game-over panel";
    canvas.GameOverPanel->SetActive(true);
    canvas.Reset();
    canvas.Reset();  // a double tap
    Frames(1);
    EXPECT_FALSE(oldBike) << "the wreck is cleared away";
    EXPECT_EQ(engine->FindWithTag("DeadMan"), nullptr);
    const auto bikes = engine->FindObjectsWithTag("Player");
    ASSERT_EQ(bikes.size(), 1u);
    EXPECT_FLOAT_EQ(bikes[0]->position().x, c.x);
    EXPECT_EQ(inputSystem->Bike.Get(), bikes[0]);
    // The rig follows the bike's child 2, its body, while the camera follows the rig and not the
    // bike.
    EXPECT_EQ(rig->bike.Get(), bikes[0]->GetChild(2));
    EXPECT_TRUE(camera->CamFlg);
    EXPECT_EQ(camera->target.Get(), &rig->object());
    EXPECT_FALSE(BikeController::crash);
    EXPECT_TRUE(BikeController::gameOverBool);
    EXPECT_FALSE(canvas.GameOverPanel->activeSelf());
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_EQ(GlobalVariable::LevelpikCoin, 2);
    EXPECT_EQ(TimeCounter::i, 40);
    EXPECT_TRUE(TimeCounter::TimerBool);
    EXPECT_TRUE(engine->Find("Bomb")->GetComponent<MeshRenderer>()->enabled()) << "the bombs are whole again";
    // The new bike becomes the wreck of the next case and gets a new thrown rider, so both cases
    // start from the same state.
    oldBike = Ref<Object>(bikes[0]);
    oldBike->AddComponent<BikeController>()->SetEnabled(false);
    Make("Rider").SetTag("DeadMan");
  }
}

TEST_F(Respawn, ContinueWithAllLivesRestartsTheCourse) {
  MakeCourse();
  CanvasManager& canvas = MakeCanvas();
  Frames(1);
  GlobalVariable::SelectedLevel = 3;
  // Three lives at the game-over panel select the restart. The stored 2 has to drop to 0, or the
  // reloaded course would put the bike at the third checkpoint.
  GlobalVariable::PlayerLife = 3;
  prefs->SetInt(PrefKeys::kSavePoint, 2);
  canvas.GameOverPanel->SetActive(true);
  canvas.Reset();
  EXPECT_TRUE(canvas.LoadingPanel->activeSelf());
  EXPECT_EQ(prefs->GetInt(PrefKeys::kSavePoint, -1), 0);
  // No frame has run since the call, so the load is still pending here.
  EXPECT_TRUE(engine->scenes().loading()) << "the course loads again from its start";
}

}  // namespace
}  // namespace stuntline::test
