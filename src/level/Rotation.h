#pragma once
// A spinning prop: a fixed turn about its own z axis every frame.
#include "platform/core/Behaviour.h"

namespace stuntline {

class Rotation : public Behaviour {
 public:
  void Update() override;
};

}  // namespace stuntline
