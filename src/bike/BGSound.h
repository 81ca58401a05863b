#pragma once
// A scene's background music: the audio source on the same object starts at
// set-up when music is switched on.
#include "platform/core/Behaviour.h"

namespace stuntline {

class BGSound : public Behaviour {
 public:
  void Start() override;
};

}  // namespace stuntline
