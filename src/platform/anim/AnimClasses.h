#pragma once
// Hooks the animation module into an engine: the Animator class for scene files
// and the dump, and the loader of controller files. Neither needs a window, so
// headless runs animate exactly as the game does.
namespace stuntline {

class Engine;
class Registry;

/// Register Animator (fields controller, defaultState; the dump adds state, time and playing).
void RegisterAnimClasses(Registry& registry);
/// Register the loader for AssetRef<AnimationController>: a name ("CheckpointFlag")
/// or a path ("animations/CheckpointFlag.anim.json") under the asset folder. A
/// broken file logs one line and gives a controller without states, so its
/// Animators play nothing and the scene still loads.
void RegisterAnimAssets(Engine& engine);

}  // namespace stuntline
