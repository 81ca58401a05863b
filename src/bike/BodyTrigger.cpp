#include "bike/BodyTrigger.h"

#include "bike/BikeController.h"
#include "level/TimeCounter.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Preferences.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<BodyTrigger> BodyTrigger::Instance;

void BodyTrigger::Awake() { Instance = Ref<BodyTrigger>(this); }

void BodyTrigger::Start() {
  fisttimecall = false;
  const struct {
    Ref<AudioSource>& source;
    const AssetRef<AudioClip>& clip;
  } sounds[] = {{bonesCrackSC, bonesCrackSound}, {hitSC, hitSound}, {oohCrowdSC, oohCrowdSound}};
  for (const auto& s : sounds) {
    auto* source = object().AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0;  // heard whatever the camera's distance, as the other effects
    source->clip = s.clip;
    s.source = Ref<AudioSource>(source);
  }
}

void BodyTrigger::PlaySound() {
  // The crash sounds obey the effects setting like every other effect.
  const Preferences* prefs = engine().Service<Preferences>();
  if (prefs && prefs->GetInt(PrefKeys::kSound, 1) != 1) return;
  for (const Ref<AudioSource>* s : {&bonesCrackSC, &hitSC, &oohCrowdSC})
    if (*s) (*s)->Play();
}

void BodyTrigger::OnTriggerEnter(Collider& other) {
  // The head crashes on whatever solid it meets; the course's trigger volumes
  // (checkpoints, pickups, water, the finish) are things it passes through.
  if (object().name() == kHeadBone && !other.isTrigger() && !BikeController::crash) {
    BikeController::crash = true;
    PlaySound();
  }
  if (other.object().tag() == "Finish" && !BikeController::crash) {
    BikeController::isControllable = false;
    if (BikeController* bike = object().root().GetComponent<BikeController>())
      if (bike->rearWheel)
        if (RigidBody* rear = bike->rearWheel->GetComponent<RigidBody>()) rear->SetFreezeRotation(true);
    return;
  }
  const Preferences* prefs = engine().Service<Preferences>();
  const bool completed = prefs && prefs->GetInt(PrefKeys::kLvlComplete, 0) != 0;
  if (other.object().tag() == "Road" && !fisttimecall && !completed && !BikeController::crash) {
    GlobalVariable::PlayerLife -= 1;
    BikeController::crash = true;
    TimeCounter::TimerBool = false;
    PlaySound();
    fisttimecall = true;
  }
}

}  // namespace stuntline
