// The course checker over every course root as shipped, and over a course
// broken on purpose, one rule at a time, to show that each rule is enforced
// and names the object that breaks it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CourseChecker.h"
#include "app/GameClasses.h"
#include "level/GameManager.h"
#include "level/LevelNavigation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Preferences.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {
namespace {

// Runs the checker against real scenes: SetUp builds an engine with the game's classes,
// preferences and physics, Load brings up one course, and Findings turns the checker's result into
// text to compare. prefs points at a service made through engine, so it must not be used after
// engine is gone.
class CourseCheck : public ::testing::Test {
 protected:
  // The game keeps its state in statics such as SelectedLevel, so they are reset before and after
  // each test; otherwise one test's course would leak into the next. In-memory preferences keep
  // saved progress out of the result.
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

  // Course n as the course list loads it; its root, or null.
  Object* Load(int n) {
    // These must be set before the scene loads. Save point 0 puts the bike at the start, as Check
    // expects.
    GlobalVariable::SelectedLevel = n;
    GlobalVariable::PlayerLife = 3;
    prefs->SetInt(PrefKeys::kSavePoint, 0);
    // Courses 0 to 10 load from "Levels", 11 and up from "Levels1".
    if (!engine->scenes().LoadSceneNow(n >= 11 ? "Levels1" : "Levels")) return nullptr;
    // One frame lets the loaded course run before it is inspected; the checker allows for
    // checkpoint 0's flag being up by then.
    engine->Frame(1.0 / 60);
    GameManager* manager = GameManager::insatnce.Get();
    return manager ? manager->Levels[GameManager::CourseRootEntry(n)].Get() : nullptr;
  }
  // One "path: rule" line per finding, so an empty string means the course keeps every rule.
  std::string Findings(const Object& root) {
    std::string out;
    for (const CourseFinding& f : CourseChecker(*engine).Check(root)) out += f.path + ": " + f.rule + "\n";
    return out;
  }

  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
};

TEST_F(CourseCheck, EveryCourseKeepsTheRules) {
  for (int n = 0; n <= 20; ++n) {
    SCOPED_TRACE("course " + std::to_string(n));
    Object* root = Load(n);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Findings(*root), "");
  }
}

TEST_F(CourseCheck, ABrokenCourseIsNamedByObjectAndRule) {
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
         // The smaller of 0.1 and 0.1 is under the 0.44 m limit, and a width of 4 puts the board
         // across the line.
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
    // Each case alters the course, so it is loaded afresh and must first pass untouched; a finding
    // afterwards then comes from the break.
    Object* root = Load(1);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Findings(*root), "") << "course 1 as shipped";
    c.breakIt(*root);
    engine->Frame(1.0 / 60);  // the physics world takes the moved colliders
    // Searches rather than compares, since one break can violate several rules: renaming star 3
    // also upsets the navigation's Star3. The added newline makes the rule match to its end.
    EXPECT_NE(Findings(*root).find(std::string(c.finding) + "\n"), std::string::npos) << Findings(*root);
  }
}

}  // namespace
}  // namespace stuntline
