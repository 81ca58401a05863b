#pragma once
// A zone of the tutorial course. A wheel entering it freezes the game and
// prompts for the control the zone is named after: "BrakePoint" the brake,
// "LeftRightPoint" the lean, "JumpPoint" the jump. Only the prompted button
// can be pressed until it is; the zone's collider goes, so it prompts once a
// run, a respawn included. Zones of other names do nothing.
#include "platform/core/Behaviour.h"

namespace stuntline {

class TutorialScript : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace stuntline
