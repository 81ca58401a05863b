/*
 * Keeps the playback state that the audio service reads and advances. Play and Stop only set flags
 * and the playhead; enabling joins the service, and disabling or destruction leaves it through
 * Detach.
 */
#include "platform/audio/AudioSource.h"

#include <filesystem>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace stuntline {

AudioSource::~AudioSource() { Detach(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;  // as on a device: a disabled source stays silent
  playingClip_ = clip.asset;
  time_ = 0.0;
  playing_ = true;
  restart_ = true;
}

void AudioSource::Stop() {
  playing_ = false;
  restart_ = false;
  time_ = 0.0;
}

std::string AudioSource::clipName() const {
  if (clip.asset) return clip.asset->name();
  return std::filesystem::path(clip.path).stem().string();
}

// With distances 1 and 500, a listener at 250.5 gets 249.5 / 499 = 0.5. The checks before the
// division rule out a zero or negative range.
float AudioSource::RollOff(float distance) const {
  if (distance <= minDistance) return 1.0f;
  if (distance >= maxDistance || maxDistance <= minDistance) return 0.0f;
  return (maxDistance - distance) / (maxDistance - minDistance);
}

void AudioSource::OnEnable() {
  if (AudioSystem* system = engine().Service<AudioSystem>()) system->Add(*this);
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Detach();
}

void AudioSource::OnDestroy() { Detach(); }

void AudioSource::Detach() {
  if (system_) system_->Remove(*this);
}

}  // namespace stuntline
