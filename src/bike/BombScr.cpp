/*
 * Turns a wheel's contact into a crash through static flags shared with the bike, the timer and
 * the life count. The solid contact tests the crash flag before raising it, so further hits during
 * the same crash cost no more lives and replay no sounds.
 */
#include "bike/BombScr.h"

#include "bike/BikeController.h"
#include "bike/BodyTrigger.h"
#include "level/TimeCounter.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "state/GlobalVariable.h"

namespace stuntline {

void BombScr::OnCollisionEnter(Collision& collision) {
  if (collision.object().tag() != "Wheel") return;
  if (!BikeController::crash) {
    GlobalVariable::PlayerLife -= 1;
    BikeController::crash = true;
    TimeCounter::TimerBool = false;
    if (BodyTrigger* body = BodyTrigger::Instance.Get()) body->PlaySound();
  }
  BikeController::crash = true;
  // The blast has to be child 0 of the bomb. Hiding only the renderer leaves the bomb object
  // active, and with it the blast below it.
  if (Object* blast = object().GetChild(0)) blast->SetActive(true);
  if (MeshRenderer* look = object().GetComponent<MeshRenderer>()) look->SetEnabled(false);
}

void BombScr::OnTriggerEnter(Collider& other) {
  if (other.object().tag() == "Wheel") BikeController::crash = true;
}

}  // namespace stuntline
