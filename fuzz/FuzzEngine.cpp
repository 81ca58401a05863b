/*
 * Builds one engine on first use, with logging quietened and the game's classes registered, and
 * aborts the process if the project settings do not load.
 */
#include "FuzzEngine.h"

#include <cstdlib>
#include <memory>

#include "app/GameClasses.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace stuntline {

Engine& FuzzEngine() {
  static const std::unique_ptr<Engine> engine = [] {
    SetLogVerbose(false);
    auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
    if (!settings) std::abort();
    auto e = std::make_unique<Engine>(std::move(*settings));
    RegisterGameClasses(*e);
    return e;
  }();
  return *engine;
}

}  // namespace stuntline
