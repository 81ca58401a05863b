/*
 * Turns a wheel's entry into a tutorial prompt: the zone's object name picks one of three
 * branches, and each shows its panel and buttons through the GameManager and locks the other
 * controls. The checks come before the freeze and the trigger is destroyed last, so an entry that
 * fails a check leaves the zone able to prompt later.
 */
#include "level/TutorialScript.h"

#include "bike/SoundManger.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace stuntline {

namespace {

void Lock(const Ref<Button>& button) {
  if (button) button->interactable = false;
}

void ShowButton(const Ref<Button>& button) {
  if (button) button->object().SetActive(true);
}

}  // namespace

void TutorialScript::OnTriggerEnter(Collider& other) {
  if (other.object().tag() != "Wheel") return;
  GameManager* gm = GameManager::insatnce.Get();
  const std::string& zone = object().name();
  const bool brake = zone == "BrakePoint", lean = zone == "LeftRightPoint", jump = zone == "JumpPoint";
  // Both wheels may enter in one step; the collider already on its way out has prompted.
  Collider* trigger = object().GetComponent<Collider>();
  // Tested before time stops: without a GameManager there is no panel or button to show, and the
  // game would stand frozen with no prompt.
  if (!gm || !trigger || !(brake || lean || jump)) return;
  engine().time().timeScale = 0;
  if (SoundManger* sound = SoundManger::instance.Get())
    if (AudioSource* engineSound = sound->engineSound.Get()) engineSound->Stop();
  if (brake) {
    if (gm->BrackPanel) gm->BrackPanel->SetActive(true);
    ShowButton(gm->BrackButton);
    // A lean or jump prompt met earlier locks the brake, so it has to be unlocked here before it
    // can answer this one.
    if (gm->BrackButton) gm->BrackButton->interactable = true;
    for (const Ref<Button>* b : {&gm->JumpButton, &gm->AcceButton, &gm->LeftButton, &gm->RightButton}) Lock(*b);
  } else if (lean) {
    if (gm->LeftRightPanel) gm->LeftRightPanel->SetActive(true);
    ShowButton(gm->LeftButton);
    ShowButton(gm->RightButton);
    // Lean forward shows but stays locked: the prompt asks for lean back first.
    for (const Ref<Button>* b : {&gm->JumpButton, &gm->AcceButton, &gm->BrackButton, &gm->RightButton}) Lock(*b);
  } else {
    if (gm->JumpPanel) gm->JumpPanel->SetActive(true);
    ShowButton(gm->JumpButton);
    for (const Ref<Button>* b : {&gm->BrackButton, &gm->AcceButton, &gm->LeftButton, &gm->RightButton}) Lock(*b);
  }
  engine().Destroy(*trigger);
}

}  // namespace stuntline
