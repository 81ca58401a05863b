#pragma once
// The course's sound-effect holder: the engine loop that the bike starts, and
// the one-shot effects, each heard only while sound effects are on.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace stuntline {

class SoundManger : public Behaviour {
 public:
  static Ref<SoundManger> instance;  // the running holder

  Ref<AudioSource> engineSound;  // from set-up on: the source on the bike body
  Ref<AudioSource> crackSound;
  Ref<AudioSource> crowdSound;
  Ref<AudioSource> hitSound;
  Ref<AudioSource> coinSound;
  Ref<AudioSource> starsSound;
  Ref<AudioSource> checkPointSound;
  Ref<AudioSource> tireLandSound;

  void Awake() override;
  void Start() override;

  void EngineSound();
  void GameOverSound();
  void CoinSound();
  void StarSound();
  void PlayCheckPointSound();
  void PlayTireLandSound();

  /// True while sound effects are switched on ("Sound", missing reads as on).
  static bool SoundOn(Engine& engine);

 private:
  static void PlayIfPresent(const Ref<AudioSource>& source);
};

}  // namespace stuntline
