#pragma once
// The course's in-level panels. The bike writes two of its labels: the air
// time, and the flip label with its "FlipTextAmin" state.
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace stuntline {

class CanvasManager : public Behaviour {
 public:
  static Ref<CanvasManager> Instance;

  Ref<Text> AirtimeText;
  Ref<Text> flipLabel;

  void Awake() override;
};

}  // namespace stuntline
