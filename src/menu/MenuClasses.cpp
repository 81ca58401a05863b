#include "menu/MenuClasses.h"

#include <nlohmann/json.hpp>

#include "menu/AchievementBoard.h"
#include "menu/LevelStars.h"
#include "menu/Load_Home_Scene.h"
#include "menu/MessagePanel.h"
#include "menu/Temp.h"
#include "menu/UIManager.h"
#include "platform/anim/Animator.h"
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
  // The home menu's fields in declaration order, then its operations: its own,
  // then the course list's, then the achievements'.
  registry.Class<UIManager>("UIManager")
      .Field("BikePos", &UIManager::BikePos)
      .Field("ManPos", &UIManager::ManPos)
      .Field("RateauPanel", &UIManager::RateauPanel)
      .Field("TemPos", &UIManager::TemPos)
      .Field("TemRot", &UIManager::TemRot)
      .Field("cam", &UIManager::cam)
      .Field("LoadingScreen", &UIManager::LoadingScreen)
      .Field("Loader", &UIManager::Loader)
      .Field("Coin", &UIManager::Coin)
      .Field("BFText", &UIManager::BFText)
      .Field("FFText", &UIManager::FFText)
      .Field("AirText", &UIManager::AirText)
      .Field("StarText", &UIManager::StarText)
      .Field("MoregameCoun", &UIManager::MoregameCoun)
      .Field("Gift", &UIManager::Gift)
      .Field("iconTex", &UIManager::iconTex)
      .Field("imageLandscape", &UIManager::imageLandscape)
      .Field("ApPanel", &UIManager::ApPanel)
      .Field("Tutorial_panel", &UIManager::Tutorial_panel)
      .Field("Level_panel", &UIManager::Level_panel)
      .Field("thankyouPanel", &UIManager::thankyouPanel)
      .Field("control_bg", &UIManager::control_bg)
      .Field("gift_anim", &UIManager::gift_anim)
      .Field("Gift_open_Flag", &UIManager::Gift_open_Flag)
      .Field("RateasSprite", &UIManager::RateasSprite)
      .Field("m_TutorialToStart", &UIManager::m_TutorialToStart)
      .Field("LevelMain", &UIManager::LevelMain)
      .Field("StarSprite", &UIManager::StarSprite)
      .Field("StarCount", &UIManager::StarCount)
      .Field("TiltButton", &UIManager::TiltButton)
      .Field("ByButton", &UIManager::ByButton)
      .Field("OnOffSprite", &UIManager::OnOffSprite)
      .Field("MusicButton", &UIManager::MusicButton)
      .Field("SoundButton", &UIManager::SoundButton)
      .Operation("BackToHome", &UIManager::BackToHome)
      .Operation("clickonGift", &UIManager::clickonGift)
      .Operation("SetTrue", &UIManager::SetTrue)
      .Operation("SetFalse", &UIManager::SetFalse)
      .Operation("CloseApp", &UIManager::CloseApp)
      .Operation("ClickPlay", &UIManager::ClickPlay)
      .Operation("Control", &UIManager::Control)
      .Operation("Music", &UIManager::Music)
      .Operation("Sound", &UIManager::Sound)
      .Operation("StarSet", &UIManager::StarSet)
      .Operation("LevelSelection", &UIManager::LevelSelection);
  registry.Class<AchievementBoard>("AchievementBoard")
      .Field("Rows", &AchievementBoard::Rows)
      .Field("doneColor", &AchievementBoard::doneColor)
      .Field("openColor", &AchievementBoard::openColor)
      .Operation("Fill", &AchievementBoard::Fill);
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
  UIManager::camPos = 0;
}

void ReportMenuStatics(nlohmann::json& statics) {
  statics["MessagePanel"] = {{"Instance", SceneFile::DumpHandle(MessagePanel::Instance.Get())}};
  statics["UIManager"] = {{"Instance", SceneFile::DumpHandle(UIManager::Instance.Get())},
                          {"camPos", UIManager::camPos}};
}

}  // namespace stuntline
