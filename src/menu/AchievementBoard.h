#pragma once
// The achievements panel: one row per achievement, filled from the stored
// counters each time the panel opens, with its name, what earns it, the
// progress towards it and whether it has been announced.
//
// Row i of Rows is achievement i, its children by index: 0 the medal image,
// 1 the name, 2 what earns it, 3 the progress line, 4 the progress bar with its
// fill (an image filled horizontally) as child 0, 5 the state ("LOCKED", "EARNED" until the
// home menu announces it, then "UNLOCKED").
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace stuntline {

class AchievementBoard : public Behaviour {
 public:
  Ref<Object> Rows;                         // the eight rows
  Color doneColor{1.0f, 0.78f, 0.18f, 1};   // medal and state of an achievement earned
  Color openColor{0.55f, 0.58f, 0.66f, 1};  // the same while it is still to earn

  void OnEnable() override;
  /// Fill every row from the stored values.
  void Fill();

 private:
  bool reported_ = false;
};

}  // namespace stuntline
