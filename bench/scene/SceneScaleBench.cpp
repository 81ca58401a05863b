// How a scene's cost grows with its size: scenes of 10 000 and 100 000 objects
// loaded from a file, run for their first frame and torn down by a switch to an
// empty scene. Each phase is a counter in milliseconds; going from 10 000 to
// 100 000 objects, no phase may grow by much more than the tenfold work (at
// most 15x). Kinds: plain objects; behaviours that look an object up by name in
// their set-up; references between objects written in the file (resolved at
// load); static box colliders; dynamic bodies, spaced apart so that none
// touches another. Phases are timed in the process's CPU time (the scene file is
// parsed on a worker thread), so a busy machine's waits do not count.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/physics/PhysicsWorld.h"

namespace stuntline {
namespace {

// Finds another object by name once, as many game classes do in Start, or is
// handed one by the scene file.
class Seeker : public Behaviour {
 public:
  std::string target;
  Ref<Object> found;
  void Start() override {
    if (!target.empty()) found = Ref<Object>(engine().Find(target));
  }
};

enum class Kind { Plain, Seekers, References, StaticColliders, DynamicBodies };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Plain: return "Plain";
    case Kind::Seekers: return "Seekers";
    case Kind::References: return "References";
    case Kind::StaticColliders: return "StaticColliders";
    case Kind::DynamicBodies: return "DynamicBodies";
  }
  return "";
}

std::string Components(Kind kind, int i, int count) {
  switch (kind) {
    case Kind::Plain: return "";
    case Kind::Seekers:
      // A name far from its own, so the look-ups scatter over the scene.
      return R"(, "components": [{"type": "Seeker", "target": "O)" + std::to_string((i * 7919 + 13) % count) + R"("}])";
    case Kind::References:
      return R"(, "components": [{"type": "Seeker", "found": "O)" + std::to_string((i * 7919 + 13) % count) + R"("}])";
    case Kind::StaticColliders: return R"(, "components": [{"type": "BoxCollider", "size": [1, 1, 1]}])";
    case Kind::DynamicBodies:
      return R"(, "components": [{"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}])";
  }
  return "";
}

// The scene folder for one kind and size, written once per run.
std::filesystem::path WriteScene(Kind kind, int count) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("stuntline-bench-scale-" + std::string(KindName(kind)) + "-" + std::to_string(count));
  std::filesystem::create_directories(dir / "scenes");
  const auto file = dir / "scenes" / "Big.scene.json";
  if (std::filesystem::exists(file)) return dir;
  {
    std::ofstream empty(dir / "scenes" / "Empty.scene.json");
    empty << R"({"version": 1, "name": "Empty", "objects": []})";
  }
  std::ofstream out(file);
  out << R"({"version": 1, "name": "Big", "objects": [)";
  // Every object a root: the case that made teardown scan the scene per root.
  for (int i = 0; i < count; ++i) {
    const int x = i % 300, z = i / 300;
    out << (i ? ",\n" : "") << R"({"name": "O)" << i << R"(", "position": [)" << 3 * x << ", 0, " << 3 * z << "]"
        << Components(kind, i, count) << "}";
  }
  out << "]}";
  return dir;
}

void BM_Scene(benchmark::State& state, Kind kind) {
  SetLogVerbose(false);
  const int count = static_cast<int>(state.range(0));
  const auto dir = WriteScene(kind, count);
  auto settings = ProjectSettings::Defaults(dir);
  settings.buildList = {"Empty", "Big"};
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  double load = 0, firstFrame = 0, teardown = 0;
  for (auto _ : state) {
    Engine engine(settings);
    RegisterPhysicsClasses(engine.registry());
    engine.registry().Class<Seeker>("Seeker").Field("target", &Seeker::target).Field("found", &Seeker::found);
    engine.AddService<PhysicsWorld>();
    engine.scenes().SetDeterministic(true);

    const double t0 = cpuMs();
    if (!engine.scenes().LoadSceneNow("Big")) state.SkipWithError("the scene did not load");
    const double t1 = cpuMs();
    engine.Frame(1.0 / 50);  // one physics step
    const double t2 = cpuMs();
    if (!engine.scenes().LoadSceneNow("Empty")) state.SkipWithError("the empty scene did not load");
    const double t3 = cpuMs();
    load += t1 - t0;
    firstFrame += t2 - t1;
    teardown += t3 - t2;
    if (engine.objects().size() != 0) state.SkipWithError("objects left after the switch");
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["load_ms"] = benchmark::Counter(load, avg);
  state.counters["first_frame_ms"] = benchmark::Counter(firstFrame, avg);
  state.counters["teardown_ms"] = benchmark::Counter(teardown, avg);
  state.counters["objects"] = count;
}

BENCHMARK_CAPTURE(BM_Scene, Plain, Kind::Plain)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, Seekers, Kind::Seekers)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, References, Kind::References)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, StaticColliders, Kind::StaticColliders)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, DynamicBodies, Kind::DynamicBodies)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stuntline
