#include "level/StarScript.h"

#include "bike/BikeController.h"
#include "level/LevelNavigation.h"
#include "level/ObjectNumber.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/Preferences.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

void StarScript::Start() {
  const auto number = ObjectNumber::Of(object());
  if (number && GlobalVariable::LevelpikCoin >= *number) object().SetActive(false);
}

void StarScript::Update() {
  // A fixed turn a frame, paused or not: the stars keep spinning on the pause panel.
  object().SetLocalRotation(object().localRotation() * AngleAxisDegrees(-2, kUp));
}

void StarScript::OnTriggerEnter(Collider&) {
  if (BikeController::crash || collected_) return;
  const auto number = ObjectNumber::Of(object());
  if (!number) return;
  collected_ = true;
  GlobalVariable::LevelpikCoin += 1;
  if (LevelNavigation* nav = engine().FindObjectOfType<LevelNavigation>()) nav->CoinDisble(*number);
  const Preferences* prefs = engine().Service<Preferences>();
  if (!prefs || prefs->GetInt(PrefKeys::kSound, 1) == 1)
    if (AudioSource* sound = object().GetComponent<AudioSource>()) sound->Play();
  if (ParticleSystem* burst = object().GetComponent<ParticleSystem>()) burst->Play();
  if (Object* look = object().GetChild(0)) look->SetActive(false);
  // The star stays so its sound and burst play out; without its sphere it cannot be taken again.
  if (SphereCollider* sphere = object().GetComponent<SphereCollider>()) engine().Destroy(*sphere);
}

}  // namespace stuntline
