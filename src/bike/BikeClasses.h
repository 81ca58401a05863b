#pragma once
// The bike and rider classes the scene files may name.
#include <nlohmann/json_fwd.hpp>

namespace stuntline {

class Registry;

/// Register the bike folder's component classes with their scene fields and operations.
void RegisterBikeClasses(Registry& registry);

/// Put the bike's class-wide state, singletons and pose flags back to their app-start values.
void ResetBikeStatics();

/// Write the folder's static fields (the crash flags, pose flags, camera height and singletons) into the report's "statics", one object per class.
void ReportBikeStatics(nlohmann::json& statics);

}  // namespace stuntline
