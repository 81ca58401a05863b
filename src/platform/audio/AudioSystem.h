#pragma once
// The audio service: owns the OpenAL device and context, advances every
// source's playhead at the start of each frame (real time) and, after the late
// handlers, mixes what changed: listener pose, each source's gain, pitch,
// position and voice. Without a device (headless, or no sound card) the same
// state machine runs and nothing is heard.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Service.h"

namespace stuntline {

class AudioListener;
class AudioSource;
class Engine;
class Object;

/// How the audio service starts.
struct AudioConfig {
  /// Open no device at all: every source keeps its state and nothing is heard.
  bool headless = false;
  /// Mix into memory through OpenAL's loopback device (read with RenderLoopback), faster than real time.
  bool loopback = false;
  /// Output rate of the loopback device.
  int loopbackSampleRate = 44100;
};

class AudioSystem : public EngineService {
 public:
  /// Open the default device, the loopback device, or none (see AudioConfig).
  explicit AudioSystem(AudioConfig config = {});
  /// Free every voice and buffer, then close the device.
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void Attach(Engine& engine) override;
  /// Advance every playing source by the frame's real time; clips that end stop.
  void BeginFrame(double unscaledDt) override;
  /// Apply the frame's changes to the device: listener, gains, pitches, positions, starts and stops.
  void Render(float alpha) override;
  /// Hold every voice and playhead while the app is paused.
  void AppPaused(bool paused) override;
  void Shutdown() override;

  /// The global volume of everything heard, 0 to 1.
  float volume() const { return volume_; }
  /// Set the global volume (0 mutes every sound; not saved).
  void SetVolume(float volume);
  /// True when mixed sound goes somewhere (a sound card or the loopback).
  bool hasDevice() const;
  /// Mix the next frames into interleaved stereo floats; empty unless the loopback device is open.
  std::vector<float> RenderLoopback(int frames);
  /// Output rate of the loopback device, 0 without one.
  int loopbackSampleRate() const;
  /// The object that hears: the first active AudioListener's, else the active
  /// "Main Camera"; null when there is neither (then the world origin hears).
  Object* listenerObject() const;
  /// Sources active and enabled now.
  int sourceCount() const { return static_cast<int>(sources_.size()); }
  /// Device voices held by playing sources.
  int voiceCount() const;

 private:
  friend class AudioSource;
  friend class AudioListener;
  struct Device;
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  void ReleaseVoice(AudioSource& source);
  void CloseDevice();

  AudioConfig config_;
  Engine* engine_ = nullptr;
  std::unique_ptr<Device> device_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  float volume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace stuntline
