#pragma once
// Registration of every component class the scene files may name.
namespace stuntline {

class Engine;

/// Register the engine modules' and the game's component classes.
void RegisterGameClasses(Engine& engine);

}  // namespace stuntline
