/*
 * Plays the course's effects through audio source references and reads the stored sound setting
 * again on each call, so a changed setting counts from the next effect on. Awake publishes the
 * holder, and Start then finds the engine source on the bike. The crash and star effects also stop
 * the engine loop.
 */
#include "bike/SoundManger.h"

#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<SoundManger> SoundManger::instance;

bool SoundManger::SoundOn(Engine& engine) {
  const Preferences* prefs = engine.Service<Preferences>();
  // A missing preferences service counts as on too; a stored value other than 1 is off.
  return !prefs || prefs->GetInt(PrefKeys::kSound, 1) == 1;
}

void SoundManger::PlayIfPresent(const Ref<AudioSource>& source) {
  // An unset source is skipped, so a scene may leave an effect out.
  if (AudioSource* s = source.Get()) s->Play();
}

void SoundManger::Awake() { instance = Ref<SoundManger>(this); }

void SoundManger::Start() {
  // The engine loop is the audio source on the bike body, child 2 of the bike root.
  if (Object* bike = engine().FindWithTag("Player"))
    if (Object* body = bike->GetChild(2)) engineSound = Ref<AudioSource>(body->GetComponent<AudioSource>());
}

void SoundManger::EngineSound() {
  if (SoundOn(engine())) PlayIfPresent(engineSound);
}

void SoundManger::GameOverSound() {
  if (!SoundOn(engine())) return;
  PlayIfPresent(crackSound);
  PlayIfPresent(crowdSound);
  PlayIfPresent(hitSound);
  if (AudioSource* s = engineSound.Get()) s->Stop();
}

void SoundManger::CoinSound() {
  if (SoundOn(engine())) PlayIfPresent(coinSound);
}

void SoundManger::StarSound() {
  if (!SoundOn(engine())) return;
  PlayIfPresent(starsSound);
  if (AudioSource* s = engineSound.Get()) s->Stop();
}

void SoundManger::PlayCheckPointSound() {
  if (SoundOn(engine())) PlayIfPresent(checkPointSound);
}

void SoundManger::PlayTireLandSound() {
  if (SoundOn(engine())) PlayIfPresent(tireLandSound);
}

}  // namespace stuntline
