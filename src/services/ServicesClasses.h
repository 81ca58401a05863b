#pragma once
// The outside-service classes the scene files may name.
namespace stuntline {

class Registry;

/// Register the services folder's component classes with their scene fields and operations.
void RegisterServicesClasses(Registry& registry);

/// Put the services' singletons back to their app-start values.
void ResetServicesStatics();

}  // namespace stuntline
