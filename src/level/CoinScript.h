#pragma once
// A coin: touched once, counted and gone. The balance itself is not changed.
#include "platform/core/Behaviour.h"

namespace stuntline {

class CoinScript : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;

 private:
  bool taken_ = false;  // two colliders touching in one step take it once
};

}  // namespace stuntline
