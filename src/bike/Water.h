#pragma once
// A water volume: the camera stops where it is while the bike and rider go on.
#include "platform/core/Behaviour.h"

namespace stuntline {

class Water : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace stuntline
