/*
 * Keeps the progress in the preference store alone: queries read it afresh, and Start,
 * StepComplete and Reset write it. Steps count only once Start has stored an id with auto-advance
 * on, in this run or an earlier one.
 */
#include "platform/tutorial/TutorialTracker.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace stuntline {

// ownStore_ is declared before prefs_, so the reference can bind to it. A store passed in is not
// owned and must outlive the tracker.
TutorialTracker::TutorialTracker(Preferences* prefs, int stepsToComplete, bool decision)
    : ownStore_(prefs ? nullptr : Preferences::InMemory()),
      prefs_(prefs ? *prefs : *ownStore_),
      stepsToComplete_(std::max(1, stepsToComplete)),
      decision_(decision) {}

TutorialTracker::~TutorialTracker() = default;

std::string TutorialTracker::CurrentTutorialId() const { return prefs_.GetString(kIdKey, ""); }

int TutorialTracker::StepsDone() const {
  // A count another tool left out of range reads as the nearest one that makes sense.
  return std::clamp(prefs_.GetInt(kStepsKey, 0), 0, stepsToComplete_);
}

bool TutorialTracker::IsComplete() const { return !CurrentTutorialId().empty() && StepsDone() >= stepsToComplete_; }

void TutorialTracker::Start(const std::string& id, bool autoAdvance) {
  if (id.empty()) {
    LogWarning("tutorial", "a tutorial without an id is not started");
    return;
  }
  if (CurrentTutorialId() != id) {
    prefs_.SetString(kIdKey, id);
    prefs_.SetInt(kStepsKey, 0);
  }
  prefs_.SetInt(kAutoAdvanceKey, autoAdvance ? 1 : 0);
}

void TutorialTracker::StepComplete() {
  if (CurrentTutorialId().empty() || prefs_.GetInt(kAutoAdvanceKey, 0) != 1) return;
  // Of 3 steps, a stored 2 becomes 3, and further reports leave it there.
  prefs_.SetInt(kStepsKey, std::min(StepsDone() + 1, stepsToComplete_));
}

void TutorialTracker::Reset() {
  for (const char* key : {kIdKey, kStepsKey, kAutoAdvanceKey}) prefs_.DeleteKey(key);
}

}  // namespace stuntline
