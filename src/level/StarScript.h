#pragma once
// A star pickup named "1", "2" or "3": collected once per run, it hides its
// marker on the progress bar, plays its sound and burst and hides its look.
#include "platform/core/Behaviour.h"

namespace stuntline {

class StarScript : public Behaviour {
 public:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool collected_ = false;  // two colliders touching in one step collect it once
};

}  // namespace stuntline
