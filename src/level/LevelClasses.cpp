#include "level/LevelClasses.h"

#include "platform/core/Registry.h"
#include "level/CanvasManager.h"
#include "level/GameManager.h"
#include "level/TimeCounter.h"

namespace stuntline {

void RegisterLevelClasses(Registry& registry) {
  registry.Class<TimeCounter>("TimeCounter");
  registry.Class<CanvasManager>("CanvasManager")
      .Field("AirtimeText", &CanvasManager::AirtimeText)
      .Field("flipLabel", &CanvasManager::flipLabel);
  registry.Class<GameManager>("GameManager")
      .Field("AccePanel", &GameManager::AccePanel)
      .Field("BrackPanel", &GameManager::BrackPanel)
      .Field("LeftRightPanel", &GameManager::LeftRightPanel)
      .Field("JumpPanel", &GameManager::JumpPanel)
      .Field("BrackButton", &GameManager::BrackButton)
      .Field("AcceButton", &GameManager::AcceButton)
      .Field("LeftButton", &GameManager::LeftButton)
      .Field("RightButton", &GameManager::RightButton)
      .Field("JumpButton", &GameManager::JumpButton);
}

void ResetLevelStatics() {
  CanvasManager::Instance = {};
  GameManager::insatnce = {};
  TimeCounter::TimerBool = false;
  TimeCounter::i = 0;
}

}  // namespace stuntline
