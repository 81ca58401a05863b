/*
 * Clears CamFlg on the current follow camera when a wheel or the rider enters; nothing here sets
 * it again.
 */
#include "bike/Water.h"

#include "bike/SmoothFollow.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace stuntline {

void Water::OnTriggerEnter(Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag != "Wheel" && tag != "BikeMan") return;
  if (SmoothFollow* camera = SmoothFollow::Instent.Get()) camera->CamFlg = false;
}

}  // namespace stuntline
