// A crash on course 1 as the frames meet it: the crash frame (the rider let go
// as a limp figure, the bike's ride constraints removed, the layer table
// changed), the frames of the tumble that follow, and the respawn frame (a
// fresh bike at the checkpoint, the wreck cleared). Game logic and physics only
// (no drawing, no sound device), as a headless run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "GameBenchKit.h"
#include "bike/BikeController.h"
#include "bike/InputSystem.h"
#include "bike/Ragdoll.h"
#include "level/SavePoint.h"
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
constexpr double kFrame = 1.0 / 60;

// Course 1 from its start, two seconds on the throttle: the bike at speed on the flat.
bool RideOff(Engine& engine) {
  GlobalVariable::SelectedLevel = 1;
  GlobalVariable::PlayerLife = 2;
  engine.Service<Preferences>()->SetInt(PrefKeys::kSavePoint, 0);
  if (!engine.scenes().LoadSceneNow("Levels")) return false;
  engine.Frame(kFrame);
  if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(1);
  for (int f = 0; f < 120; ++f) engine.Frame(kFrame);
  return BikeController::isControllable && !BikeController::crash;
}

bool RiderLimp(Engine& engine) {
  const Ragdoll* rider = engine.FindObjectOfType<Ragdoll>();
  return rider && rider->released();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The frame after a crash report: the whole crash sequence.
void BM_CrashFrame(benchmark::State& state) {
  auto engine = GameEngine();
  if (!engine) return state.SkipWithError("no project settings");
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!RideOff(*engine)) return state.SkipWithError("the bike did not ride off");
    BikeController::crash = true;
    state.ResumeTiming();
    const auto t0 = Clock::now();
    engine->Frame(kFrame);
    worst = std::max(worst, Ms(Clock::now() - t0));
    state.PauseTiming();
    if (!BikeController::crashed || !RiderLimp(*engine)) return state.SkipWithError("the crash did not happen");
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_CrashFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The four seconds of real time after the crash frame, while the rider tumbles and comes to rest
// (at the crash's half speed): every frame timed, and apart from them the frames that ran a physics
// step (at half speed fewer than every second frame does).
void BM_TumbleFrames(benchmark::State& state) {
  auto engine = GameEngine();
  if (!engine) return state.SkipWithError("no project settings");
  std::vector<double> frames, stepFrames;
  for (auto _ : state) {
    state.PauseTiming();
    if (!RideOff(*engine)) return state.SkipWithError("the bike did not ride off");
    BikeController::crash = true;
    engine->Frame(kFrame);
    if (!RiderLimp(*engine)) return state.SkipWithError("the rider was not let go");
    state.ResumeTiming();
    for (int f = 0; f < 240; ++f) {
      const std::int64_t steps = engine->time().fixedSteps;
      const auto t0 = Clock::now();
      engine->Frame(kFrame);
      const double ms = Ms(Clock::now() - t0);
      frames.push_back(ms);
      if (engine->time().fixedSteps != steps) stepFrames.push_back(ms);
    }
  }
  state.counters["median_frame_ms"] = Median(frames);
  state.counters["median_step_frame_ms"] = Median(stepFrames);
  std::sort(frames.begin(), frames.end());
  state.counters["p95_frame_ms"] = frames.empty() ? 0 : frames[frames.size() * 95 / 100];
  state.counters["worst_frame_ms"] = frames.empty() ? 0 : frames.back();
}
BENCHMARK(BM_TumbleFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

// Continue on the fail panel: the respawn and the frame that sets the new bike up.
void BM_RespawnFrame(benchmark::State& state) {
  auto engine = GameEngine();
  if (!engine) return state.SkipWithError("no project settings");
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!RideOff(*engine)) return state.SkipWithError("the bike did not ride off");
    BikeController::crash = true;
    for (int f = 0; f < 60; ++f) engine->Frame(kFrame);
    SavePoint* checkpoint = engine->FindObjectOfType<SavePoint>();
    if (!checkpoint || !BikeController::crashed) return state.SkipWithError("no crash to come back from");
    state.ResumeTiming();
    const auto t0 = Clock::now();
    checkpoint->Reset();
    BikeController::crash = false;
    BikeController::crashed = false;
    BikeController::gameOverBool = true;
    engine->Frame(kFrame);
    worst = std::max(worst, Ms(Clock::now() - t0));
    state.PauseTiming();
    if (engine->Find("Rider") && engine->Find("Rider")->tag() == "DeadMan")
      return state.SkipWithError("the wreck was not cleared");
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_RespawnFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace stuntline
