// The engine's own cost: one frame of a busy scene, and loading a big scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace stuntline {
namespace {

// A typical small game behaviour: reads its object's pose, nudges a value.
class Spinner : public Behaviour {
 public:
  float rate = 1;
  float angle = 0;
  // A Ref can come up empty, so Update asks for the object afresh each frame and skips the move
  // when there is none.
  Ref<Object> target;
  void Update() override {
    angle += rate * engine().time().deltaTime();
    // Reading and writing the pose each frame is the load being measured. The step is tiny, so 60
    // frames shift the object by only 0.00006 along z.
    if (Object* t = target.Get()) t->SetLocalPosition(t->localPosition() + Vec3(0, 0, 1e-6f));
  }
};

// The build list names the one scene that the load benchmark asks for; the frame benchmark builds
// its objects in code instead.
ProjectSettings BenchSettings(const std::filesystem::path& dir) {
  auto s = ProjectSettings::Defaults(dir);
  s.buildList = {"Big"};
  return s;
}

// 1000 objects in 100 trees of 10, every other one with a per-frame behaviour.
void BM_FrameOf1000Objects500Behaviours(benchmark::State& state) {
  Engine engine(BenchSettings(std::filesystem::temp_directory_path()));
  engine.registry().Class<Spinner>("Spinner");
  for (int tree = 0; tree < 100; ++tree) {
    Object* parent = &engine.CreateObject("Tree" + std::to_string(tree));
    // Each new node becomes the parent of the next, so a tree is a single chain ten objects deep,
    // not a root with nine children.
    for (int i = 1; i < 10; ++i) parent = &engine.CreateObject("Node" + std::to_string(i), parent);
  }
  int n = 0;
  for (Object* o : engine.objects())
    if (n++ % 2 == 0) o->AddComponent<Spinner>()->target = Ref<Object>(o);
  // One frame runs untimed, so first-frame work of the new components stays out of the result.
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_FrameOf1000Objects500Behaviours)->Unit(benchmark::kMicrosecond);

std::filesystem::path WriteBigScene() {
  const auto dir = std::filesystem::temp_directory_path() / "stuntline-bench-scene";
  std::filesystem::create_directories(dir / "scenes");
  // The stream closes when the function returns, so the file is complete before an engine reads
  // it.
  std::ofstream out(dir / "scenes" / "Big.scene.json");
  out << R"({"version": 1, "name": "Big", "objects": [)";
  for (int tree = 0; tree < 100; ++tree) {
    out << (tree ? "," : "") << R"({"name": "Tree)" << tree << R"(", "position": [)" << tree << R"(, 0, 0], "children": [)";
    // Nine siblings hang directly under each root, giving 100 * (1 + 9) = 1000 objects, 900 of
    // them with a Spinner.
    for (int i = 0; i < 9; ++i)
      out << (i ? "," : "") << R"({"name": "Node)" << i << R"(", "position": [0, 1, 0], "euler": [0, 0, 15],)"
          << R"( "components": [{"type": "Spinner", "rate": 2.5, "target": "Tree)" << tree << R"("}]})";
    out << "]}";
  }
  out << "]}";
  return dir;
}

void BM_Load1000ObjectSceneFile(benchmark::State& state) {
  const auto dir = WriteBigScene();
  Engine engine(BenchSettings(dir));
  // These field names must match the keys written by WriteBigScene.
  engine.registry().Class<Spinner>("Spinner").Field("rate", &Spinner::rate).Field("target", &Spinner::target);
  for (auto _ : state) {
    if (!engine.scenes().LoadSceneNow("Big")) state.SkipWithError("load failed");
  }
  state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_Load1000ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stuntline
