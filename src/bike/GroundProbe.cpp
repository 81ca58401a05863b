/*
 * Derives each flag from a single comparison, so a rear OtherCollider leaves onGround and inAir
 * both false.
 */
#include "bike/GroundProbe.h"

namespace stuntline {

GroundProbe::State GroundProbe::Read(Finding rear, Finding front) {
  State s;
  s.onGround = rear == Finding::Ground;
  s.inAir = rear == Finding::Nothing;
  s.frontWheelInAir = front == Finding::Nothing;
  return s;
}

}  // namespace stuntline
