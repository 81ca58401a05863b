/*
 * Connects the animation module to an engine: one function exposes the Animator's settings and
 * current playback to the registry, the other gives the engine a loader that accepts a controller
 * by bare name or by path. When a file cannot be loaded, the loader still returns a controller
 * object rather than null.
 */
#include "platform/anim/AnimClasses.h"

#include "platform/anim/AnimationController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace stuntline {

void RegisterAnimClasses(Registry& registry) {
  registry.Class<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("defaultState", &Animator::defaultState)
      .Field("unscaledTime", &Animator::unscaledTime)
      .State("state", [](const Animator& a) { return a.currentState(); })
      .State("time", [](const Animator& a) { return a.normalizedTime(); })
      .State("playing", [](const Animator& a) { return a.IsPlaying(a.currentState()); });
}

void RegisterAnimAssets(Engine& engine) {
  engine.RegisterAssetLoader<AnimationController>([](Engine& e, const std::filesystem::path& path, std::string&) {
    // Scenes may name a controller alone; the engine hands over assetDir / name.
    std::filesystem::path file = path;
    const std::string given = path.lexically_relative(e.settings().assetDir).generic_string();
    // A bare "CheckpointFlag" lacks the suffix, so the path is rebuilt as
    // animations/CheckpointFlag.anim.json; a full path is used as it came.
    if (!given.ends_with(".anim.json")) file = e.AssetPath(AnimationController::FilePath(given));
    std::string error;
    if (auto controller = AnimationController::Load(file, &e.registry(), error)) return controller;
    // A broken clip must not take its scene down: its Animators play nothing.
    LogError("anim", "{}; its animations will not play", error);
    // Without states, FindState returns null for every name here.
    auto standIn = std::make_shared<AnimationController>();
    standIn->name = file.filename().string();
    standIn->broken = true;
    return standIn;
  });
}

}  // namespace stuntline
