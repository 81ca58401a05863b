/*
 * Describes the audio components to the registry and gives the engine a clip loader that always
 * hands back a clip, real or silent.
 */
#include "platform/audio/AudioClasses.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace stuntline {

// The name "clip" appears twice on purpose: Field binds the asset reference itself, while State
// reports only a readable name computed from the source.
void RegisterAudioClasses(Registry& registry) {
  registry.Class<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .State("clip", [](const AudioSource& s) { return s.clipName(); })
      .State("playing", [](const AudioSource& s) { return s.isPlaying(); });
  registry.Class<AudioListener>("AudioListener").OnePerObject().State("volume", [](const AudioListener& l) { return l.volume(); });
}

void RegisterAudioAssets(Engine& engine) {
  // The loader's own error parameter is left unused, since a failure is logged here and answered
  // with an empty clip named after the file, so callers see a successful load.
  engine.RegisterAssetLoader<AudioClip>([](Engine&, const std::filesystem::path& path, std::string&) {
    std::string error;
    if (auto clip = AudioClip::Load(path, error)) return clip;
    // A broken sound must not take its scene down: the source plays silence.
    LogError("audio", "{}; playing silence instead", error);
    return AudioClip::Silent(path.stem().string());
  });
}

}  // namespace stuntline
