// How the physics book-keeping grows with the scene: N static colliders or N
// dynamic bodies, each a root object as a course's pieces are, timed while
// they load, over one step and while they are torn down; and one object that
// carries many colliders. The per-object figure should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace stuntline {
namespace {

enum Kind { kStatic = 0, kDynamic = 1 };

struct World {
  World() : engine(std::make_unique<Engine>(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value())) {
    world = &engine->AddService<PhysicsWorld>();
  }
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
};

// Built the way a scene load builds: each object dormant with its components, then announced.
void Populate(World& w, Kind kind, int n) {
  constexpr int kRow = 200;
  for (int i = 0; i < n; ++i) {
    Object& o = w.engine->CreateDormant("Piece", nullptr);
    // 2 m apart on a grid, so nothing touches and the broadphase has no pairs to find.
    o.SetPosition({2.0f * static_cast<float>(i % kRow), 2.0f * static_cast<float>(i / kRow), 0.0f});
    o.AddComponent<BoxCollider>();
    if (kind == kDynamic) o.AddComponent<RigidBody>();
    w.engine->Announce(o);
  }
}

// The time each of n things took, next to their number.
void SetCounters(benchmark::State& state, int n, const char* things = "objects") {
  state.counters[things] = n;
  state.counters[std::string("per_") + things] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each iteration on a fresh world: prepare untimed, then timed, then the teardown, timed when asked.
template <class Prepare, class Timed>
void TimeOnFreshWorlds(benchmark::State& state, Prepare&& prepare, Timed&& timed, bool timeTeardown = false) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>();
    prepare(*w);
    state.ResumeTiming();
    timed(*w);
    if (!timeTeardown) state.PauseTiming();
    w.reset();
    if (!timeTeardown) state.ResumeTiming();
  }
}

void Nothing(World&) {}
void FirstFrames(World& w) {
  for (int i = 0; i < 4; ++i) w.engine->Frame(0.02);
}

void BM_Load(benchmark::State& state) {
  SetLogVerbose(false);
  const auto kind = static_cast<Kind>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  TimeOnFreshWorlds(state, Nothing, [&](World& w) { Populate(w, kind, n); });
  SetCounters(state, n);
}

void BM_Step(benchmark::State& state) {
  SetLogVerbose(false);
  const auto kind = static_cast<Kind>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  World w;
  Populate(w, kind, n);
  // One ball falling through the pieces' row, so the step has something to move.
  Object& ball = w.engine->CreateObject("Ball");
  ball.SetPosition({1.0f, 50.0f, 0.0f});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<RigidBody>();
  FirstFrames(w);  // timed on their own below
  for (auto _ : state) w.engine->Frame(0.02);
  SetCounters(state, n);
}

// The first steps after a load: on the second one the broadphase moves every piece that stayed
// put into its tree of fixed ones, once.
void BM_FirstSteps(benchmark::State& state) {
  SetLogVerbose(false);
  const auto kind = static_cast<Kind>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  TimeOnFreshWorlds(state, [&](World& w) { Populate(w, kind, n); }, FirstFrames);
  SetCounters(state, n);
}

void BM_Teardown(benchmark::State& state) {
  SetLogVerbose(false);
  const auto kind = static_cast<Kind>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  TimeOnFreshWorlds(
      state,
      [&](World& w) {
        Populate(w, kind, n);
        w.engine->Frame(0.02);
      },
      Nothing, true);
  SetCounters(state, n);
}

// kind 0/1, then N: 10k and 100k statics, 10k and 50k dynamic bodies.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({kStatic, 10000})->Args({kStatic, 100000})->Args({kDynamic, 10000})->Args({kDynamic, 50000});
  b->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_Teardown)->Apply(Sizes);
BENCHMARK(BM_FirstSteps)->Apply(Sizes);
BENCHMARK(BM_Step)->Args({kStatic, 10000})->Args({kStatic, 100000})->Args({kDynamic, 10000})->Args({kDynamic, 50000})
    ->Unit(benchmark::kMillisecond)->MinTime(0.5);

// One body carrying k box colliders, its rigid body added before (0) or after (1) them; loaded
// only (0), or loaded and stepped once (1): the body is built from its colliders when something
// first reads it.
void BM_CollidersOnOneBody(benchmark::State& state) {
  SetLogVerbose(false);
  const int k = static_cast<int>(state.range(0));
  const bool bodyLast = state.range(1) != 0;
  const bool stepped = state.range(2) != 0;
  TimeOnFreshWorlds(state, Nothing, [&](World& w) {
    Object& o = w.engine->CreateDormant("Crate", nullptr);
    if (!bodyLast) o.AddComponent<RigidBody>();
    for (int i = 0; i < k; ++i) o.AddComponent<BoxCollider>()->SetCenter({0.01f * static_cast<float>(i), 0.0f, 0.0f});
    if (bodyLast) o.AddComponent<RigidBody>();
    w.engine->Announce(o);
    if (stepped) w.engine->Frame(0.02);
  });
  SetCounters(state, k, "colliders");
}
BENCHMARK(BM_CollidersOnOneBody)->ArgsProduct({{1000, 2000}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace stuntline
