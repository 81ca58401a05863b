#pragma once
// Tracks a player's way through a tutorial: which one was started, how many
// of its steps have been reported, and whether this player is to be shown it
// at all. Progress lives in the preference store under keys that start with
// "tutorial." (the game's own keys never hold a dot but in "bind."), so it
// survives a restart and never meets a key of the game.
//
// A tutorial is complete once stepsToComplete steps have been reported since
// it was started. With auto-advance each reported step moves the tracker on
// to the next; without it the tracker only watches and counts no steps.
// Starting the tutorial that is already under way keeps its progress;
// starting another begins that one from its first step; Reset forgets all.
#include <memory>
#include <string>

#include "platform/core/Service.h"

namespace stuntline {

class Preferences;

class TutorialTracker : public EngineService {
 public:
  /// Store keys of the progress.
  static constexpr const char* kIdKey = "tutorial.id";
  static constexpr const char* kStepsKey = "tutorial.steps";
  static constexpr const char* kAutoAdvanceKey = "tutorial.autoAdvance";

  /// A tracker over prefs (null: progress kept for this run only); stepsToComplete is at least 1.
  TutorialTracker(Preferences* prefs, int stepsToComplete, bool decision);
  ~TutorialTracker() override;

  /// The started tutorial's id; empty until one has been started.
  std::string CurrentTutorialId() const;
  /// True once the started tutorial has had all its steps reported.
  bool IsComplete() const;
  /// Whether this player is to be shown the tutorial.
  bool Decision() const { return decision_; }
  /// Start tracking tutorial id (an empty id is ignored).
  void Start(const std::string& id, bool autoAdvance);
  /// Report the current step of the started tutorial done.
  void StepComplete();
  /// Forget the progress, so that the next Start begins again.
  void Reset();

  /// Steps reported so far, 0 to stepsToComplete.
  int StepsDone() const;
  int stepsToComplete() const { return stepsToComplete_; }

 private:
  std::unique_ptr<Preferences> ownStore_;  // a run without a store keeps its progress here
  Preferences& prefs_;
  int stepsToComplete_;
  bool decision_;
};

}  // namespace stuntline
