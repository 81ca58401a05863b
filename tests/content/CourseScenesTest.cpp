// The two course scenes as shipped, loaded by one engine with every game class:
// each course of the list shows its own root and nothing else, gets its bike at
// its checkpoint "0", and holds three stars, a finish and a progress bar wired to
// the HUD; the HUD keeps the order and the children the panels' code relies on.
// The course checker (CourseChecker) runs over every root here too.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "CourseChecker.h"
#include "app/GameClasses.h"
#include "bike/BikeController.h"
#include "bike/InputSystem.h"
#include "level/CanvasManager.h"
#include "level/GameManager.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelNavigation.h"
#include "level/PlayerLife.h"
#include "level/SavePoint.h"
#include "level/StarScript.h"
#include "level/TimeCounter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {
namespace {

class CourseScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
    ASSERT_TRUE(settings);
    engine = std::make_unique<Engine>(std::move(*settings));
    RegisterGameClasses(*engine);
    prefs = &engine->AddService<Preferences>(Preferences::InMemory());
    engine->AddService<PhysicsWorld>();
  }
  void TearDown() override { ResetGameStatics(); }

  // Course n loaded as the course list would: its scene, three lives, checkpoint 0.
  bool Load(int n) {
    GlobalVariable::SelectedLevel = n;
    GlobalVariable::PlayerLife = 3;
    GlobalVariable::LevelPassCoin = 3;
    prefs->SetInt(PrefKeys::kSavePoint, 0);
    if (!engine->scenes().LoadSceneNow(n >= 11 ? "Levels1" : "Levels")) return false;
    for (int f = 0; f < 2; ++f) engine->Frame(1.0 / 60);
    return true;
  }

  // Course n loaded as the course list loads it, and its root; null when it did not load.
  Object* Root(int n) {
    if (!Load(n)) return nullptr;
    GameManager* manager = GameManager::insatnce.Get();
    return manager ? manager->Levels[GameManager::CourseRootEntry(n)].Get() : nullptr;
  }
  // The course checker's findings on a course root, one "path: rule" line each.
  std::string Findings(const Object& root) {
    std::string out;
    for (const CourseFinding& f : CourseChecker(*engine).Check(root)) out += f.path + ": " + f.rule + "\n";
    return out;
  }

  void Frames(int n) {
    for (int f = 0; f < n; ++f) engine->Frame(1.0 / 60);
  }
  // Click a button of the HUD as a tap would; false when it is not there or not shown.
  bool Click(const std::string& path) {
    Object* o = engine->Find("Canvas/" + path);
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    if (!button || !o->activeInHierarchy()) return false;
    button->Click();
    return true;
  }
  bool Shown(const std::string& path) const {
    const Object* o = engine->Find("Canvas/" + path);
    return o && o->activeInHierarchy();
  }
  // Frames until the scene load started by a button has replaced the course.
  std::string SceneAfterLoad() {
    for (int f = 0; f < 120 && engine->scenes().loading(); ++f) Frames(1);
    Frames(1);
    return engine->scenes().ActiveSceneName();
  }

  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
};

TEST_F(CourseScenes, EveryCourseShowsItsOwnRootWithItsBikeStarsAndFinish) {
  std::set<const Object*> roots;  // every course has a root of its own
  for (int n = 0; n <= 20; ++n) {
    SCOPED_TRACE("course " + std::to_string(n));
    ASSERT_TRUE(Load(n));
    GameManager* manager = GameManager::insatnce.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Levels.size(), 11u);
    const int entry = GameManager::CourseRootEntry(n);
    for (std::size_t e = 0; e < manager->Levels.size(); ++e) {
      ASSERT_NE(manager->Levels[e].Get(), nullptr) << "entry " << e;
      EXPECT_EQ(manager->Levels[e]->activeSelf(), static_cast<int>(e) == entry) << "entry " << e;
    }
    Object& root = *manager->Levels[entry];
    EXPECT_TRUE(roots.insert(&root).second) << root.name() << " serves two courses";

    // The bike stands at the course start, checkpoint "0", the first child of "SavePoites".
    Object* points = root.Find("SavePoites");
    ASSERT_NE(points, nullptr);
    ASSERT_GE(points->childCount(), 2) << "a start and at least one checkpoint further on";
    for (int k = 0; k < points->childCount(); ++k) {
      EXPECT_EQ(points->GetChild(k)->name(), std::to_string(k));
      EXPECT_NE(points->GetChild(k)->GetComponent<SavePoint>(), nullptr);
    }
    auto bikes = engine->FindObjectsOfType<BikeController>();
    ASSERT_EQ(bikes.size(), 1u);
    EXPECT_LT(glm::distance(bikes[0]->object().position(), points->GetChild(0)->position()), 1.5f);
    // The finish plays the fanfare on the bike root's own source.
    ASSERT_EQ(engine->FindWithTag("Player"), &bikes[0]->object());
    const AudioSource* fanfare = bikes[0]->object().GetComponent<AudioSource>();
    ASSERT_NE(fanfare, nullptr);
    EXPECT_EQ(fanfare->clip.path, "sounds/finish.ogg");
    EXPECT_FALSE(fanfare->playOnAwake);

    // Three stars named 1 to 3, and the course's navigation knows them, its end point and the HUD's bar.
    LevelNavigation* nav = LevelNavigation::Instent.Get();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->object().IsChildOf(root));
    const Ref<Object>* stars[] = {&nav->Star1, &nav->Star2, &nav->Star3};
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(stars[k]->Get(), nullptr);
      EXPECT_EQ((*stars[k])->name(), std::to_string(k + 1));
      EXPECT_NE((*stars[k])->GetComponent<StarScript>(), nullptr);
    }
    ASSERT_NE(nav->EndPoint.Get(), nullptr);
    EXPECT_GT(nav->Distance, 50.0f) << "a course worth riding";
    ASSERT_NE(nav->LevelNev.Get(), nullptr);
    ASSERT_NE(nav->LevelNev->GetComponent<Slider>(), nullptr);
    EXPECT_FLOAT_EQ(nav->LevelNev->GetComponent<Slider>()->maxValue, nav->Distance);
    for (const Ref<RectTransform>* marker : {&nav->StarR1, &nav->StarR2, &nav->StarR3}) {
      ASSERT_NE(marker->Get(), nullptr);
      EXPECT_GE((*marker)->anchoredPosition.x, 0.0f);
      EXPECT_LE((*marker)->anchoredPosition.x, 400.0f) << "every star lies between the start and the end point";
    }
    // Every course but the forgiving tutorial hides a bomb.
    if (n != 0) {
      EXPECT_FALSE(nav->Bomb.empty() || !nav->Bomb[0]);
    }

    // The finish: a trigger with its script, every panel it shows wired.
    LevelCompleteScript* finish = LevelCompleteScript::Instent.Get();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->object().IsChildOf(root));
    ASSERT_NE(finish->object().GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(finish->object().GetComponent<Collider>()->isTrigger());
    EXPECT_EQ(finish->object().tag(), "Finish");
    for (const Ref<Object>* o : {&finish->CompletePanel, &finish->LevelTime, &finish->LevelStar, &finish->Star2,
                                 &finish->Star3, &finish->NextButton, &finish->CongoPanel, &finish->Fatakda,
                                 &finish->Camera})
      EXPECT_NE(o->Get(), nullptr);
    EXPECT_NE(finish->HomeButton.Get(), nullptr);
    EXPECT_TRUE(finish->StarSprite);
  }
}

TEST_F(CourseScenes, TheHudHoldsItsControlsPanelsAndLivesAsTheCodeExpects) {
  for (int n : {1, 12}) {
    SCOPED_TRACE("course " + std::to_string(n));
    ASSERT_TRUE(Load(n));
    CanvasManager* canvas = CanvasManager::Instance.Get();
    ASSERT_NE(canvas, nullptr);
    // The finish locks the first five children beside the pause panel: the five drive buttons.
    ASSERT_NE(canvas->PlayPanel.Get(), nullptr);
    Object* controls = canvas->PlayPanel->parent();
    ASSERT_NE(controls, nullptr);
    const GameManager* manager = GameManager::insatnce.Get();
    ASSERT_NE(manager, nullptr);
    const std::set<const Object*> drive = {&manager->JumpButton->object(), &manager->LeftButton->object(),
                                           &manager->RightButton->object(), &manager->AcceButton->object(),
                                           &manager->BrackButton->object()};
    std::set<const Object*> firstFive;
    for (int c = 0; c < 5; ++c) {
      ASSERT_NE(controls->GetChild(c), nullptr);
      EXPECT_NE(controls->GetChild(c)->GetComponent<Button>(), nullptr);
      firstFive.insert(controls->GetChild(c));
    }
    EXPECT_EQ(firstFive, drive);

    // Every panel is there, hidden, except the starting panel with the course's targets.
    for (const Ref<Object>* panel : {&canvas->LoadingPanel, &canvas->GameOverPanel, &canvas->CompletePanel,
                                     &canvas->PlayPanel, &canvas->TutorialPanel}) {
      ASSERT_NE(panel->Get(), nullptr);
      EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->Path();
    }
    ASSERT_NE(canvas->StartingPanel.Get(), nullptr);
    EXPECT_TRUE(canvas->StartingPanel->activeSelf());
    ASSERT_NE(canvas->adImage.Get(), nullptr);
    ASSERT_NE(canvas->OveradImage.Get(), nullptr);
    EXPECT_TRUE(canvas->adImage->object().IsChildOf(*canvas->CompletePanel));
    EXPECT_TRUE(canvas->OveradImage->object().IsChildOf(*canvas->GameOverPanel));

    // The completion rows: the tick (hidden) as child 0's child 0, the label as child 1.
    LevelCompleteScript* finish = LevelCompleteScript::Instent.Get();
    ASSERT_NE(finish, nullptr);
    for (const Ref<Object>* row : {&finish->LevelStar, &finish->LevelTime}) {
      ASSERT_NE((*row)->GetChild(0), nullptr);
      ASSERT_NE((*row)->GetChild(0)->GetChild(0), nullptr);
      EXPECT_FALSE((*row)->GetChild(0)->GetChild(0)->activeSelf());
      ASSERT_NE((*row)->GetChild(1), nullptr);
      EXPECT_NE((*row)->GetChild(1)->GetComponent<Text>(), nullptr);
    }
    for (const Ref<Object>* star : {&finish->Star2, &finish->Star3}) ASSERT_NE((*star)->GetComponent<UiImage>(), nullptr);

    // Three white hearts, the course labelled.
    PlayerLife* lives = PlayerLife::Instance.Get();
    ASSERT_NE(lives, nullptr);
    ASSERT_EQ(lives->object().childCount(), 3);
    for (Object* heart : lives->object().children()) {
      ASSERT_NE(heart->GetComponent<UiImage>(), nullptr);
      EXPECT_EQ(heart->GetComponent<UiImage>()->color, (Color{1, 1, 1, 1}));
    }
    ASSERT_GE(manager->LevelText.size(), 2u);
    EXPECT_EQ(manager->LevelText[1]->text, "Level " + std::to_string(n));
  }
}

// The panels' buttons, tapped as a player would, do what they say.
TEST_F(CourseScenes, ThePanelButtonsPauseContinueAndLeaveTheCourse) {
  ASSERT_TRUE(Load(1));
  ASSERT_TRUE(Click("StartingPanel/Box/Go"));
  EXPECT_FALSE(Shown("StartingPanel"));
  TimeCounter::TimerBool = true;  // as the first throttle does

  ASSERT_TRUE(Click("Controls/PauseButton"));
  EXPECT_TRUE(Shown("Controls/PlayPanel"));
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  EXPECT_FALSE(TimeCounter::TimerBool);
  ASSERT_TRUE(Click("Controls/PlayPanel/Box/Resume"));
  EXPECT_FALSE(Shown("Controls/PlayPanel"));
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_TRUE(TimeCounter::TimerBool);

  // A crash that cost a life: the fail panel comes three game seconds later, and Continue respawns.
  Object* wreck = &engine->FindObjectOfType<BikeController>()->object();
  GlobalVariable::PlayerLife = 2;
  BikeController::crash = true;
  Frames(60 * 7);
  ASSERT_TRUE(Shown("GameOverPanel"));
  ASSERT_TRUE(Click("GameOverPanel/Box/Continue"));
  Frames(2);
  EXPECT_FALSE(Shown("GameOverPanel"));
  EXPECT_FALSE(BikeController::crash);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  auto bikes = engine->FindObjectsOfType<BikeController>();
  ASSERT_EQ(bikes.size(), 1u);
  EXPECT_NE(&bikes[0]->object(), wreck) << "a fresh bike";
  EXPECT_EQ(GlobalVariable::PlayerLife, 2);

  // The finish's panel leads on to course 2.
  ASSERT_NE(CanvasManager::Instance.Get(), nullptr);
  CanvasManager::Instance->CompletePanel->SetActive(true);  // as the finish does four seconds on
  ASSERT_TRUE(Click("CompletePanel/Box/Next"));
  EXPECT_TRUE(Shown("LoadingPanel"));
  EXPECT_EQ(SceneAfterLoad(), "Levels");
  EXPECT_EQ(GlobalVariable::SelectedLevel, 2);

  // Restart reloads the course; Home goes to the home menu.
  ASSERT_TRUE(Click("Controls/PauseButton"));
  ASSERT_TRUE(Click("Controls/PlayPanel/Box/Restart"));
  EXPECT_EQ(SceneAfterLoad(), "Levels");
  EXPECT_EQ(GlobalVariable::SelectedLevel, 2);
  EXPECT_TRUE(Shown("StartingPanel")) << "a new run";
  ASSERT_TRUE(Click("Controls/PauseButton"));
  ASSERT_TRUE(Click("Controls/PlayPanel/Box/Home"));
  EXPECT_EQ(SceneAfterLoad(), "Home");
}

// A course without a kept finishing run (courses/proofs/<n>.timeline, ridden by CourseProofs) is a
// stub until its real layout comes: the throttle alone must take it to its finish.
TEST_F(CourseScenes, EveryCourseWithoutAKeptRunIsRiddenToItsFinishOnTheThrottle) {
  int stubs = 0, kept = 0;
  for (int n = 0; n <= 20; ++n) {
    if (std::filesystem::exists(std::filesystem::path(STUNTLINE_ASSET_DIR) / "courses" / "proofs" /
                                (std::to_string(n) + ".timeline"))) {
      ++kept;
      continue;
    }
    SCOPED_TRACE("course " + std::to_string(n));
    ++stubs;
    ASSERT_TRUE(Load(n));
    ASSERT_NE(InputSystem::Instent.Get(), nullptr);
    InputSystem::Instent->SetMobileInputVertical(1);
    const LevelCompleteScript* finish = LevelCompleteScript::Instent.Get();
    ASSERT_NE(finish, nullptr);
    for (int f = 0; f < 60 * 40 && !finish->onlyonetimecall; ++f) Frames(1);
    EXPECT_TRUE(finish->onlyonetimecall);
    EXPECT_FALSE(BikeController::crash);
  }
  EXPECT_EQ(stubs + kept, 21) << "every course is ridden: by its kept run, or here on the throttle";
}

TEST_F(CourseScenes, EveryCourseKeepsTheCheckersRules) {
  for (int n = 0; n <= 20; ++n) {
    SCOPED_TRACE("course " + std::to_string(n));
    Object* root = Root(n);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Findings(*root), "");
  }
}

// A course broken on purpose, one rule at a time: each rule is enforced and names what breaks it.
TEST_F(CourseScenes, TheCheckerNamesABrokenCourseByObjectAndRule) {
  const struct {
    const char* what;
    std::function<void(Object&)> breakIt;
    const char* finding;  // a line of the findings, path and rule
  } cases[] = {
      {"a star under the ground", [](Object& r) { r.Find("Stars/2")->SetPosition(Vec3(100, -0.6f, 0)); },
       "Course01/Stars/2: is buried 0.60 m under the road"},
      {"a coin in the sky", [](Object& r) { r.Find("Coins/Coin0")->SetPosition(Vec3(10, 30, 0)); },
       "Course01/Coins/Coin0: floats 30.00 m over the road, out of reach"},
      {"a checkpoint in the air", [](Object& r) { r.Find("SavePoites/1")->SetPosition(Vec3(95, 2, 0)); },
       "Course01/SavePoites/1: the bike's spawn rests on level \"Ground\" (its surface -2.00 m off at x 94.24)"},
      {"a checkpoint out of order", [](Object& r) { r.Find("SavePoites/2")->SetPosition(Vec3(90, 0, 0)); },
       "Course01/SavePoites/2: checkpoints stand in order along the course"},
      {"a thin board across the line",
       [](Object& r) {
         Object* board = r.Find("Track/Ground0");
         board->AddComponent<BoxCollider>()->SetSize(Vec3(0.1f, 0.1f, 4));
       },
       "Course01/Track/Ground0: a collider on the line is 0.10 m thick; a wheel at top speed skips anything "
       "under 0.44 m in one physics step"},
      {"a narrow finish", [](Object& r) { r.Find("Finish")->GetComponent<BoxCollider>()->SetSize(Vec3(1, 4, 2)); },
       "Course01/Finish: the finish's trigger spans the road's whole width and the bike's height (it covers z "
       "-1.00 to 1.00)"},
      {"a bomb the navigation does not know",
       [](Object& r) { r.Find("Navigation")->GetComponent<LevelNavigation>()->Bomb.clear(); },
       "Course01/Navigation: the navigation's Bomb lists every bomb of the course, and only them"},
      {"a renamed star", [](Object& r) { r.Find("Stars/3")->SetName("4"); },
       "Course01/Stars/3: star pickup 3 is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Object* root = Root(1);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Findings(*root), "") << "course 1 as shipped";
    c.breakIt(*root);
    engine->Frame(1.0 / 60);  // the physics world takes the moved colliders
    EXPECT_NE(Findings(*root).find(std::string(c.finding) + "\n"), std::string::npos) << Findings(*root);
  }
}

}  // namespace
}  // namespace stuntline
