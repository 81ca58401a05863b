/*
 * Ties the game-wide values to the engine: registers their class, loads the course catalogue and
 * the strings from the asset folder, and resets and reports the values. They are static members of
 * GlobalVariable, so they belong to the process and not to an engine. The reset and the report
 * each list the same ten fields by hand, so a field added to one has to be added to the other.
 */
#include "state/StateClasses.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "state/GameText.h"
#include "state/GlobalVariable.h"

namespace stuntline {

void RegisterStateClasses(Registry& registry) {
  registry.Class<GlobalVariable>("GlobalVariable");
}

void RegisterStateAssets(Engine& engine) {
  GlobalVariable::LoadCourses(engine.AssetPath("courses/catalogue.json"));
  GameText::Load(engine.AssetPath("strings"), GameText::PreferredLanguages());
}

void ResetStateStatics() {
  GlobalVariable::Coin = 0;
  GlobalVariable::SelectedLevel = 0;
  GlobalVariable::time = 0;
  GlobalVariable::Star = 0;
  GlobalVariable::LevelCoin = 0;
  GlobalVariable::PlayerLife = 0;
  GlobalVariable::TotalStar = 0;
  GlobalVariable::LevelpikCoin = 0;
  GlobalVariable::LevelPassTime = 0;
  GlobalVariable::LevelPassCoin = 0;
}

void ReportStateStatics(nlohmann::json& statics) {
  // Replaces whatever the report already held under this key and leaves its other entries alone.
  statics["GlobalVariable"] = {
      {"Coin", GlobalVariable::Coin},
      {"SelectedLevel", GlobalVariable::SelectedLevel},
      {"time", GlobalVariable::time},
      {"Star", GlobalVariable::Star},
      {"LevelCoin", GlobalVariable::LevelCoin},
      {"PlayerLife", GlobalVariable::PlayerLife},
      {"TotalStar", GlobalVariable::TotalStar},
      {"LevelpikCoin", GlobalVariable::LevelpikCoin},
      {"LevelPassTime", GlobalVariable::LevelPassTime},
      {"LevelPassCoin", GlobalVariable::LevelPassCoin},
  };
}

}  // namespace stuntline
