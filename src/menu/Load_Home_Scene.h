#pragma once
// The second start-up screen's script: ten seconds after the screen is set up
// it loads the home menu. Its close button only hides the promotion image.
#include "platform/core/Behaviour.h"

namespace stuntline {

class Load_Home_Scene : public Behaviour {
 public:
  void Start() override;

  /// Wait 10 seconds of game time, then load "Home".
  Routine Load_Home();
  /// Hide the cross-promotion reader's promotion image.
  void Close();
};

}  // namespace stuntline
