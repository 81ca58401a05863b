// The home scene: loaded asynchronously in place of a course scene, as the way
// home from a course does, from the load's start to its first interactive frame
// (the frame after the swap, when the menu has set itself up and answers its
// buttons), the course scene's teardown included. Game logic only (no drawing,
// no sound device), as a headless run.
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
  engine->scenes().SetDeterministic(false);  // read beside the running scene, as on the phone
  double worstMs = 0, totalMs = 0;
  int loads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalVariable::SelectedLevel = 1;
    GlobalVariable::PlayerLife = 3;
    if (!engine->scenes().LoadSceneNow("Levels")) return state.SkipWithError("the course scene did not load");
    for (int f = 0; f < 10; ++f) engine->Frame(1.0 / 60);
    state.ResumeTiming();
    const auto start = Clock::now();
    auto load = engine->scenes().LoadSceneAsync("Home");
    while (engine->scenes().loading() && !load->failed()) engine->Frame(1.0 / 60);
    if (load->failed()) return state.SkipWithError("the home scene did not load");
    engine->Frame(1.0 / 60);
    const double ms = Ms(Clock::now() - start);
    if (!UIManager::Instance) return state.SkipWithError("the home menu did not set up");
    worstMs = std::max(worstMs, ms);
    totalMs += ms;
    ++loads;
  }
  state.counters["mean_load_ms"] = totalMs / std::max(loads, 1);
  state.counters["worst_load_ms"] = worstMs;
}
BENCHMARK(BM_HomeSceneLoadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace stuntline
