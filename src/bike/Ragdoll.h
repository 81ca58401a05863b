#pragma once
// The rider goes limp: while riding the whole figure is one kinematic body
// that the pose blend moves; the limbs' own bodies and joints wait switched
// off below it, so the ride never feels them. Release switches them on, hands
// every part the speed it had on the bike and lets the figure fall.
#include "platform/core/Behaviour.h"

namespace stuntline {

class Ragdoll : public Behaviour {
 public:
  float mass = 12;  // the figure's root (the pelvis) once it is limp
  float sleepThreshold = 0.05f;

  /// Switch the limbs' bodies and joints on; the root body turns dynamic. Once only.
  void Release();
  bool released() const { return released_; }

 private:
  bool released_ = false;
};

}  // namespace stuntline
