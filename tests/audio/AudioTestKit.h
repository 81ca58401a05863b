#pragma once
// Shared set-up of the audio suites: an engine with the audio service and
// classes, and clips made from formulas.
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace stuntline::test {

inline std::unique_ptr<Engine> MakeAudioEngine(AudioConfig config = {.headless = true}) {
  auto engine = std::make_unique<Engine>(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
  RegisterAudioClasses(engine->registry());
  RegisterAudioAssets(*engine);
  engine->AddService<AudioSystem>(config);
  return engine;
}

/// A mono sine of the given frequency and amplitude (0..1).
inline std::shared_ptr<AudioClip> SineClip(double hz, double seconds, double amplitude = 0.5, int rate = 44100) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(
        32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  return std::make_shared<AudioClip>("sine", rate, 1, std::move(samples));
}

/// A source with playOnAwake off holding the clip, on a new object (or the given one).
inline AudioSource& AddSource(Engine& engine, std::shared_ptr<AudioClip> clip, Object* on = nullptr) {
  Object& o = on ? *on : engine.CreateObject("Speaker");
  auto* source = o.AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = AssetRef<AudioClip>{clip ? "sounds/" + clip->name() + ".ogg" : "", std::move(clip)};
  return *source;
}

}  // namespace stuntline::test
