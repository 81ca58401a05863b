// How a scene's cost grows with its size: scenes of 10 000 and 100 000 objects
// loaded from a file, run for their first frame and torn down by a switch to an
// empty scene. Going from 10 000 to 100 000 objects, no phase may grow by much
// more than the tenfold work (at most 15x). Kinds: plain objects; behaviours that
// look an object up by name in their set-up; references between objects written
// in the file (resolved at load); static box colliders; dynamic bodies, spaced
// apart so that none touches another.
//
// Each kind is one row: every iteration runs both sizes side by side, and the row
// gives each phase's median over the iterations at both sizes and their ratio
// (`_x`). Phases are measured in the process's CPU time (the scene file is parsed
// on a worker thread, so a busy machine's waits do not count) and, where the
// kernel allows it, in user-space instructions (the steady measure on a loaded
// machine), cycles and last-level cache misses, and in page faults. The label names the phases over
// the bound, judged by instructions where counted, else by CPU time.
// STUNTLINE_SCALE_REPEATS sets the iterations (5 unless told).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PhaseCounters.h"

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

constexpr std::array<int, 2> kSizes = {10000, 100000};
constexpr double kBound = 15;

enum Phase { Load, FirstFrame, Teardown, kPhaseCount };
constexpr std::array<const char*, kPhaseCount> kPhaseNames = {"load", "first_frame", "teardown"};

using Phases = std::array<PhaseCounters::Reading, kPhaseCount>;

// One scene of one size: loaded, stepped once and switched away from.
Phases RunScene(benchmark::State& state, const ProjectSettings& settings, const PhaseCounters& counters) {
  Engine engine(settings);
  RegisterPhysicsClasses(engine.registry());
  engine.registry().Class<Seeker>("Seeker").Field("target", &Seeker::target).Field("found", &Seeker::found);
  engine.AddService<PhysicsWorld>();
  engine.scenes().SetDeterministic(true);

  const auto start = counters.Read();
  if (!engine.scenes().LoadSceneNow("Big")) state.SkipWithError("the scene did not load");
  const auto loaded = counters.Read();
  engine.Frame(1.0 / 50);  // one physics step
  const auto stepped = counters.Read();
  if (!engine.scenes().LoadSceneNow("Empty")) state.SkipWithError("the empty scene did not load");
  const auto emptied = counters.Read();
  if (engine.objects().size() != 0) state.SkipWithError("objects left after the switch");
  return {loaded - start, stepped - loaded, emptied - stepped};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_Scene(benchmark::State& state, Kind kind) {
  SetLogVerbose(false);
  // Opened before any scene so that every parser thread is counted.
  const PhaseCounters counters;
  std::array<ProjectSettings, kSizes.size()> settings;
  for (size_t s = 0; s < kSizes.size(); ++s) {
    settings[s] = ProjectSettings::Defaults(WriteScene(kind, kSizes[s]));
    settings[s].buildList = {"Empty", "Big"};
  }
  std::array<std::vector<Phases>, kSizes.size()> runs;
  for (auto _ : state)
    for (size_t s = 0; s < kSizes.size(); ++s) runs[s].push_back(RunScene(state, settings[s], counters));

  // The median of one measure of one phase at one size.
  auto median = [&](size_t size, int phase, auto measure) {
    std::vector<double> values;
    for (const Phases& run : runs[size]) values.push_back(measure(run[phase]));
    return Median(std::move(values));
  };
  auto ratio = [](double small, double large) { return small > 0 ? large / small : 0; };
  std::string over;
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    const std::string name = kPhaseNames[phase];
    auto cpu = [](const PhaseCounters::Reading& r) { return r.cpuMs; };
    const double cpuSmall = median(0, phase, cpu), cpuLarge = median(1, phase, cpu);
    state.counters[name + "_ms_10k"] = cpuSmall;
    state.counters[name + "_ms_100k"] = cpuLarge;
    state.counters[name + "_ms_x"] = ratio(cpuSmall, cpuLarge);
    double verdict = ratio(cpuSmall, cpuLarge);
    auto event = [](PhaseCounters::Event e) { return [e](const PhaseCounters::Reading& r) { return r.events[e]; }; };
    if (counters.Counting(PhaseCounters::PageFaults)) {
      const double faultsSmall = median(0, phase, event(PhaseCounters::PageFaults));
      const double faultsLarge = median(1, phase, event(PhaseCounters::PageFaults));
      // No ratio: the smaller scene often reuses memory the allocator kept and takes no fault.
      state.counters[name + "_faults_10k"] = faultsSmall;
      state.counters[name + "_faults_100k"] = faultsLarge;
    }
    if (counters.Counting(PhaseCounters::Instructions)) {
      const double instrSmall = median(0, phase, event(PhaseCounters::Instructions));
      const double instrLarge = median(1, phase, event(PhaseCounters::Instructions));
      const double missSmall = median(0, phase, event(PhaseCounters::CacheMisses));
      const double missLarge = median(1, phase, event(PhaseCounters::CacheMisses));
      state.counters[name + "_instr_10k"] = instrSmall;
      state.counters[name + "_instr_100k"] = instrLarge;
      state.counters[name + "_instr_x"] = ratio(instrSmall, instrLarge);
      state.counters[name + "_cycles_x"] = ratio(median(0, phase, event(PhaseCounters::Cycles)),
                                                 median(1, phase, event(PhaseCounters::Cycles)));
      state.counters[name + "_llc_miss_10k"] = missSmall;
      state.counters[name + "_llc_miss_100k"] = missLarge;
      state.counters[name + "_llc_miss_x"] = ratio(missSmall, missLarge);
      verdict = ratio(instrSmall, instrLarge);
    }
    if (verdict > kBound) over += (over.empty() ? "over 15x: " : ", ") + name;
  }
  state.counters["repeats"] = static_cast<double>(runs[0].size());
  state.SetLabel(over.empty() ? (counters.Counting(PhaseCounters::Instructions) ? "within 15x by instructions" : "within 15x by CPU time") : over);
}

int Repeats() {
  const char* text = std::getenv("STUNTLINE_SCALE_REPEATS");
  const int repeats = text ? std::atoi(text) : 0;
  return repeats > 0 ? repeats : 5;
}

const bool kRegistered = [] {
  for (Kind kind : {Kind::Plain, Kind::Seekers, Kind::References, Kind::StaticColliders, Kind::DynamicBodies})
    benchmark::RegisterBenchmark((std::string("BM_Scene/") + KindName(kind)).c_str(), BM_Scene, kind)
        ->Iterations(Repeats())
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace stuntline
