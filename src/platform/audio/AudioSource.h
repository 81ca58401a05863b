#pragma once
// A sound player on an object. Its state (playing, where in the clip, pitch,
// volume) is kept by the source itself and advanced by the audio service in
// real (unscaled) time, identically with and without a sound device: a clip
// that does not loop ends after its duration / pitch seconds, so headless runs
// and the dump see what a player would hear. The global time scale does not
// slow sounds; a pitch of 0 or less holds the playhead.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace stuntline {

class AudioSystem;

class AudioSource : public Component {
 public:
  /// The sound to play.
  AssetRef<AudioClip> clip;
  /// Play when the source becomes active and enabled (only when a clip is set).
  bool playOnAwake = true;
  /// Start again from the beginning at the end of the clip.
  bool loop = false;
  /// Loudness, 0 to 1.
  float volume = 1.0f;
  /// Playback speed and pitch: 2 plays an octave higher in half the time.
  float pitch = 1.0f;
  /// 0 plays flat (no roll-off, no panning), 1 places the sound at the object's
  /// position; in between blends the roll-off. Panned when above 0.5.
  float spatialBlend = 0.0f;
  /// Full loudness up to this distance from the listener.
  float minDistance = 1.0f;
  /// Silent from this distance on; the loudness falls linearly in between.
  float maxDistance = 500.0f;

  AudioSource() = default;
  ~AudioSource() override;

  /// Play the clip from its start (restarting it when already playing); a source
  /// that is not active and enabled does not play.
  void Play();
  /// Stop playing and rewind.
  void Stop();
  /// True from Play until Stop, the end of a clip that does not loop, or disabling.
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip (at pitch 1) of the playhead.
  double time() const { return time_; }
  /// The clip being played (kept from Play even when clip changes meanwhile).
  const AudioClip* playingClip() const { return playingClip_.get(); }
  /// The clip's name for the dump: the loaded clip's name, else the file name without extension.
  std::string clipName() const;
  /// Distance roll-off factor (1 near, 0 far) for a listener at the given distance.
  float RollOff(float distance) const;
  /// Loudness as last mixed: volume x roll-off x the global volume (0 while stopped).
  float audibleGain() const { return playing_ ? gain_ : 0.0f; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  void Detach();

  AudioSystem* system_ = nullptr;  // set while active and enabled with a service running
  std::shared_ptr<AudioClip> playingClip_;
  double time_ = 0.0;
  float gain_ = 0.0f;
  bool playing_ = false;
  bool restart_ = false;       // the device voice must start from the beginning
  unsigned voice_ = 0;         // device source name; 0 while none is held
  std::uint64_t voiceBuffer_ = 0;  // clip id queued on the voice
};

}  // namespace stuntline
