#pragma once
// The starting panel's two lines: the course's target time and star target.
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace stuntline {

class LevelStart : public Behaviour {
 public:
  Ref<Text> TimeText;
  Ref<Text> StarText;

  void Start() override;
};

}  // namespace stuntline
