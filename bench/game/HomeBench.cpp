// The home scene: loaded asynchronously in place of a course scene, as the way
// home from a course does, from the load's start to its first interactive frame
// (the frame after the swap, when the menu has set itself up and answers its
// buttons), the course scene's teardown included. No sound device; drawn off
// screen with the argument 1 (the first load's pictures new to the GPU), game
// logic only with 0, as a headless run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "GameBenchKit.h"
#include "menu/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "state/GlobalVariable.h"

namespace stuntline {
namespace {

using bench::Clock;
using bench::GameEngine;
using bench::Ms;

void BM_HomeSceneLoadToFirstFrame(benchmark::State& state) {
  auto engine = GameEngine();
  if (!engine) return state.SkipWithError("no project settings");
  if (state.range(0) == 1 && !bench::AddOffscreenRenderer(*engine)) return state.SkipWithError("no GL context");
  engine->scenes().SetDeterministic(false);  // read beside the running scene, as on the phone
  double worstMs = 0, totalMs = 0, worstFrameMs = 0, firstFrameMs = 0;
  int loads = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalVariable::SelectedLevel = 1;
    GlobalVariable::PlayerLife = 3;
    if (!engine->scenes().LoadSceneNow("Levels")) return state.SkipWithError("the course scene did not load");
    for (int f = 0; f < 10; ++f) engine->Frame(1.0 / 60);
    state.ResumeTiming();
    const auto start = Clock::now();
    auto load = engine->scenes().LoadSceneAsync("Home");
    while (engine->scenes().loading() && !load->failed()) {
      const auto t0 = Clock::now();
      engine->Frame(1.0 / 60);
      worstFrameMs = std::max(worstFrameMs, Ms(Clock::now() - t0));
      ++frames;
    }
    if (load->failed()) return state.SkipWithError("the home scene did not load");
    const auto t0 = Clock::now();
    engine->Frame(1.0 / 60);
    firstFrameMs = std::max(firstFrameMs, Ms(Clock::now() - t0));
    const double ms = Ms(Clock::now() - start);
    if (!UIManager::Instance) return state.SkipWithError("the home menu did not set up");
    worstMs = std::max(worstMs, ms);
    totalMs += ms;
    ++loads;
  }
  state.counters["mean_load_ms"] = totalMs / std::max(loads, 1);
  state.counters["worst_load_ms"] = worstMs;
  state.counters["frames_while_loading"] = static_cast<double>(frames) / std::max(loads, 1);
  state.counters["longest_loading_frame_ms"] = worstFrameMs;  // the course drawn on, then the swap
  state.counters["longest_first_frame_ms"] = firstFrameMs;
}
BENCHMARK(BM_HomeSceneLoadToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace stuntline
