#pragma once
// The menu classes the scene files may name.
namespace stuntline {

class Registry;

/// Register the menu folder's component classes with their scene fields and operations.
void RegisterMenuClasses(Registry& registry);

/// Put the menu's singletons and its record of shown messages back to their app-start values.
void ResetMenuStatics();

}  // namespace stuntline
