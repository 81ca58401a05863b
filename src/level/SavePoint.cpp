/*
 * Places the bike at checkpoints and replaces it after a crash. Awake and OnTriggerEnter share the
 * stored kSavePoint number: a passing wheel writes it, and Awake and Reset read it. Reset builds
 * the new bike first, then points the camera, input and sound at it, and removes the wreck last.
 */
#include "level/SavePoint.h"

#include "bike/BikeController.h"
#include "bike/BikePos.h"
#include "bike/InputSystem.h"
#include "bike/SmoothFollow.h"
#include "bike/SoundManger.h"
#include "level/CanvasManager.h"
#include "level/LevelNavigation.h"
#include "level/PlayerLife.h"
#include "level/TimeCounter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "services/GoogleAds.h"
#include "state/GlobalVariable.h"
#include "level/ObjectNumber.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"

namespace stuntline {

void SavePoint::Awake() {
  const Preferences* prefs = engine().Service<Preferences>();
  const int stored = prefs ? prefs->GetInt(PrefKeys::kSavePoint, 0) : 0;
  const auto number = ObjectNumber::Of(object());
  // Numbers must be unique within a course, since two matching checkpoints would each create a
  // bike.
  if (!number || *number != stored) return;
  // A course with no matching checkpoint still gets its bike: the rider input makes one.
  if (Object* bike = engine().Instantiate(Player, object().position(), object().rotation()))
    pl = Ref<Object>(bike);
}

void SavePoint::OnTriggerEnter(Collider& other) {
  if (other.object().tag() != "Wheel" || BikeController::crash) return;
  const auto number = ObjectNumber::Of(object());
  if (!number) return;
  if (Object* flag = object().GetChild(0))
    if (Animator* wave = flag->GetComponent<Animator>()) wave->SetEnabled(true);
  // This stores the last checkpoint touched, not the highest: passing 3 and then 2 stores 2.
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, *number);
}

void SavePoint::Reset() {
  // Three lives here can mean PlayerLife::Life has just refilled them after the last loss, which
  // also set the stored checkpoint to 0.
  if (GlobalVariable::PlayerLife == 3)
    if (GoogleAds* ads = GoogleAds::Instance.Get()) ads->ShowInterstitial();
  // The wreck must be found before the new bike is created, or the search could return the new one
  // and it would be destroyed at the end.
  BikeController* wreck = engine().FindObjectOfType<BikeController>();
  Ref<Object> oldBike(wreck ? &wreck->object() : nullptr);
  engine().time().timeScale = 1;
  TimeCounter::TimerBool = true;  // the time ridden so far runs on
  if (CanvasManager* canvas = CanvasManager::Instance.Get())
    if (canvas->LoadingPanel) canvas->LoadingPanel->SetActive(false);

  // A stored number with no checkpoint of its own falls back to the course start.
  Object* points = engine().Find("SavePoites");
  const Preferences* prefs = engine().Service<Preferences>();
  const int stored = prefs ? prefs->GetInt(PrefKeys::kSavePoint, 0) : 0;
  // Reset finds a checkpoint by child position while Awake goes by name, so the two must agree:
  // the checkpoint named "2" has to be the third child.
  Object* at = points ? points->GetChild(stored) : nullptr;
  if (!at && points) {
    LogWarning("level", "checkpoint {} is not under SavePoites; the bike starts again at the course start", stored);
    at = points->GetChild(0);
  }
  if (!at) at = &object();
  Object* bike = engine().Instantiate(Player, at->position(), at->rotation());
  // Leaving here keeps the wreck in place, with camera and input still on it.
  if (!bike) {
    LogWarning("level", "{}: no bike to respawn", object().Path());
    return;
  }
  SmoothFollow* camera = SmoothFollow::Instent.Get();
  if (camera) camera->CamFlg = true;
  // Input, camera, rig and sound must let go of the old bike before it is destroyed below.
  if (InputSystem* input = InputSystem::Instent.Get()) input->Bike = Ref<Object>(bike);
  BikePos* rig = engine().FindObjectOfType<BikePos>();
  if (camera && rig) camera->target = Ref<Object>(&rig->object());
  Object* body = bike->GetChild(2);
  if (rig) rig->bike = Ref<Object>(body);
  if (SoundManger* sounds = SoundManger::instance.Get())
    sounds->engineSound = Ref<AudioSource>(body ? body->GetComponent<AudioSource>() : nullptr);
  if (rig)
    if (BikeController* fresh = bike->GetComponent<BikeController>()) rig->body = fresh->body;
  if (LevelNavigation* nav = LevelNavigation::Instent.Get()) nav->BombReset();
  // Runs after the lives are settled, since it draws the hearts from the current count and clears
  // the time at 3.
  if (PlayerLife* lives = PlayerLife::Instance.Get()) lives->Reset();
  if (oldBike) engine().Destroy(*oldBike);
  if (Object* rider = engine().FindWithTag("DeadMan")) engine().Destroy(*rider);
}

}  // namespace stuntline
