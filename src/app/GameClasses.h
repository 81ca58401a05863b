#pragma once
// Registration of every component class the scene files may name.
namespace stuntline {

class Engine;

/// Register the engine modules' and the game's component classes.
void RegisterGameClasses(Engine& engine);
/// Put every static the game keeps across scenes (singletons, game-wide values,
/// crash flags, the course timer, pose flags) back to its app-start value.
void ResetGameStatics();

}  // namespace stuntline
