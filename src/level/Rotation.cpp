#include "level/Rotation.h"

#include "platform/core/Object.h"

namespace stuntline {

void Rotation::Update() {
  // Per frame, not per second, and whatever the time scale: props turn on while paused.
  object().SetLocalRotation(object().localRotation() * AngleAxisDegrees(2, kForward));
}

}  // namespace stuntline
