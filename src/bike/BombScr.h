#pragma once
// A bomb: a wheel hitting it crashes the bike, costs a life and blows it up;
// a wheel in its trigger only crashes the bike.
#include "platform/core/Behaviour.h"

namespace stuntline {

class BombScr : public Behaviour {
 public:
  void OnCollisionEnter(Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace stuntline
