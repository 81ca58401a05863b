// The renderer's CPU cost on the real test track, headless at 1280x720, with
// every game class registered and the bike riding: what finding, culling and
// sorting the drawables costs among the game's other components, and the whole
// submission of a frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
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

double Median(std::vector<double>& values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TestTrackRendered(benchmark::State& state) {
  SetLogVerbose(false);
  auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
  if (!settings) return state.SkipWithError("no project settings");
  Engine engine(std::move(*settings));
  RegisterGameClasses(engine);
  engine.AddService<Preferences>(Preferences::InMemory());
  engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  UiSystem& ui = engine.AddService<UiSystem>();
  engine.AddService<PhysicsWorld>();
  engine.AddService<AudioSystem>(AudioConfig{.headless = true});
  RendererConfig config;
  config.headless = true;
  Renderer& renderer = engine.AddService<Renderer>(config);
  if (!renderer.ready()) return state.SkipWithError("no GL context");
  renderer.SetScreenQuadSource([&ui](std::vector<ScreenQuad>& quads) { ui.BuildQuads(quads); });
  if (!engine.scenes().LoadSceneNow("TestTrack")) return state.SkipWithError("TestTrack did not load");
  engine.Frame(1.0 / 60);
  if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);

  std::vector<double> gatherUs, prepareUs, submitMs;
  for (auto _ : state) {
    // Each run rides from the start for four seconds.
    for (int i = 0; i < 240; ++i) {
      engine.Frame(1.0 / 60);
      glFinish();  // the software rasteriser's work stays inside the frame it belongs to
      gatherUs.push_back(renderer.stats().gatherMs * 1000.0);
      prepareUs.push_back(renderer.stats().prepareMs * 1000.0);
      submitMs.push_back(renderer.stats().cpuSubmitMs);
    }
    state.PauseTiming();
    engine.scenes().LoadSceneNow("TestTrack");
    engine.Frame(1.0 / 60);
    if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);
    state.ResumeTiming();
  }
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["objects"] = static_cast<double>(engine.objects().size());
  state.counters["gather_us"] = Median(gatherUs);
  state.counters["prepare_us"] = Median(prepareUs);
  state.counters["cpu_submit_ms"] = Median(submitMs);
  state.SetLabel(renderer.contextDescription());
}
BENCHMARK(BM_TestTrackRendered)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace stuntline
