#include "app/GameClasses.h"

#include "platform/core/Engine.h"
#include "state/GlobalVariable.h"

namespace stuntline {

void RegisterGameClasses(Engine& engine) {
  Registry& r = engine.registry();
  // Game state.
  r.Class<GlobalVariable>("GlobalVariable");
}

}  // namespace stuntline
