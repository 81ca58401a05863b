// The course list: star slots filled from the stored results, the total, and
// a chosen course's targets, lives, checkpoint and scene.
#include <gtest/gtest.h>

#include <string>

#include "MenuTestKit.h"
#include "menu/LevelStars.h"
#include "menu/UIManager.h"
#include "platform/ui/UiImage.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// The look of a slot before it is filled. It differs from the plain white that Earned looks for,
// so an untouched slot counts as not earned.
const Color kDarkSlot{0.2f, 0.2f, 0.2f, 0.6f};

// Builds the home menu by hand and reads the stars back from its images. MakeMenu must come before
// Entry and Earned, which go through the menu pointer, and one frame must pass before the list is
// filled.
class CourseListTest : public MenuFixture {
 protected:
  // Home menu with LevelMain's 20 entries: child 0 the caption, 1-3 star slots, 4 the lock.
  UIManager& MakeMenu() {
    Object& root = engine->CreateObject("HomeCanvas");
    Object& list = engine->CreateObject("LevelMain", &root);
    for (int course = 1; course <= 20; ++course) {
      // Entries are created in course order, and their children in the order caption, stars, lock,
      // because the entries and slots are found by child index.
      Object& entry = engine->CreateObject(std::to_string(course), &list);
      engine->CreateObject("Caption", &entry);
      for (int slot = 1; slot <= 3; ++slot) {
        Object& star = engine->CreateObject("Star" + std::to_string(slot), &entry);
        star.AddComponent<UiImage>()->color = kDarkSlot;
        // Slots start hidden so that the test can see the filling switch them on, the unearned
        // ones included.
        star.SetActive(false);
      }
      engine->CreateObject("Lock", &entry);
      entry.AddComponent<LevelStars>();
    }
    Object& loading = engine->CreateObject("LoadingScreen", &root);
    loading.SetActive(false);
    Object& total = engine->CreateObject("StarText", &root);
    // The references below are set before the first frame, since the menu's set-up in that frame
    // already writes to the list and the total.
    menu = root.AddComponent<UIManager>();
    menu->LevelMain = Ref<Object>(&list);
    menu->LoadingScreen = Ref<Object>(&loading);
    menu->StarText = Ref<Text>(total.AddComponent<Text>());
    menu->StarSprite.path = "ui/star.png";
    return *menu;
  }
  // Courses count from 1 and children from 0, so course 20 is child 19.
  Object& Entry(int course) { return *menu->LevelMain->GetChild(course - 1); }
  std::string Earned(int course) {
    std::string slots;
    for (int slot = 1; slot <= 3; ++slot) {
      const UiImage& image = *Entry(course).GetChild(slot)->GetComponent<UiImage>();
      // Both the sprite and the full white colour are needed; a star sprite left in the dark
      // colour reads as '.'.
      const bool earned = image.sprite.path == "ui/star.png" && image.color == Color{1, 1, 1, 1};
      slots += earned ? '*' : '.';
    }
    return slots;
  }

  UIManager* menu = nullptr;
};

TEST_F(CourseListTest, StarSetFillsSlotsFromTheLeftAndCountsOnlyFinishedCourses) {
  const struct {
    int course;
    int pass, pickups, time;  // -1: the key is missing
    const char* slots;
  } results[] = {
      {1, 1, 1, 1, "***"},
      {4, 1, 0, 1, "**."},    // within the time, not every pickup: slots 1 and 2
      {5, 1, -1, -1, "*.."},
      {7, 2, 1, 1, "..."},    // 2 is not 1
      {9, -1, 1, 1, "..."},   // not finished: the other two keys are not looked at
      {12, 1, 1, 0, "**."},
      {20, 1, 2, 2, "*.."},
  };
  // Summed from the table's own slot strings: 3 + 2 + 1 + 0 + 0 + 2 + 1 = 9.
  int expected = 0;
  for (const auto& r : results) {
    if (r.pass >= 0) prefs->SetInt(PrefKeys::LevelPass(r.course), r.pass);
    if (r.pickups >= 0) prefs->SetInt(PrefKeys::LevelCoinpik(r.course), r.pickups);
    if (r.time >= 0) prefs->SetInt(PrefKeys::LevelTimePass(r.course), r.time);
    for (const char* c = r.slots; *c; ++c) expected += *c == '*';
  }
  MakeMenu();
  // A stale value that the filling has to overwrite; if it added to the old total, the result
  // would be 108 and not 9.
  GlobalVariable::TotalStar = 99;
  Frames(1);  // the home set-up fills the list
  for (int pass = 0; pass < 2; ++pass) {  // a second filling gives the same total
    if (pass == 1) menu->StarSet();
    for (const auto& r : results) EXPECT_EQ(Earned(r.course), r.slots) << "course " << r.course;
    EXPECT_EQ(Earned(2), "...");
    EXPECT_EQ(menu->StarText->text, std::to_string(expected));
    EXPECT_EQ(GlobalVariable::TotalStar, expected);
    // The running count is back at zero after each filling, so the next one does not start from
    // the last total.
    EXPECT_EQ(menu->StarCount, 0);
  }
  for (int course = 1; course <= 20; ++course) {
    SCOPED_TRACE(course);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_TRUE(Entry(course).GetChild(slot)->activeSelf());
    // Holds for courses without any stored result too, so nothing has to be finished to open a
    // later course.
    EXPECT_FALSE(Entry(course).GetChild(4)->activeSelf());  // every course open
    const LevelStars& stars = *Entry(course).GetComponent<LevelStars>();
    EXPECT_EQ(stars.Star3.Get(), Entry(course).GetChild(3));
    EXPECT_EQ(stars.Lock.Get(), Entry(course).GetChild(4));
  }
}

TEST_F(CourseListTest, NoCourseFinishedShowsNoStarAndATotalOfZero) {
  MakeMenu();
  // Starts from a non-zero total, so the zero below must have been written and is not just a
  // default.
  GlobalVariable::TotalStar = 7;
  Frames(1);
  for (int course = 1; course <= 20; ++course) EXPECT_EQ(Earned(course), "...") << course;
  EXPECT_EQ(menu->StarText->text, "0");
  EXPECT_EQ(GlobalVariable::TotalStar, 0);
}

TEST_F(CourseListTest, ChoosingACourseSetsItsTargetsLivesAndCheckpointAndLoadsItsScene) {
  // Courses 10 and 11 sit on either side of the change from scene Levels to Levels1.
  const struct {
    int course;
    int targetTime;
    const char* scene;
  } courses[] = {{1, 65, "Levels"}, {6, 170, "Levels"}, {10, 350, "Levels"}, {11, 350, "Levels1"},
                 {20, 350, "Levels1"}};
  for (const auto& c : courses) {
    SCOPED_TRACE(c.course);
    // Loading a course removes the menu along with its scene, so every round builds a new one.
    MakeMenu();
    Frames(1);
    // A run that ended on a checkpoint with fewer lives, in slow motion.
    GlobalVariable::PlayerLife = 1;
    GlobalVariable::LevelPassCoin = 0;
    prefs->SetInt(PrefKeys::kSavePoint, 2);
    engine->time().timeScale = 0.5f;
    const std::string home = SceneName();
    menu->LevelSelection(c.course);
    EXPECT_EQ(GlobalVariable::SelectedLevel, c.course);
    EXPECT_EQ(GlobalVariable::LevelPassTime, c.targetTime);
    EXPECT_EQ(GlobalVariable::LevelPassCoin, 3);
    EXPECT_EQ(GlobalVariable::PlayerLife, 3);
    // The fallback of -1 tells a stored 0 from a missing key: the checkpoint must be written as 0.
    EXPECT_EQ(prefs->GetInt(PrefKeys::kSavePoint, -1), 0);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_TRUE(menu->LoadingScreen->activeSelf());
    EXPECT_EQ(SceneName(), home) << "the load does not replace the menu at once";
    Frames(1);
    EXPECT_EQ(SceneName(), c.scene);
    EXPECT_EQ(UIManager::Instance.Get(), nullptr) << "the menu went with its scene";
    // Back to the home scene, so that the next round's check of an unchanged scene name starts
    // from there.
    engine->scenes().LoadSceneNow("Home");
  }
}

TEST_F(CourseListTest, ADoubleTapStartsOneLoadOfTheFirstCourse) {
  MakeMenu();
  Frames(1);
  menu->LevelSelection(3);
  // Course 15 lies in Levels1, so had the second tap won, the number, the target and the scene
  // would all differ from what is expected below.
  menu->LevelSelection(15);  // a second entry tapped before the scene changed
  EXPECT_EQ(GlobalVariable::SelectedLevel, 3);
  EXPECT_EQ(GlobalVariable::LevelPassTime, 130);
  Frames(1);
  EXPECT_EQ(SceneName(), "Levels");
}

TEST_F(CourseListTest, ACourseSceneThatFailsToLoadUncoversTheListForAnotherChoice) {
  // The scene file goes before the choice is made, so the load of course 2 starts normally and
  // fails on the way.
  std::filesystem::remove(dir / "scenes" / "Levels.scene.json");
  MakeMenu();
  Frames(1);
  const std::string home = SceneName();
  menu->LevelSelection(2);
  Frames(2);
  EXPECT_EQ(SceneName(), home);
  // The same menu object must have survived; the lines below use the pointer, so the test stops
  // here if it has not.
  ASSERT_EQ(UIManager::Instance.Get(), menu);
  EXPECT_FALSE(menu->LoadingScreen->activeSelf());
  // Course 11 uses Levels1, whose file is untouched, so this choice can succeed and shows that the
  // failed load no longer blocks a new one.
  menu->LevelSelection(11);
  Frames(1);
  EXPECT_EQ(SceneName(), "Levels1");
}

}  // namespace
}  // namespace stuntline::test
