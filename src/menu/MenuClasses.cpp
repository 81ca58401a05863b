#include "menu/MenuClasses.h"

#include <nlohmann/json.hpp>

#include "menu/LevelStars.h"
#include "menu/Load_Home_Scene.h"
#include "menu/MessagePanel.h"
#include "menu/Temp.h"
#include "menu/UIManager.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"

namespace stuntline {

void RegisterMenuClasses(Registry& registry) {
  registry.Class<Temp>("Temp");
  registry.Class<Load_Home_Scene>("Load_Home_Scene").Operation("Close", &Load_Home_Scene::Close);
  registry.Class<MessagePanel>("MessagePanel")
      .Operation("Close", &MessagePanel::Close)
      .Operation("Show", static_cast<void (MessagePanel::*)()>(&MessagePanel::Show))
      .State("Active", [](const MessagePanel& p) { return p.Active(); });
  registry.Class<UIManager>("UIManager")
      .Field("LoadingScreen", &UIManager::LoadingScreen)
      .Field("StarText", &UIManager::StarText)
      .Field("Level_panel", &UIManager::Level_panel)
      .Field("LevelMain", &UIManager::LevelMain)
      .Field("StarSprite", &UIManager::StarSprite)
      .Field("StarCount", &UIManager::StarCount)
      .Operation("StarSet", &UIManager::StarSet)
      .Operation("LevelSelection", &UIManager::LevelSelection)
      .Operation("SetTrue", &UIManager::SetTrue)
      .Operation("SetFalse", &UIManager::SetFalse);
  registry.Class<LevelStars>("LevelStars")
      .Field("StarDark", &LevelStars::StarDark)
      .Field("StarLight", &LevelStars::StarLight)
      .Field("Star1", &LevelStars::Star1)
      .Field("Star2", &LevelStars::Star2)
      .Field("Star3", &LevelStars::Star3)
      .Field("Lock", &LevelStars::Lock);
}

void ResetMenuStatics() {
  MessagePanel::Instance = {};
  MessagePanel::shownMessages.clear();
  UIManager::Instance = {};
}

void ReportMenuStatics(nlohmann::json& statics) {
  statics["MessagePanel"] = {{"Instance", SceneFile::DumpHandle(MessagePanel::Instance.Get())}};
  statics["UIManager"] = {{"Instance", SceneFile::DumpHandle(UIManager::Instance.Get())}};
}

}  // namespace stuntline
