#pragma once
// The first start-up screen's script: five seconds after the screen is set up
// it loads the second start-up screen.
#include "platform/core/Behaviour.h"

namespace stuntline {

class Temp : public Behaviour {
 public:
  void Start() override;

  /// Wait 5 seconds of game time, then load build index 1.
  Routine loadSene();
};

}  // namespace stuntline
