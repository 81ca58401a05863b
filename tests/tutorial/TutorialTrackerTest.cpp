// The tutorial-progress tracker: started, stepped to complete, reset; its
// progress survives a restart in the store and never touches the game's keys.
#include "platform/tutorial/TutorialTracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/store/Preferences.h"

namespace stuntline {
namespace {

TEST(TutorialTrackerTest, AStartedTutorialIsCompleteAfterItsStepsAndResetForgetsIt) {
  auto prefs = Preferences::InMemory();
  // The 2 is the number of steps that completes a tutorial; the last argument is the decision,
  // which is passed in anew for each tracker.
  TutorialTracker tracker(prefs.get(), 2, true);
  EXPECT_EQ(tracker.CurrentTutorialId(), "");
  EXPECT_FALSE(tracker.IsComplete());
  tracker.StepComplete();  // nothing started: nothing counted
  EXPECT_EQ(tracker.StepsDone(), 0);

  tracker.Start("Ride", true);
  EXPECT_EQ(tracker.CurrentTutorialId(), "Ride");
  tracker.StepComplete();
  EXPECT_FALSE(tracker.IsComplete()) << "one step of two";
  tracker.Start("Ride", true);
  EXPECT_EQ(tracker.StepsDone(), 1) << "starting the tutorial under way keeps its progress";
  tracker.StepComplete();
  EXPECT_TRUE(tracker.IsComplete());
  tracker.StepComplete();
  EXPECT_EQ(tracker.StepsDone(), 2) << "steps past the last one are not counted";

  tracker.Start("Other", true);
  EXPECT_FALSE(tracker.IsComplete()) << "another tutorial begins at its first step";
  tracker.Reset();
  EXPECT_EQ(tracker.CurrentTutorialId(), "");
  EXPECT_FALSE(tracker.IsComplete());
}

TEST(TutorialTrackerTest, WithoutAutoAdvanceNoStepIsCounted) {
  auto prefs = Preferences::InMemory();
  TutorialTracker tracker(prefs.get(), 1, true);
  // With one step to do, a single counted step would complete the tutorial, so staying incomplete
  // shows that the step was ignored.
  tracker.Start("Ride", false);
  tracker.StepComplete();
  EXPECT_FALSE(tracker.IsComplete());
  // Starting the same tutorial again takes up the new auto-advance flag, although it is already
  // under way.
  tracker.Start("Ride", true);
  tracker.StepComplete();
  EXPECT_TRUE(tracker.IsComplete());
}

TEST(TutorialTrackerTest, ProgressOutlivesARestartUnderKeysOfItsOwn) {
  // The process id keeps test processes running side by side out of one another's store.
  const auto file = std::filesystem::temp_directory_path() /
                    ("stuntline-tracker-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(file);
  {
    auto prefs = Preferences::Open(file);
    prefs->SetInt("Tutorial", 0);
    prefs->SetString("CONTROL", "TILT");
    TutorialTracker tracker(prefs.get(), 2, true);
    tracker.Start("Ride", true);
    tracker.StepComplete();
    int own = 0;
    for (const auto& e : prefs->Snapshot()) {
      if (e.key == "Tutorial" || e.key == "CONTROL") continue;
      // A backward search from position 0 can match only at the start, so this is a prefix check.
      EXPECT_EQ(e.key.rfind("tutorial.", 0), 0u) << e.key << ": the game's keys have no dot";
      ++own;
    }
    // Without this the loop would also pass if the tracker had stored nothing.
    EXPECT_GT(own, 0);
  }
  {
    // The block above has destroyed its tracker and then its store, so what is read here comes
    // from the file.
    auto prefs = Preferences::Open(file);
    TutorialTracker tracker(prefs.get(), 2, false);
    EXPECT_EQ(tracker.CurrentTutorialId(), "Ride");
    EXPECT_EQ(tracker.StepsDone(), 1);
    EXPECT_FALSE(tracker.Decision()) << "the decision is a setting, not progress";
    tracker.Reset();
    // The default of -1 tells a deleted key from the stored 0.
    EXPECT_EQ(prefs->GetInt("Tutorial", -1), 0) << "reset leaves the game's keys alone";
    EXPECT_EQ(prefs->GetString("CONTROL"), "TILT");
  }
  std::filesystem::remove(file);
}

TEST(TutorialTrackerTest, AStepCountLeftOutOfRangeReadsAsTheNearestSensibleOne) {
  auto prefs = Preferences::InMemory();
  TutorialTracker tracker(prefs.get(), 2, true);
  tracker.Start("Ride", true);
  // Written straight to the store, behind the tracker's back, so the tracker has to read the count
  // afresh when asked: 99 is enough for the 2 steps, while -5 and a string both read as 0.
  prefs->SetInt(TutorialTracker::kStepsKey, 99);
  EXPECT_TRUE(tracker.IsComplete());
  prefs->SetInt(TutorialTracker::kStepsKey, -5);
  EXPECT_EQ(tracker.StepsDone(), 0);
  prefs->SetString(TutorialTracker::kStepsKey, "two");
  EXPECT_EQ(tracker.StepsDone(), 0);
}

TEST(TutorialTrackerTest, WithoutAStoreProgressLastsTheRun) {
  // With a null store the tracker has to hold the tutorial and its count itself.
  TutorialTracker tracker(nullptr, 1, true);
  tracker.Start("Ride", true);
  tracker.StepComplete();
  EXPECT_TRUE(tracker.IsComplete());
}

}  // namespace
}  // namespace stuntline
