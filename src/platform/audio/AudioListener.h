#pragma once
// Marks the object that hears: sounds placed in 3D roll off with their distance
// to it and pan by its rotation. Without one, the object named "Main Camera" hears.
#include "platform/core/Component.h"

namespace stuntline {

class AudioSystem;

class AudioListener : public Component {
 public:
  AudioListener() = default;
  ~AudioListener() override;

  /// The global volume of everything heard (the audio service's), 0 to 1; 1 without a service.
  float volume() const;
  /// Set the global volume (0 mutes every sound); ignored without a service.
  void SetVolume(float volume);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace stuntline
