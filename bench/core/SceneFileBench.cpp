// Reading scene files: the cost of a file of N plain objects must grow with N,
// not with its square (compare /10000 with /100000).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/JsonFile.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"

namespace stuntline {
namespace {

std::string PlainScene(long long objects) {
  std::string text = R"({"version": 1, "name": "Big", "objects": [)";
  for (long long i = 0; i < objects; ++i)
    text += (i ? "," : "") + std::string(R"({"name": "Plain", "position": [1, 2, 3], "scale": [1, 1, 1]})");
  return text + "]}";
}

// The depth-checked JSON read alone.
void BM_JsonFileOfPlainObjects(benchmark::State& state) {
  const std::string text = PlainScene(state.range(0));
  for (auto _ : state) {
    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Parse(text, "Big.scene.json", doc, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JsonFileOfPlainObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole parse: JSON, keys, transforms, the expansion count.
void BM_ParseSceneOfPlainObjects(benchmark::State& state) {
  const std::string text = PlainScene(state.range(0));
  Registry registry;
  const ProjectSettings settings = ProjectSettings::Defaults(".");
  PrefabCache prefabs;
  for (auto _ : state) {
    std::string error;
    auto scene = SceneFile::ParseText(text, "Big.scene.json", registry, settings, prefabs, error);
    if (!scene) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(scene);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseSceneOfPlainObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stuntline
