/*
 * Keeps no flip state of its own, since the caller owns `armed`: with the default marks a look at
 * 215 sets it, and a later look at 325 returns Back and clears it.
 */
#include "bike/FlipCounter.h"

namespace stuntline {

Flip FlipCounter::Look(float angle, bool crashed, bool& armed) const {
  if (angle > marks_.armFrom && angle < marks_.armTo && !crashed) armed = true;
  if (!armed) return Flip::None;
  if (angle > marks_.backFlipAbove) {
    armed = false;
    return Flip::Back;
  }
  if (angle < marks_.frontFlipBelow) {
    armed = false;
    return Flip::Front;
  }
  return Flip::None;
}

}  // namespace stuntline
