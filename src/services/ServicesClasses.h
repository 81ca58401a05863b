#pragma once
// The outside-service classes the scene files may name.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>

namespace stuntline {

class Registry;

/// Register the services folder's component classes with their scene fields and operations.
void RegisterServicesClasses(Registry& registry);

/// Put the services' singletons back to their app-start values.
void ResetServicesStatics();

/// Write the folder's static fields (the services' singletons) into the report's "statics", one object per class.
void ReportServicesStatics(nlohmann::json& statics);
/// Write how often each advert hook was called, with the unscaled time of each call.
void ReportServicesHooks(nlohmann::json& hooks);
/// The promotion cache's files present in the data folder, name to size in bytes.
void ReportServicesCache(const std::filesystem::path& dataDir, nlohmann::json& cache);

}  // namespace stuntline
