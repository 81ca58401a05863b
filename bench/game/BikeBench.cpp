// The bike with its rider on the test track, accelerating: game logic and
// physics per 60 Hz frame (no drawing, no sound device); and the renderer's CPU
// cost on the same ride, headless at 1280x720 among the game's own objects and
// components.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/GameClasses.h"
#include "bike/InputSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UiSystem.h"

namespace stuntline {
namespace {

// The test track from its start with the throttle held, as the game runs it;
// null (with the state skipped) when it cannot be set up.
std::unique_ptr<Engine> StartRide(benchmark::State& state, bool drawn) {
  SetLogVerbose(false);
  auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
  if (!settings) {
    state.SkipWithError("no project settings");
    return nullptr;
  }
  auto engine = std::make_unique<Engine>(std::move(*settings));
  RegisterGameClasses(*engine);
  engine->AddService<Preferences>(Preferences::InMemory());
  engine->AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  UiSystem& ui = engine->AddService<UiSystem>();
  engine->AddService<PhysicsWorld>();
  engine->AddService<AudioSystem>(AudioConfig{.headless = true});
  if (drawn) {
    Renderer& renderer = engine->AddService<Renderer>(RendererConfig{.headless = true});
    if (!renderer.ready()) {
      state.SkipWithError("no GL context");
      return nullptr;
    }
    renderer.SetScreenQuadSource([&ui](std::vector<ScreenQuad>& quads) { ui.BuildQuads(quads); });
  }
  if (!engine->scenes().LoadSceneNow("TestTrack")) {
    state.SkipWithError("TestTrack did not load");
    return nullptr;
  }
  engine->Frame(1.0 / 60);
  if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);
  return engine;
}

void Restart(benchmark::State& state, Engine& engine) {
  state.PauseTiming();
  engine.scenes().LoadSceneNow("TestTrack");
  engine.Frame(1.0 / 60);
  if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);
  state.ResumeTiming();
}

double Median(std::vector<double>& values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_BikeOnTestTrackAccelerating(benchmark::State& state) {
  auto engine = StartRide(state, false);
  if (!engine) return;
  std::vector<double> frameUs;
  for (auto _ : state) {
    // Each run rides from the start for six seconds.
    for (int i = 0; i < 360; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      engine->Frame(1.0 / 60);
      frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    Restart(state, *engine);
  }
  if (frameUs.empty()) return;
  state.counters["median_us"] = Median(frameUs);
  state.counters["p99_us"] = frameUs[std::min(frameUs.size() - 1, frameUs.size() * 99 / 100)];
  state.counters["frames"] = static_cast<double>(frameUs.size());
}
BENCHMARK(BM_BikeOnTestTrackAccelerating)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the renderer's CPU side costs on the ride: finding what to draw
// (gather), that plus culling and sorting (prepare), and the whole submission.
void BM_BikeOnTestTrackDrawn(benchmark::State& state) {
  auto engine = StartRide(state, true);
  if (!engine) return;
  const Renderer& renderer = *engine->Service<Renderer>();
  std::vector<double> gatherUs, prepareUs, submitMs;
  for (auto _ : state) {
    // Each run rides from the start for four seconds.
    for (int i = 0; i < 240; ++i) {
      engine->Frame(1.0 / 60);
      glFinish();  // the software rasteriser's work stays inside the frame it belongs to
      gatherUs.push_back(renderer.stats().gatherMs * 1000.0);
      prepareUs.push_back(renderer.stats().prepareMs * 1000.0);
      submitMs.push_back(renderer.stats().cpuSubmitMs);
    }
    Restart(state, *engine);
  }
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["objects"] = static_cast<double>(engine->objects().size());
  state.counters["gather_us"] = Median(gatherUs);
  state.counters["prepare_us"] = Median(prepareUs);
  state.counters["cpu_submit_ms"] = Median(submitMs);
  state.SetLabel(renderer.contextDescription());
}
BENCHMARK(BM_BikeOnTestTrackDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace stuntline
