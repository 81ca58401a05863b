#pragma once
// The menu classes the scene files may name.
#include <nlohmann/json_fwd.hpp>

namespace stuntline {

class Registry;

/// Register the menu folder's component classes with their scene fields and operations.
void RegisterMenuClasses(Registry& registry);

/// Put the menu's singletons and its record of shown messages back to their app-start values.
void ResetMenuStatics();

/// Write the folder's static fields (the menu singletons) into the report's "statics", one object per class.
void ReportMenuStatics(nlohmann::json& statics);

}  // namespace stuntline
