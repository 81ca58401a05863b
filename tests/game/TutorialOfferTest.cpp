// The tutorial offer in the home menu: where the course-list button leads a
// new, an offered and a finished player, the offer's start and its reset.
#include <gtest/gtest.h>

#include <string>

#include "MenuTestKit.h"
#include "menu/UIManager.h"
#include "platform/tutorial/TutorialTracker.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// The fixture builds a home menu with a course list, a tutorial offer and a loading screen, all
// hidden at first, next to a tracker for a two-step tutorial. Tests press the course-list button
// through SetTrue and see whether the list or the offer opens. That choice depends on the
// tracker's state and on the stored "Tutorial" preference, so the tests vary both. MakeMenu must
// run before any helper that reads the menu or tracker.
class TutorialOfferTest : public MenuFixture {
 protected:
  // The menu with its course list, the offer (child 0 its content) and the loading screen.
  UIManager& MakeMenu(bool decision) {
    // The tutorial has two steps, so two calls of StepComplete finish it. The decision says
    // whether this player is to be shown the tutorial at all.
    tracker = &engine->AddService<TutorialTracker>(prefs, 2, decision);
    Object& root = engine->CreateObject("HomeCanvas");
    auto hidden = [&](const char* name, Object* parent) {
      Object& o = engine->CreateObject(name, parent);
      o.SetActive(false);
      return Ref<Object>(&o);
    };
    menu = root.AddComponent<UIManager>();
    menu->Level_panel = hidden("LevelPanel", &root);
    menu->Tutorial_panel = hidden("TutorialPanel", &root);
    // The content is the first child made under the offer, so it is the GetChild(0) that
    // OfferShown reads. It starts hidden too, so the button has to switch on both the panel and
    // its content.
    hidden("Content", menu->Tutorial_panel.Get());
    menu->LoadingScreen = hidden("LoadingScreen", &root);
    menu->m_TutorialToStart = "firstRide";
    // The frame comes after the fields are set, so the menu starts with its panels and tutorial id
    // in place.
    Frames(1);
    return *menu;
  }
  // The course-list button: SetTrue with the course list panel.
  void PressCourseList() { menu->SetTrue(menu->Level_panel.Get()); }
  bool ListShown() const { return menu->Level_panel->activeSelf(); }
  bool OfferShown() const {
    return menu->Tutorial_panel->activeSelf() && menu->Tutorial_panel->GetChild(0)->activeSelf();
  }

  UIManager* menu = nullptr;
  TutorialTracker* tracker = nullptr;
};

TEST_F(TutorialOfferTest, ANewPlayerIsOfferedTheTutorialAtTheFirstPressAndAgainUntilItIsFinished) {
  MakeMenu(true);
  // A value other than 3 shows that the press itself refills the lives.
  GlobalVariable::PlayerLife = 1;
  PressCourseList();
  EXPECT_EQ(tracker->CurrentTutorialId(), "firstRide") << "the tracker is started";
  EXPECT_TRUE(OfferShown()) << "and the offer shows in the same press";
  EXPECT_FALSE(ListShown());
  // The fallback of -1 can't be mistaken for a stored 0 or 1, so it proves that the key is absent.
  EXPECT_EQ(prefs->GetInt(PrefKeys::kTutorial, -1), -1) << "nothing written for a player still offered";
  EXPECT_EQ(GlobalVariable::PlayerLife, 3);

  // The panel is hidden by hand so that the next check sees a newly opened offer, not the one left
  // from the first press.
  menu->Tutorial_panel->SetActive(false);
  PressCourseList();  // left the tutorial unfinished: still offered
  EXPECT_TRUE(OfferShown());
  EXPECT_FALSE(ListShown());

  // Finished: the tutorial's finish writes "Tutorial" and completes the tracker.
  menu->Tutorial_panel->SetActive(false);
  prefs->SetInt(PrefKeys::kTutorial, 1);
  tracker->StepComplete();
  tracker->StepComplete();
  PressCourseList();
  EXPECT_TRUE(ListShown());
  EXPECT_FALSE(menu->Tutorial_panel->activeSelf());
}

TEST_F(TutorialOfferTest, APlayerNotToBeShownTheTutorialGetsTheCourseListAndIsNeverOfferedIt) {
  MakeMenu(false);
  PressCourseList();
  EXPECT_TRUE(ListShown());
  EXPECT_FALSE(menu->Tutorial_panel->activeSelf());
  // The press stores the tutorial as finished for this player; the fallback 0 would fail the check
  // if nothing were written.
  EXPECT_EQ(prefs->GetInt(PrefKeys::kTutorial, 0), 1);
  EXPECT_EQ(tracker->CurrentTutorialId(), "") << "the tracker is never started";
}

// Either sign of a finish is enough on its own, so each row sets one and leaves the other unset.
TEST_F(TutorialOfferTest, ACompleteTrackerOrAStoredFinishOpensTheList) {
  const struct {
    const char* what;
    bool complete;
    int stored;  // -1: no key
  } cases[] = {
      {"the tracked tutorial complete", true, -1},
      {"a finish stored before the tracker knew of it", false, 1},
  };
  MakeMenu(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one menu, so the tracker, the key and the list go back to their first state
    // before each row.
    tracker->Reset();
    prefs->DeleteKey(PrefKeys::kTutorial);
    menu->Level_panel->SetActive(false);
    tracker->Start("firstRide", true);
    if (c.complete) tracker->StepComplete(), tracker->StepComplete();
    if (c.stored >= 0) prefs->SetInt(PrefKeys::kTutorial, c.stored);
    PressCourseList();
    EXPECT_TRUE(ListShown());
    EXPECT_FALSE(menu->Tutorial_panel->activeSelf());
  }
}

TEST_F(TutorialOfferTest, TheResetPutsTheOfferAwayAndStartsTheTutorialAgain) {
  MakeMenu(true);
  PressCourseList();
  // One of the two steps is done before the reset, so a count of 0 afterwards proves that the
  // tutorial began again.
  tracker->StepComplete();
  ASSERT_TRUE(OfferShown());
  menu->tutorialStepsreset();
  EXPECT_FALSE(menu->Tutorial_panel->activeSelf());
  EXPECT_EQ(tracker->CurrentTutorialId(), "firstRide");
  EXPECT_EQ(tracker->StepsDone(), 0) << "begun again from its first step";
  PressCourseList();
  EXPECT_TRUE(OfferShown());
}

TEST_F(TutorialOfferTest, StartLoadsTheTutorialCourseOnceAndItIsRiddenWithButtons) {
  MakeMenu(true);
  // Both control keys start on tilt, so the checks can tell the one the tutorial changes from the
  // player's own choice, which it keeps.
  prefs->SetString(PrefKeys::kControl, PrefKeys::kTilt);
  prefs->SetString(PrefKeys::kControlBy, PrefKeys::kTilt);
  // A save point of 4 and course 7 stand for an earlier ride, whose values the start has to
  // replace with 0.
  prefs->SetInt(PrefKeys::kSavePoint, 4);
  GlobalVariable::SelectedLevel = 7;
  PressCourseList();
  menu->click_on_start();
  menu->click_on_start();  // a double tap
  EXPECT_EQ(GlobalVariable::SelectedLevel, 0);
  EXPECT_EQ(GlobalVariable::LevelPassTime, 65);
  EXPECT_EQ(GlobalVariable::LevelPassCoin, 3);
  EXPECT_EQ(prefs->GetInt(PrefKeys::kSavePoint, -1), 0);
  EXPECT_EQ(prefs->GetString(PrefKeys::kControlBy, ""), PrefKeys::kButton) << "the tutorial is ridden with buttons";
  EXPECT_EQ(prefs->GetString(PrefKeys::kControl, ""), PrefKeys::kTilt) << "the player's own choice is kept";
  EXPECT_TRUE(menu->LoadingScreen->activeSelf());
  EXPECT_FALSE(menu->Tutorial_panel->activeSelf());
  ASSERT_TRUE(engine->scenes().loading());
  // Loading takes several frames, so the test waits up to 30 for the course scene.
  for (int f = 0; f < 30 && SceneName() != "Levels"; ++f) Frames(1);
  ASSERT_EQ(SceneName(), "Levels");
  // One load: a second one would replace the course scene, and this object with it.
  const Ref<Object> marker(&engine->CreateObject("Marker"));
  // These frames give a load queued by the second tap time to finish and destroy the marker.
  Frames(30);
  EXPECT_TRUE(marker) << "the course scene was loaded a second time";
  EXPECT_EQ(prefs->GetString(PrefKeys::kControlBy, ""), PrefKeys::kButton) << "unfinished, buttons stay";
}

TEST_F(TutorialOfferTest, TheTutorialsWayOnOpensTheNextHomeMenuOnTheCourseList) {
  prefs->SetInt(PrefKeys::kTutorial, 1);
  // The flag is static and carries over from one scene to the next, so it is set before the menu
  // exists. The menu reads it during its first frame and clears it, so a later menu opens
  // normally.
  UIManager::openCourseList = true;
  MakeMenu(true);
  EXPECT_TRUE(ListShown());
  EXPECT_FALSE(UIManager::openCourseList) << "once";
}

}  // namespace
}  // namespace stuntline::test
