#pragma once
// The course camera: trails its target from behind with damped height and
// heading, and always looks at it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace stuntline {

class SmoothFollow : public Behaviour {
 public:
  static Ref<SmoothFollow> Instent;  // the running follow camera
  static float height;               // above the target; kept across scenes

  Ref<Object> target;
  float distance = 10;
  float heightDamping = 2;
  float rotationDamping = 3;
  bool CamFlg = true;  // false freezes the camera's position; it still looks at the target

  void Start() override;
  void LateUpdate() override;
};

}  // namespace stuntline
