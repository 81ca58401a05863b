#pragma once
// The game-state classes the scene files may name.
namespace stuntline {

class Engine;
class Registry;

/// Register the state folder's component classes with their scene fields and operations.
void RegisterStateClasses(Registry& registry);

/// Read the state's data files: the course catalogue, once per engine.
void RegisterStateAssets(Engine& engine);

/// Put the game-wide values back to their app-start values.
void ResetStateStatics();

}  // namespace stuntline
