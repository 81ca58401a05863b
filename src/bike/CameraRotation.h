#pragma once
// The home menu camera: sways with the phone's tilt, and turns the showcase
// bike with it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace stuntline {

class CameraRotation : public Behaviour {
 public:
  Ref<Object> Bike;     // the showcase bike
  Ref<Object> FistPos;  // where the showcase bike stands
  bool BikeSelection = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// One step of the camera's move to the home scene's "BikePos" object.
  void CameraMotion();

 private:
  float X = 0, Y = 0, Z = 0;
  Ref<Object> bikePos_;
};

}  // namespace stuntline
