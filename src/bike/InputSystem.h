#pragma once
// The rider's input on a course: the on-screen buttons (and a controller's two
// buttons) set the bike's intention fields, the lean selects the rider's pose,
// and on the tutorial course each control the prompt asks for unlocks the rest.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace stuntline {

class BikeController;

class InputSystem : public Behaviour {
 public:
  static Ref<InputSystem> Instent;

  /// In the scene a bike template; from set-up on, the bike root tagged "Player".
  Ref<Object> Bike;

  void Start() override;

  /// Lean buttons: -1 lean back, +1 lean forward, 0 release.
  void SetMobileInputHorizontal(int Mob);
  /// Drive buttons: +1 accelerate, -1 brake, 0 release.
  void SetMobileInputVertical(int Mob);
  void BikeJump();
  void TutorialAccelerate();
  void TutorialBrake();
  void TutorialLeftRight();
  void TutorialJump();
  /// At the end of the frame, make the five control buttons interactive again.
  Routine Timedely();

 private:
  BikeController* Controller() const;
  static bool ControllerButton(Engine& engine, int button);
};

}  // namespace stuntline
