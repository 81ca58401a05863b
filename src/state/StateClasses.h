#pragma once
// The game-state classes the scene files may name.
#include <nlohmann/json_fwd.hpp>

namespace stuntline {

class Engine;
class Registry;

/// Register the state folder's component classes with their scene fields and operations.
void RegisterStateClasses(Registry& registry);

/// Read the state's data files: the course catalogue, once per engine.
void RegisterStateAssets(Engine& engine);

/// Put the game-wide values back to their app-start values.
void ResetStateStatics();

/// Write the folder's static fields (the game-wide values) into the report's "statics", one object per class.
void ReportStateStatics(nlohmann::json& statics);

}  // namespace stuntline
