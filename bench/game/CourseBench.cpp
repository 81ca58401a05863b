// The course scenes: a course scene with its eleven course roots loaded in
// place of the running one, from the load's start to its first interactive
// frame (the old scene's teardown included), with the longest frame the old
// scene ran meanwhile and the frame that built and swapped in the new one; and course 1 ridden at full throttle to its finish, as
// game seconds per wall second. Game logic and physics only (no drawing, no
// sound device), as a headless run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "GameBenchKit.h"
#include "bike/InputSystem.h"
#include "level/LevelCompleteScript.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UiSystem.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {
namespace {

using bench::Clock;
using bench::GameEngine;
using bench::Ms;

// Course 1 or 12 loaded asynchronously in place of the same course scene, as a restart does
// (the old scene is as big as the new one).
void BM_CourseSceneLoadToFirstFrame(benchmark::State& state) {
  const int course = static_cast<int>(state.range(0));
  const std::string scene = course >= 11 ? "Levels1" : "Levels";
  auto engine = GameEngine();
  if (!engine) return state.SkipWithError("no project settings");
  GlobalVariable::SelectedLevel = course;
  GlobalVariable::PlayerLife = 3;
  if (!engine->scenes().LoadSceneNow(scene)) return state.SkipWithError("the course scene did not load");
  for (int f = 0; f < 30; ++f) engine->Frame(1.0 / 60);
  // As on the phone: the file is read beside the running scene, which goes on until it is ready.
  engine->scenes().SetDeterministic(false);

  double longestOldFrameMs = 0, longestSwapFrameMs = 0, worstLoadMs = 0, totalLoadMs = 0;
  int loads = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto load = engine->scenes().LoadSceneAsync(scene);
    while (engine->scenes().loading() && !load->failed()) {
      // The old scene runs on while the new one is read; the frame at whose end the new one is built
      // and swapped in is timed apart.
      const auto t0 = Clock::now();
      engine->Frame(1.0 / 60);
      const double ms = Ms(Clock::now() - t0);
      double& longest = engine->scenes().loading() ? longestOldFrameMs : longestSwapFrameMs;
      longest = std::max(longest, ms);
    }
    if (load->failed()) return state.SkipWithError("the course scene did not load");
    engine->Frame(1.0 / 60);  // the first frame in which the course answers its controls
    const double ms = Ms(Clock::now() - start);
    worstLoadMs = std::max(worstLoadMs, ms);
    totalLoadMs += ms;
    ++loads;
  }
  state.counters["mean_load_ms"] = totalLoadMs / std::max(loads, 1);
  state.counters["worst_load_ms"] = worstLoadMs;
  state.counters["longest_old_frame_ms"] = longestOldFrameMs;
  state.counters["longest_swap_frame_ms"] = longestSwapFrameMs;
}
BENCHMARK(BM_CourseSceneLoadToFirstFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(10);

// Course 1 from its start to the finish with the throttle held, as its kept finishing run rides it.
void BM_CourseOneRiddenToTheFinish(benchmark::State& state) {
  auto engine = GameEngine();
  if (!engine) return state.SkipWithError("no project settings");
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalVariable::SelectedLevel = 1;
    GlobalVariable::PlayerLife = 3;
    GlobalVariable::LevelPassTime = 65;
    GlobalVariable::LevelPassCoin = 3;
    // Every run from the course start, as every way into a course stores checkpoint 0.
    engine->Service<Preferences>()->SetInt(PrefKeys::kSavePoint, 0);
    if (!engine->scenes().LoadSceneNow("Levels")) return state.SkipWithError("the course scene did not load");
    engine->Frame(1.0 / 60);
    if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);
    state.ResumeTiming();
    const auto start = Clock::now();
    int frames = 0;
    for (; frames < 60 * 40; ++frames) {
      engine->Frame(1.0 / 60);
      const LevelCompleteScript* finish = LevelCompleteScript::Instent.Get();
      if (finish && finish->onlyonetimecall) break;
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    gameSeconds += frames / 60.0;
    const LevelCompleteScript* finish = LevelCompleteScript::Instent.Get();
    if (!finish || !finish->onlyonetimecall) return state.SkipWithError("the ride did not reach the finish");
  }
  state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_CourseOneRiddenToTheFinish)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace stuntline
