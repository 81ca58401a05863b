#pragma once
// The run's three lives as three hearts: red for each life lost. When the last
// life goes, the lives, the checkpoint and the run's time start over.
#include "platform/core/Behaviour.h"

namespace stuntline {

class PlayerLife : public Behaviour {
 public:
  static Ref<PlayerLife> Instance;

  /// Turn a heart red for each life lost; at no lives left restore three lives, checkpoint 0 and time 0.
  void Life();
  /// Redraw the hearts after a respawn (a full set also clears the run's time).
  void Reset();

  void Start() override;

 private:
  void Paint(int heart, bool red);
};

}  // namespace stuntline
