#include "app/GameClasses.h"

#include "platform/core/Engine.h"

namespace stuntline {

void RegisterGameClasses(Engine& engine) {
  // The engine modules and the game add their classes here as they arrive.
  (void)engine;
}

}  // namespace stuntline
