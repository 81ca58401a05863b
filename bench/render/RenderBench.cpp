// A course-sized scene (about 300 objects, 50k triangles) drawn at 1280x720 on
// whatever GL the machine has (Mesa's llvmpipe on CI), headless.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshGenerator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureGenerator.h"

namespace stuntline {
namespace {

// Owns one engine filled with the scene. The renderer and camera pointers refer to things the
// engine made, so they are good only while it lives. The constructor builds everything but leaves
// the camera unplaced; Follow or RunCourse must pose it before a frame.
struct Course {
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  Object* camera = nullptr;
  // Summed for each object placed, so a mesh shared by many props counts once per prop. It is the
  // total before any culling, to set against the triangles drawn.
  int triangles = 0;
  int objects = 0;

  explicit Course(bool shadows, int shadowMapSize) {
    SetLogVerbose(false);
    engine = std::make_unique<Engine>(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
    RegisterRenderClasses(engine->registry());
    RegisterRenderAssets(*engine);
    RendererConfig config;
    config.headless = true;
    config.shadows = shadows;
    config.shadowMapSize = shadowMapSize;
    renderer = &engine->AddService<Renderer>(config);

    std::vector<std::shared_ptr<Material>> materials;
    const Color colours[] = {{0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.6f, 0.3f, 1}, {0.9f, 0.8f, 0.3f, 1},
                             {0.4f, 0.4f, 0.45f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.7f, 0.7f, 0.7f, 1}};
    for (int i = 0; i < 6; ++i) {
      auto m = std::make_shared<Material>();
      m->name = "m" + std::to_string(i);
      m->color = colours[i];
      m->mainTexture = engine->LoadAsset<Texture>("generated:checker?size=64&cells=8&a=#ffffff&b=#d0d0d0");
      materials.push_back(m);
    }
    // The fixed seed keeps the layout the same from run to run, so timings compare. Each prop
    // takes three draws in order, x, z and then its turn inside place; one more draw anywhere
    // shifts all the props after it.
    Random random(7);
    // Everything counted goes through here: it raises both totals, and the prop loop below relies
    // on that to end. Pieces laid out in world coordinates pass turn = false, as a random turn
    // would swing them out of line.
    auto place = [&](const char* name, std::shared_ptr<Mesh> mesh, Vec3 at, int material, bool turn = true) {
      Object& o = engine->CreateObject(name);
      o.SetPosition(at);
      if (turn) o.SetRotation(EulerDegrees(0, random.Range(0.0f, 360.0f), 0));
      o.AddComponent<MeshFilter>()->mesh = {"", mesh};
      o.AddComponent<MeshRenderer>()->material = {"", materials[material % materials.size()]};
      triangles += mesh->triangleCount();
      ++objects;
    };
    // Road: a long slab with two loops, one mesh per 50 m stretch.
    const std::vector<Vec2> slab = {{-2, -0.5f}, {2, -0.5f}, {2, 0}, {-2, 0}};
    for (int s = 0; s < 6; ++s) {
      std::vector<Vec3> path;
      // Both ends are included, so neighbouring stretches share a point: s = 0, i = 50 and s = 1,
      // i = 0 both give x = 50 and the same height, leaving no gap in the road.
      for (int i = 0; i <= 50; ++i) path.push_back({s * 50.0f + i, 2.0f * std::sin((s * 50 + i) * 0.05f), 0});
      place("Road", MeshGenerator::Extrude(slab, path), {0, 0, 0}, 3, false);
    }
    auto loop = MeshGenerator::Extrude(slab, MeshGenerator::LoopPath(8, 5, 96), {.side = {0, 0, 1}});
    // The height is the road's own formula at the loop's x: 100 * 0.05 = 5 here and 220 * 0.05 =
    // 11 for the next. Moving a loop means changing both numbers.
    place("Loop", loop, {100, 2.0f * std::sin(5.0f), 0}, 4, false);
    place("Loop", loop, {220, 2.0f * std::sin(11.0f), 0}, 4, false);
    place("Ground", MeshGenerator::Plane({400, 80}), {150, -3, 0}, 1, false);
    // Props: crates, barrels, tyre stacks, bombs, coins.
    auto crate = MeshGenerator::Box({1, 1, 1});
    auto barrel = MeshGenerator::Cylinder(0.4f, 1.0f, 24);
    auto tyre = MeshGenerator::Torus(0.45f, 0.15f, 24, 8);
    auto bomb = MeshGenerator::Sphere(0.4f, 16, 10);
    auto coin = MeshGenerator::Cylinder(0.3f, 0.05f, 20);
    auto capsule = MeshGenerator::Capsule(0.3f, 1.6f, 16, 8);
    // The road, loops and ground make 9 objects, so 291 props follow. The running count also picks
    // the kind: 9 % 6 = 3 starts with a bomb, and the six kinds then take turns, 48 or 49 of each,
    // sharing one mesh per kind.
    while (objects < 300) {
      const float x = random.Range(0.0f, 300.0f);
      const float z = random.Range(-15.0f, 15.0f);
      switch (objects % 6) {
        case 0: place("Crate", crate, {x, 0.5f, z}, 0); break;
        case 1: place("Barrel", barrel, {x, 0.5f, z}, 2); break;
        case 2: place("Tyre", tyre, {x, 0.15f, z}, 3); break;
        case 3: place("Bomb", bomb, {x, 0.4f, z}, 3); break;
        case 4: place("Coin", coin, {x, 1.0f, z}, 2); break;
        default: place("Marshal", capsule, {x, 0.8f, z}, 5); break;
      }
    }
    // The sun, the settings and the camera bypass place, so they are not in the reported object
    // count.
    Object& sun = engine->CreateObject("Sun");
    sun.SetRotation(LookRotation(glm::normalize(Vec3{0.4f, -1.0f, -0.5f})));
    sun.AddComponent<Light>();
    engine->CreateObject("Look").AddComponent<RenderSettings>();
    camera = &engine->CreateObject("Main Camera");
    camera->AddComponent<Camera>();
  }

  // The follow camera's view: beside the road, a few metres behind the bike.
  void Follow(float x) {
    // The position must be set first, because the rotation is worked out from it. For x = 20 the
    // camera stands at (16, 4, 14) and looks at (24, 1, 0).
    camera->SetPosition({x - 4, 4, 14});
    camera->SetRotation(LookRotation(Vec3{x + 4, 1, 0} - camera->position()));
  }
};

// The scene is built before the timed loop, so its cost stays out of the frame time. The benchmark
// library may call this several times while it settles the iteration count, each time with a fresh
// Course.
void RunCourse(benchmark::State& state, const char* name, bool shadows, bool wide) {
  Course course(shadows, static_cast<int>(state.range(0)));
  if (!course.renderer->ready()) {
    state.SkipWithError("no GL context");
    return;
  }
  double submit = 0, prepare = 0, gather = 0;
  int frames = 0;
  float x = 20;
  for (auto _ : state) {
    if (wide) {
      course.camera->SetPosition({150, 60, 160});
      course.camera->SetRotation(LookRotation(Vec3{150, 0, 0} - course.camera->position()));
    } else {
      course.Follow(x);
      // Half a metre a frame, whatever the frame really took, so the views follow the same
      // sequence on any machine. The test sees the old x: 280 still steps to 280.5, and only then
      // does it return to 20, a lap of 522 frames.
      x = x > 280 ? 20 : x + 0.5f;
    }
    course.engine->Frame(1.0 / 60);
    glFinish();  // count the software rasteriser's work in the frame
    submit += course.renderer->stats().cpuSubmitMs;
    prepare += course.renderer->stats().prepareMs;
    gather += course.renderer->stats().gatherMs;
    ++frames;
  }
  // The three times above are means over the run, but the draw and triangle counts come from the
  // last frame alone. With the moving camera they therefore depend on where the run stopped.
  const RenderStats& stats = course.renderer->stats();
  state.counters["cpu_submit_ms"] = submit / std::max(frames, 1);
  state.counters["prepare_ms"] = prepare / std::max(frames, 1);
  state.counters["gather_ms"] = gather / std::max(frames, 1);
  state.counters["draws"] = stats.drawCalls;
  state.counters["shadow_draws"] = stats.shadowDrawCalls;
  state.counters["tris_drawn"] = stats.triangles;
  state.counters["scene_tris"] = course.triangles;
  state.counters["objects"] = course.objects;
  state.SetLabel(course.renderer->contextDescription());
  // STUNTLINE_BENCH_SHOT=dir saves the last frame of each case, to see what was measured.
  if (const char* dir = std::getenv("STUNTLINE_BENCH_SHOT")) {
    std::string error;
    // The size keeps cases of one name apart, as in follow_1024.png and follow_2048.png. A failed
    // save is only logged; the measurements stand.
    const std::string file = fmt::format("{}/{}_{}.png", dir, name, state.range(0));
    if (!course.renderer->SaveScreenshot(std::filesystem::path(file).lexically_normal(), error))
      LogError("bench", "{}", error);
  }
}

void BM_CourseFollowCamera(benchmark::State& state) { RunCourse(state, "follow", true, false); }
void BM_CourseFollowCameraNoShadows(benchmark::State& state) { RunCourse(state, "follow_no_shadows", false, false); }
void BM_CourseWholeCourseInView(benchmark::State& state) { RunCourse(state, "whole_course", true, true); }
// Argument: shadow map size in texels.
BENCHMARK(BM_CourseFollowCamera)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// RunCourse reads range(0) in every case, so an argument is needed even with shadows off.
BENCHMARK(BM_CourseFollowCameraNoShadows)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CourseWholeCourseInView)->Arg(1024)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace stuntline
