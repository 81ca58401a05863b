/*
 * Binds the level components to the strings by which scenes name them, and looks after the statics
 * those components share. RegisterLevelClasses pairs each string with a member pointer or a small
 * reading lambda. ResetLevelStatics and ReportLevelStatics cover the same five singleton handles
 * and two timer values, so a static added to one belongs in the other as well.
 */
#include "level/LevelClasses.h"

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "level/BridgeRotationPrivent.h"
#include "level/CanvasManager.h"
#include "level/CoinScript.h"
#include "level/GameManager.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelNavigation.h"
#include "level/LevelStart.h"
#include "level/PlayerLife.h"
#include "level/Rotation.h"
#include "level/SavePoint.h"
#include "level/StarScript.h"
#include "level/TimeCounter.h"
#include "level/TutorialScript.h"

namespace stuntline {

// The strings are the contract with the scene files, the C++ names are not: a member can be
// renamed freely, but changing a string, odd spelling included, cuts off the scenes that use it.
void RegisterLevelClasses(Registry& registry) {
  // Only operations are bound here: TimerBool and i are static, so they belong to no single
  // instance and go through the reset and report functions below.
  registry.Class<TimeCounter>("TimeCounter")
      .Operation("UpdateLevelTimer", &TimeCounter::UpdateLevelTimer)
      .Operation("startTimer", &TimeCounter::startTimer);
  registry.Class<CanvasManager>("CanvasManager")
      .Field("LoadingPanel", &CanvasManager::LoadingPanel)
      .Field("GameOverPanel", &CanvasManager::GameOverPanel)
      .Field("CompletePanel", &CanvasManager::CompletePanel)
      .Field("PlayPanel", &CanvasManager::PlayPanel)
      .Field("TutorialPanel", &CanvasManager::TutorialPanel)
      .Field("flipLabel", &CanvasManager::flipLabel)
      .Field("AirtimeText", &CanvasManager::AirtimeText)
      .Field("adImage", &CanvasManager::adImage)
      .Field("OveradImage", &CanvasManager::OveradImage)
      .Field("StartingPanel", &CanvasManager::StartingPanel)
      .Operation("Reset", &CanvasManager::Reset)
      .Operation("LevelReset", &CanvasManager::LevelReset)
      .Operation("Home", &CanvasManager::Home)
      .Operation("CourseList", &CanvasManager::CourseList)
      .Operation("Retry", &CanvasManager::Retry)
      .Operation("NextLevel", &CanvasManager::NextLevel)
      .Operation("PlayPause", &CanvasManager::PlayPause)
      .Operation("ClickPlay", &CanvasManager::ClickPlay)
      .Operation("SetTrue", &CanvasManager::SetTrue)
      .Operation("SetFalse", &CanvasManager::SetFalse)
      .Operation("tsetkfg", &CanvasManager::tsetkfg)
      .Operation("adButtonClick", &CanvasManager::adButtonClick);
  // These must be filled before Awake, which already walks Levels and switches controls off. The
  // order of Levels matters too, since CourseRootEntry picks by position: course 10 takes entry
  // 10, course 11 takes entry 1.
  registry.Class<GameManager>("GameManager")
      .Field("JumpButton", &GameManager::JumpButton)
      .Field("LeftButton", &GameManager::LeftButton)
      .Field("RightButton", &GameManager::RightButton)
      .Field("AcceButton", &GameManager::AcceButton)
      .Field("BrackButton", &GameManager::BrackButton)
      .Field("JumpPanel", &GameManager::JumpPanel)
      .Field("LeftRightPanel", &GameManager::LeftRightPanel)
      .Field("AccePanel", &GameManager::AccePanel)
      .Field("BrackPanel", &GameManager::BrackPanel)
      .Field("TimeText", &GameManager::TimeText)
      .Field("Levels", &GameManager::Levels)
      .Field("LevelText", &GameManager::LevelText);
  registry.Class<LevelStart>("LevelStart")
      .Field("TimeText", &LevelStart::TimeText)
      .Field("StarText", &LevelStart::StarText);
  // The State lambdas take a const reference and return a copy, so they expose what Start computed
  // without a way to set it. Player is not bound because FindPlayer looks it up at run time.
  registry.Class<LevelNavigation>("LevelNavigation")
      .Field("EndPoint", &LevelNavigation::EndPoint)
      .Field("LevelNev", &LevelNavigation::LevelNev)
      .Field("Star1", &LevelNavigation::Star1)
      .Field("Star2", &LevelNavigation::Star2)
      .Field("Star3", &LevelNavigation::Star3)
      .Field("StarR1", &LevelNavigation::StarR1)
      .Field("StarR2", &LevelNavigation::StarR2)
      .Field("StarR3", &LevelNavigation::StarR3)
      .Field("Bomb", &LevelNavigation::Bomb)
      .Operation("CoinDisble", &LevelNavigation::CoinDisble)
      .Operation("BombReset", &LevelNavigation::BombReset)
      .State("Distance", [](const LevelNavigation& n) { return n.Distance; })
      .State("s1a", [](const LevelNavigation& n) { return n.s1a; })
      .State("s2a", [](const LevelNavigation& n) { return n.s2a; })
      .State("s3a", [](const LevelNavigation& n) { return n.s3a; });
  // A class with nothing to fill in still needs its entry, or a scene could not name it.
  registry.Class<CoinScript>("CoinScript");
  registry.Class<StarScript>("StarScript");
  registry.Class<TutorialScript>("TutorialScript");
  registry.Class<Rotation>("Rotation");
  registry.Class<BridgeRotationPrivent>("BridgeRotationPrivent");
  // The latch is readable state and not a field: Start clears it, so a value given by a scene
  // would not last.
  registry.Class<LevelCompleteScript>("LevelCompleteScript")
      .Field("CompletePanel", &LevelCompleteScript::CompletePanel)
      .Field("LevelTime", &LevelCompleteScript::LevelTime)
      .Field("LevelStar", &LevelCompleteScript::LevelStar)
      .Field("Star2", &LevelCompleteScript::Star2)
      .Field("Star3", &LevelCompleteScript::Star3)
      .Field("StarSprite", &LevelCompleteScript::StarSprite)
      .Field("HomeButton", &LevelCompleteScript::HomeButton)
      .Field("NextButton", &LevelCompleteScript::NextButton)
      .Field("CongoPanel", &LevelCompleteScript::CongoPanel)
      .Field("Fatakda", &LevelCompleteScript::Fatakda)
      .Field("Camera", &LevelCompleteScript::Camera)
      .State("onlyonetimecall", [](const LevelCompleteScript& l) { return l.onlyonetimecall; });
  // No fields, because the hearts are found as children of the component's own object.
  registry.Class<PlayerLife>("PlayerLife")
      .Operation("Life", &PlayerLife::Life)
      .Operation("Reset", &PlayerLife::Reset);
  // pl is not bound, as Awake sets it when this checkpoint creates the bike.
  registry.Class<SavePoint>("SavePoint").Field("Player", &SavePoint::Player).Operation("Reset", &SavePoint::Reset);
}

// Empties the handles without destroying what they refer to. Call it before the scene's components
// wake: GameManager sets its handle in Awake and Start, LevelNavigation, PlayerLife and
// LevelCompleteScript set theirs in Start, and a reset after that would leave them empty.
void ResetLevelStatics() {
  CanvasManager::Instance = {};
  GameManager::insatnce = {};
  LevelNavigation::Instent = {};
  PlayerLife::Instance = {};
  LevelCompleteScript::Instent = {};
  // A run left halfway can leave the timer on with time on it, and that time would count in the
  // next finish's score.
  TimeCounter::TimerBool = false;
  TimeCounter::i = 0;
}

// Each assignment replaces the whole object under its class name and leaves other keys alone. The
// argument must be a JSON object or null, since indexing another kind by a string throws.
void ReportLevelStatics(nlohmann::json& statics) {
  statics["TimeCounter"] = {{"TimerBool", TimeCounter::TimerBool}, {"i", TimeCounter::i}};
  // The doubled braces matter: a list holding one name and value pair becomes an object with one
  // key, while single braces would make a two-element array.
  statics["GameManager"] = {{"insatnce", SceneFile::DumpHandle(GameManager::insatnce.Get())}};
  statics["LevelNavigation"] = {{"Instent", SceneFile::DumpHandle(LevelNavigation::Instent.Get())}};
  statics["CanvasManager"] = {{"Instance", SceneFile::DumpHandle(CanvasManager::Instance.Get())}};
  statics["PlayerLife"] = {{"Instance", SceneFile::DumpHandle(PlayerLife::Instance.Get())}};
  statics["LevelCompleteScript"] = {{"Instent", SceneFile::DumpHandle(LevelCompleteScript::Instent.Get())}};
}

}  // namespace stuntline
