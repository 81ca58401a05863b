#pragma once
// Sits on bridge parts; it reads the part's orientation each frame and changes
// nothing, so a bridge behaves exactly as its physics makes it.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace stuntline {

class BridgeRotationPrivent : public Behaviour {
 public:
  void Update() override;

  Vec3 angles{0, 0, 0};  // the orientation read this frame, in degrees
};

}  // namespace stuntline
