#pragma once
// The course classes the scene files may name.
namespace stuntline {

class Registry;

/// Register the level folder's component classes with their scene fields and operations.
void RegisterLevelClasses(Registry& registry);

/// Put the course singletons and the course timer back to their app-start values.
void ResetLevelStatics();

}  // namespace stuntline
