#pragma once
// The bike and rider classes the scene files may name.
namespace stuntline {

class Registry;

/// Register the bike folder's component classes with their scene fields and operations.
void RegisterBikeClasses(Registry& registry);

/// Put the bike's class-wide state, singletons and pose flags back to their app-start values.
void ResetBikeStatics();

}  // namespace stuntline
