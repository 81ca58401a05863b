// The bike with its rider on the test track, accelerating: game logic and
// physics per 60 Hz frame (no drawing, no sound device).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameClasses.h"
#include "bike/InputSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UiSystem.h"

namespace stuntline {
namespace {

void BM_BikeOnTestTrackAccelerating(benchmark::State& state) {
  SetLogVerbose(false);
  auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
  if (!settings) return state.SkipWithError("no project settings");
  Engine engine(std::move(*settings));
  RegisterGameClasses(engine);
  engine.AddService<Preferences>(Preferences::InMemory());
  engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  engine.AddService<UiSystem>();
  engine.AddService<PhysicsWorld>();
  engine.AddService<AudioSystem>(AudioConfig{.headless = true});
  if (!engine.scenes().LoadSceneNow("TestTrack")) return state.SkipWithError("TestTrack did not load");
  engine.Frame(1.0 / 60);
  if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);

  std::vector<double> frameUs;
  for (auto _ : state) {
    // Each run rides from the start for six seconds.
    for (int i = 0; i < 360; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.Frame(1.0 / 60);
      frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.PauseTiming();
    engine.scenes().LoadSceneNow("TestTrack");
    engine.Frame(1.0 / 60);
    if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);
    state.ResumeTiming();
  }
  std::sort(frameUs.begin(), frameUs.end());
  if (frameUs.empty()) return;
  state.counters["median_us"] = frameUs[frameUs.size() / 2];
  state.counters["p99_us"] = frameUs[std::min(frameUs.size() - 1, frameUs.size() * 99 / 100)];
  state.counters["frames"] = static_cast<double>(frameUs.size());
}
BENCHMARK(BM_BikeOnTestTrackAccelerating)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace stuntline
