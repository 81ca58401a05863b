/*
 * Registers the listener with the audio service while enabled and forwards volume calls to that
 * service, which holds the one shared value.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace stuntline {

// Covers a listener destroyed while still registered, so the service is told before the object
// goes.
AudioListener::~AudioListener() {
  if (system_) system_->RemoveListener(*this);
}

float AudioListener::volume() const {
  const AudioSystem* system = engine().Service<AudioSystem>();
  return system ? system->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (AudioSystem* system = engine().Service<AudioSystem>()) system->SetVolume(volume);
}

void AudioListener::OnEnable() {
  if (AudioSystem* system = engine().Service<AudioSystem>()) system->AddListener(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->RemoveListener(*this);
}

}  // namespace stuntline
