/*
 * Ties the menu's component classes to the registry by string, so that a scene file can fill their
 * fields and name their operations, and a dump can read their computed states. RegisterMenuClasses
 * is the entry point and leaves the shop's classes to a helper. The other two functions handle
 * static members, which belong to no scene: one puts them back to starting values, the other
 * writes some of them into a JSON report. The strings are the contract with the scene files, so a
 * member renamed in C++ must keep its string here.
 */
#include "menu/MenuClasses.h"

#include <nlohmann/json.hpp>

#include "menu/AchievementBoard.h"
#include "menu/BikeChange.h"
#include "menu/BikeColorPicker.h"
#include "menu/BikeDecoration.h"
#include "menu/CoinBalance.h"
#include "menu/LevelStars.h"
#include "menu/Load_Home_Scene.h"
#include "menu/ManDecoration.h"
#include "menu/MessagePanel.h"
#include "menu/ObjectColor.h"
#include "menu/Temp.h"
#include "menu/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"

namespace stuntline {

namespace {

// The texture a material wears now, for the dump.
std::string Worn(const AssetRef<Material>& material) {
  // A null material and one without a main texture both give an empty string, so a dump never
  // dereferences a missing asset.
  return material && material->mainTexture ? material->mainTexture.path : std::string();
}

// The strings repeat the members' own spelling, such as ChangeRimtexture and Glose; correcting one
// here alone would break a scene that uses it.
void RegisterShopClasses(Registry& registry) {
  // Three slots, each a texture list and the material that wears one of them. The State lambdas
  // store nothing: they read the material's texture path when they are called, so a previewed
  // texture shows up as well as a saved one.
  registry.Class<BikeDecoration>("BikeDecoration")
      .Field("BikeTextures", &BikeDecoration::BikeTextures)
      .Field("BikeWheelTexture", &BikeDecoration::BikeWheelTexture)
      .Field("BikeRimTexture", &BikeDecoration::BikeRimTexture)
      .Field("TextureObject", &BikeDecoration::TextureObject)
      .Field("WheelObject", &BikeDecoration::WheelObject)
      .Field("RimObject", &BikeDecoration::RimObject)
      .Operation("ChangeBikeTexture", &BikeDecoration::ChangeBikeTexture)
      .Operation("ChangeWheelTexture", &BikeDecoration::ChangeWheelTexture)
      .Operation("ChangeRimtexture", &BikeDecoration::ChangeRimtexture)
      .Operation("BuyButton", &BikeDecoration::BuyButton)
      .Operation("HideButton", &BikeDecoration::HideButton)
      .State("bodyWorn", [](const BikeDecoration& d) { return Worn(d.TextureObject); })
      .State("wheelWorn", [](const BikeDecoration& d) { return Worn(d.WheelObject); })
      .State("rimWorn", [](const BikeDecoration& d) { return Worn(d.RimObject); });
  // Four more slots of the same build, which with the bike's three make up the shop's seven.
  registry.Class<ManDecoration>("ManDecoration")
      .Field("ManTshart", &ManDecoration::ManTshart)
      .Field("ManBoot", &ManDecoration::ManBoot)
      .Field("ManPant", &ManDecoration::ManPant)
      .Field("ManGlose", &ManDecoration::ManGlose)
      .Field("Tshrt", &ManDecoration::Tshrt)
      .Field("Boot", &ManDecoration::Boot)
      .Field("Pant", &ManDecoration::Pant)
      .Field("Glose", &ManDecoration::Glose)
      .Operation("setTshrt", &ManDecoration::setTshrt)
      .Operation("setBoot", &ManDecoration::setBoot)
      .Operation("setPant", &ManDecoration::setPant)
      .Operation("setGlose", &ManDecoration::setGlose)
      .Operation("HideButton", &ManDecoration::HideButton)
      .State("tshirtWorn", [](const ManDecoration& d) { return Worn(d.Tshrt); })
      .State("bootWorn", [](const ManDecoration& d) { return Worn(d.Boot); })
      .State("pantWorn", [](const ManDecoration& d) { return Worn(d.Pant); })
      .State("gloseWorn", [](const ManDecoration& d) { return Worn(d.Glose); });
  // This class and the next two expose no fields or operations, but they still need an entry so
  // that a scene can name them.
  registry.Class<BikeChange>("BikeChange");
  registry.Class<CoinBalance>("CoinBalance");
  registry.Class<ObjectColor>("ObjectColor");
  // The static GetColorName is not a scene field; ResetMenuStatics and ReportMenuStatics look
  // after it instead.
  registry.Class<BikeColorPicker>("BikeColorPicker")
      .Field("BikeColorM", &BikeColorPicker::BikeColorM)
      .Field("Picker", &BikeColorPicker::Picker)
      .Field("MoveBool", &BikeColorPicker::MoveBool)
      .Field("parentCanvasOfImageToMove", &BikeColorPicker::parentCanvasOfImageToMove)
      .Operation("MoveDarg", &BikeColorPicker::MoveDarg);
}

}  // namespace

void RegisterMenuClasses(Registry& registry) {
  registry.Class<Temp>("Temp");
  registry.Class<Load_Home_Scene>("Load_Home_Scene").Operation("Close", &Load_Home_Scene::Close);
  // Show is overloaded, so the bare member address would be ambiguous. The cast picks the form
  // without parameters; the other two need texts and a callback from C++ code.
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
      .Operation("LevelSelection", &UIManager::LevelSelection)
      .Operation("BikeSelection", &UIManager::BikeSelection)
      .Operation("Man", &UIManager::Man)
      .Operation("SetBikeColor", &UIManager::SetBikeColor)
      .Operation("Tutorial", &UIManager::Tutorial)
      .Operation("next_tutorail", &UIManager::next_tutorail)
      .Operation("click_on_start", &UIManager::click_on_start)
      .Operation("tutorialStepsreset", &UIManager::tutorialStepsreset)

      // The outside services' operations.
      .Operation("Video", &UIManager::Video)
      .Operation("ShowAd", &UIManager::ShowAd)
      .Operation("Rateas", &UIManager::Rateas)
      .Operation("Share", &UIManager::Share)
      .Operation("MoreApp", &UIManager::MoreApp)
      .Operation("DownloadButton", &UIManager::DownloadButton)
      .Operation("adDownloadButton", &UIManager::adDownloadButton)
      .Operation("adCloseButton", &UIManager::adCloseButton);
  // Fill is also called from C++, by UIManager's achievement check when it finds a board.
  registry.Class<AchievementBoard>("AchievementBoard")
      .Field("Rows", &AchievementBoard::Rows)
      .Field("doneColor", &AchievementBoard::doneColor)
      .Field("openColor", &AchievementBoard::openColor)
      .Operation("Fill", &AchievementBoard::Fill);
  RegisterShopClasses(registry);
  registry.Class<LevelStars>("LevelStars")
      .Field("StarDark", &LevelStars::StarDark)
      .Field("StarLight", &LevelStars::StarLight)
      .Field("Star1", &LevelStars::Star1)
      .Field("Star2", &LevelStars::Star2)
      .Field("Star3", &LevelStars::Star3)
      .Field("Lock", &LevelStars::Lock);
}

// Static members outlive the scene that set them, so without this a second run in the same process
// would begin with the first run's handles and flags.
void ResetMenuStatics() {
  MessagePanel::Instance = {};
  // Present only ever appends to this list, so this is where the record starts afresh.
  MessagePanel::shownMessages.clear();
  UIManager::Instance = {};
  // 0 is the home view, the value UIManager::Start sets as well.
  UIManager::camPos = 0;
  BikeDecoration::Instance = {};
  ManDecoration::Instance = {};
  ObjectColor::insatnce = {};
  // Opaque white is what SetBikeColor would save as long as nothing else has been picked.
  BikeColorPicker::GetColorName = Color{1, 1, 1, 1};
  // Left true, it would make the next menu ask for the course list as soon as it starts.
  UIManager::openCourseList = false;
}

void ReportMenuStatics(nlohmann::json& statics) {
  // The doubled braces matter: a list of name and value pairs becomes a JSON object, while a
  // single pair of braces would give a two-element array.
  statics["MessagePanel"] = {{"Instance", SceneFile::DumpHandle(MessagePanel::Instance.Get())}};
  statics["UIManager"] = {{"Instance", SceneFile::DumpHandle(UIManager::Instance.Get())},
                          {"camPos", UIManager::camPos}};
  const Color paint = BikeColorPicker::GetColorName;
  // The channels go out as a plain array in the order r, g, b, a, so white is [1, 1, 1, 1].
  statics["BikeColorPicker"] = {{"GetColorName", {paint.r, paint.g, paint.b, paint.a}}};
}

}  // namespace stuntline
