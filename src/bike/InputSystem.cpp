/*
 * Translates button values into fields of the BikeController on Bike, and dismisses the tutorial
 * prompts of course 0. Start settles which object Bike is; after that the controller is looked up
 * again on each call, and input is dropped when there is none. The brake, lean and jump tutorial
 * steps restart time and the engine sound once no other prompt they check is up, and all four
 * steps end by starting the coroutine that unlocks the buttons.
 */
#include "bike/InputSystem.h"

#include "bike/BikeController.h"
#include "bike/BikeRiderAnim.h"
#include "bike/SoundManger.h"
#include "level/GameManager.h"
#include "level/TimeCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "state/GlobalVariable.h"

namespace stuntline {

Ref<InputSystem> InputSystem::Instent;

BikeController* InputSystem::Controller() const { return Bike ? Bike->GetComponent<BikeController>() : nullptr; }

bool InputSystem::ControllerButton(Engine& engine, int button) {
  const Input* input = engine.Service<Input>();
  return input && input->GetControllerButton(button);
}

void InputSystem::Start() {
  Instent = Ref<InputSystem>(this);
  // A bike already in the scene wins. Otherwise Bike still holds the template, and it is replaced
  // by the new copy so that later input drives the copy and not the template.
  if (Object* placed = engine().FindWithTag("Player")) {
    Bike = Ref<Object>(placed);
  } else if (Object* templ = Bike.Get()) {
    Bike = Ref<Object>(&engine().Instantiate(*templ, templ->position(), templ->rotation()));
  }
}

void InputSystem::SetMobileInputHorizontal(int Mob) {
  BikeController* bike = Controller();
  if (!bike) return;
  bike->leftORright = Mob != 0;
  RigidBody* rear = bike->rearWheel ? bike->rearWheel->GetComponent<RigidBody>() : nullptr;
  // Only a forward lean asks for the other rear wheel mass: Mob = 1 passes true, while 0 and -1
  // both pass false, so a release restores it.
  if (rear) rear->SetMass(bike->RearWheelMassFor(Mob >= 1));
  if (Mob >= 1) {
    bike->right = true;
    BikeRiderAnim::BackFlip = true;
  } else {
    bike->right = false;
    BikeRiderAnim::BackFlip = false;
  }
  // Each event writes both directions, so no release is needed between them: going from 1 straight
  // to -1 clears right and BackFlip above, then sets left and LeftFlip here.
  if (Mob < 0) {
    BikeRiderAnim::LeftFlip = true;
    bike->left = true;
  } else {
    bike->left = false;
    BikeRiderAnim::LeftFlip = false;
  }
  bike->inputXValue = static_cast<float>(Mob);
}

void InputSystem::SetMobileInputVertical(int Mob) {
  BikeController* bike = Controller();
  if (!bike) return;
  // The controller's buttons count only when an on-screen drive button sends an event.
  if (Mob > 0 || ControllerButton(engine(), 2)) {
    TutorialAccelerate();
    TimeCounter::TimerBool = true;
    bike->accelerate = true;
  } else {
    bike->accelerate = false;
  }
  // Tested apart from the accelerate case, so one event can set both: Mob = 1 with controller
  // button 1 held gives accelerate and brake together.
  if (Mob < 0 || ControllerButton(engine(), 1)) {
    TutorialBrake();
    bike->brake = true;
  } else {
    bike->brake = false;
  }
}

void InputSystem::BikeJump() {
  if (BikeController* bike = Controller()) bike->BikeJump();
}

namespace {

// An unset panel counts as not active, so it cannot keep the tutorial waiting.
bool Active(const Ref<Object>& o) { return o && o->activeSelf(); }

void Hide(const Ref<Object>& o) {
  if (o) o->SetActive(false);
}

void PlayEngine(Engine& engine) {
  if (!SoundManger::SoundOn(engine)) return;
  if (SoundManger* sound = SoundManger::instance.Get())
    if (AudioSource* s = sound->engineSound.Get()) s->Play();
}

}  // namespace

// Unlike the other three steps, this one leaves the time scale and the engine sound alone.
void InputSystem::TutorialAccelerate() {
  if (GlobalVariable::SelectedLevel != 0) return;
  GameManager* gm = GameManager::insatnce.Get();
  if (!gm) return;
  Hide(gm->AccePanel);
  StartCoroutine(Timedely());
}

void InputSystem::TutorialBrake() {
  if (GlobalVariable::SelectedLevel != 0) return;
  GameManager* gm = GameManager::insatnce.Get();
  if (!gm) return;
  Hide(gm->BrackPanel);
  // While the jump prompt is still up, time and the engine sound are left as they are;
  // TutorialJump brings them back when that prompt is dismissed.
  if (!Active(gm->JumpPanel)) {
    engine().time().timeScale = 1;
    PlayEngine(engine());
  }
  StartCoroutine(Timedely());
}

void InputSystem::TutorialLeftRight() {
  if (GlobalVariable::SelectedLevel != 0) return;
  GameManager* gm = GameManager::insatnce.Get();
  if (!gm) return;
  Hide(gm->LeftRightPanel);
  if (!Active(gm->BrackPanel) && !Active(gm->JumpPanel)) {
    PlayEngine(engine());
    engine().time().timeScale = 1;
  }
  StartCoroutine(Timedely());
}

void InputSystem::TutorialJump() {
  if (GlobalVariable::SelectedLevel != 0) return;
  GameManager* gm = GameManager::insatnce.Get();
  if (!gm) return;
  Hide(gm->JumpPanel);
  if (!Active(gm->BrackPanel)) {
    PlayEngine(engine());
    engine().time().timeScale = 1;
  }
  StartCoroutine(Timedely());
}

Routine InputSystem::Timedely() {
  co_await WaitForEndOfFrame();
  // The manager is fetched after the wait and not carried across it, so the buttons belong to
  // whichever manager is current by then.
  if (GameManager* gm = GameManager::insatnce.Get())
    for (const Ref<Button>* b : {&gm->BrackButton, &gm->AcceButton, &gm->LeftButton, &gm->RightButton, &gm->JumpButton})
      if (Button* button = b->Get()) button->interactable = true;
}

}  // namespace stuntline
