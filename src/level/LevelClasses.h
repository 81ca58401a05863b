#pragma once
#include <nlohmann/json_fwd.hpp>

// The course classes the scene files may name.
namespace stuntline {

class Registry;

/// Register the level folder's component classes with their scene fields and operations.
void RegisterLevelClasses(Registry& registry);

/// Put the course singletons and the course timer back to their app-start values.
void ResetLevelStatics();

/// Write the folder's static fields (the course timer and the course singletons) into the report's "statics", one object per class.
void ReportLevelStatics(nlohmann::json& statics);

}  // namespace stuntline
