/*
 * Copies the object's Euler angles into a public field every frame.
 */
#include "level/BridgeRotationPrivent.h"

#include "platform/core/Object.h"

namespace stuntline {

void BridgeRotationPrivent::Update() { angles = object().eulerAngles(); }

}  // namespace stuntline
