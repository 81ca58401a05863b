/*
 * Runs the course's pause state and its exits to other scenes, mostly by writing statics shared
 * with the bike, the timer and the life count. Reset either respawns in place or hands over to
 * LevelReset; CourseList goes through Home, and both Home and NextLevel use Retry to clear the
 * run. Statics outlive a scene, so they are written before the load is requested. The leaving_
 * flag lets only one exit through.
 */
#include "level/CanvasManager.h"

#include "bike/BikeController.h"
#include "bike/SmoothFollow.h"
#include "bike/SoundManger.h"
#include "level/GameManager.h"
#include "level/SavePoint.h"
#include "level/TimeCounter.h"
#include "menu/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/Preferences.h"
#include "services/GoogleAds.h"
#include "services/ReadJson.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

namespace {

// An unset panel counts as hidden, so scenes without some of the panels still work with the checks
// below.
bool Shown(const Ref<Object>& panel) { return panel && panel->activeSelf(); }

void Show(const Ref<Object>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

bool SoundOn(const Engine& engine) {
  const Preferences* prefs = engine.Service<Preferences>();
  return !prefs || prefs->GetInt(PrefKeys::kSound, 1) == 1;
}

AudioSource* EngineSound() {
  SoundManger* sounds = SoundManger::instance.Get();
  return sounds ? sounds->engineSound.Get() : nullptr;
}

}  // namespace

Ref<CanvasManager> CanvasManager::Instance;

void CanvasManager::Awake() { Instance = Ref<CanvasManager>(this); }

void CanvasManager::Start() {
  Instance = Ref<CanvasManager>(this);
  engine().time().timeScale = 1;
  if (GlobalVariable::SelectedLevel == 0) Show(StartingPanel, false);
  BikeController::gameOverBool = true;
  GlobalVariable::LevelpikCoin = 0;
}

bool CanvasManager::TutorialPromptShown() const {
  const GameManager* gm = GameManager::insatnce.Get();
  return gm && (Shown(gm->BrackPanel) || Shown(gm->JumpPanel) || Shown(gm->AccePanel) || Shown(gm->LeftRightPanel));
}

// Covers a load started by this object as well as one the scene manager is already busy with.
bool CanvasManager::Leaving() const { return leaving_ || engine().scenes().loading(); }

void CanvasManager::StopPlayerSound() {
  // This is the source on the bike root itself; the engine loop is a separate source held by
  // SoundManger.
  if (Object* player = engine().FindWithTag("Player"))
    if (AudioSource* finish = player->GetComponent<AudioSource>()) finish->Stop();
}

void CanvasManager::ShowInterstitial() {
  if (GoogleAds* ads = GoogleAds::Instance.Get()) ads->ShowInterstitial();
}

void CanvasManager::Update() {
  const Input* input = engine().Service<Input>();
  if (!input || !input->BackDown()) return;
  // These panels have their own buttons, so the back key must not start or stop time underneath
  // them.
  if (Shown(GameOverPanel) || Shown(CompletePanel) || Shown(StartingPanel) || Shown(TutorialPanel)) return;
  if (TutorialPromptShown()) return;
  Time& time = engine().time();
  // The time scale itself serves as the pause state, so the back key ends a pause whichever way it
  // began.
  if (time.timeScale == 0) {
    time.timeScale = 1;
    Show(PlayPanel, false);
    // A pause from the pause button also stopped the engine and the timer: bring them back too.
    if (pausedByButton_) {
      if (AudioSource* sound = EngineSound(); sound && SoundOn(engine())) sound->Play();
      TimeCounter::TimerBool = true;
      pausedByButton_ = false;
    }
  } else {
    time.timeScale = 0;
    Show(PlayPanel, true);
  }
}

void CanvasManager::PlayPause(bool bo) {
  // A prompt is dismissed by the control it asks for; resuming here would let the course run with
  // the prompt still up.
  if (TutorialPromptShown()) return;
  if (bo) {
    engine().time().timeScale = 1;
    if (AudioSource* sound = EngineSound(); sound && SoundOn(engine())) sound->Play();
    TimeCounter::TimerBool = true;
    pausedByButton_ = false;
  } else {
    TimeCounter::TimerBool = false;
    if (AudioSource* sound = EngineSound()) sound->Stop();
    engine().time().timeScale = 0;
    Show(PlayPanel, true);
    // Tells Update that the engine sound and the timer were stopped too. A pause made with the
    // back key stops neither, so it leaves this false.
    pausedByButton_ = true;
  }
}

void CanvasManager::Reset() {
  // Continue belongs to the game-over panel; a second tap after it hid does nothing.
  if (!Shown(GameOverPanel) || Leaving()) return;
  SavePoint* checkpoint = engine().FindObjectOfType<SavePoint>();
  // With PlayerLife at 2 and a SavePoint in the scene the run goes on below; with 3, or without a
  // SavePoint, it restarts.
  if (GlobalVariable::PlayerLife == 3 || !checkpoint) {
    // No life lost, or the last one lost and restored: the course starts over.
    GlobalVariable::LevelpikCoin = 0;
    LevelReset();
    return;
  }
  engine().time().timeScale = 1;
  Show(PlayPanel, false);
  SmoothFollow::height = 2;
  // The respawn is called while the crash flags are still set; they are cleared only once it has
  // returned.
  checkpoint->Reset();
  BikeController::crash = false;
  BikeController::crashed = false;
  Show(GameOverPanel, false);
  BikeController::gameOverBool = true;
}

void CanvasManager::LevelReset() {
  if (Leaving()) return;
  // Raised before any other work and not lowered again in this class, so a second tap during the
  // load returns at the check above.
  leaving_ = true;
  Show(LoadingPanel, true);
  GlobalVariable::PlayerLife = 3;
  engine().time().timeScale = 1;
  StopPlayerSound();
  // The checkpoint is kept in the preferences, which reloading a scene does not clear, so it has
  // to be zeroed by hand.
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, 0);
  TimeCounter::i = 0;
  TimeCounter::TimerBool = false;
  GlobalVariable::LevelpikCoin = 0;
  ShowInterstitial();
  engine().scenes().LoadSceneAsync(engine().scenes().ActiveSceneName());
}

// Only assigns fixed values, so callers may repeat parts of it without harm. PlayerLife is not
// among them: LevelReset and NextLevel set it to 3 themselves.
void CanvasManager::Retry() {
  engine().time().timeScale = 1;
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, 0);
  TimeCounter::i = 0;
  TimeCounter::TimerBool = false;
  GlobalVariable::LevelpikCoin = 0;
}

void CanvasManager::Home() {
  if (Leaving()) return;
  leaving_ = true;
  engine().time().timeScale = 1;
  Retry();
  StopPlayerSound();
  if (AudioSource* sound = EngineSound()) sound->Stop();
  GlobalVariable::LevelpikCoin = 0;
  Show(LoadingPanel, true);
  ShowInterstitial();
  BikeController::gameOverBool = true;
  engine().scenes().LoadSceneAsync("Home");
}

void CanvasManager::CourseList() {
  if (Leaving()) return;
  // Set before Home, which starts the load. The check above keeps a late tap from raising the flag
  // when another exit is already under way.
  UIManager::openCourseList = true;
  Home();
}

void CanvasManager::NextLevel() {
  // There is no course after the last one (its next button is hidden).
  if (Leaving() || GlobalVariable::SelectedLevel >= 20 || GlobalVariable::SelectedLevel < 0) return;
  leaving_ = true;
  // Advanced before the target time and the scene name are chosen, as both depend on the new
  // course number.
  GlobalVariable::SelectedLevel += 1;
  Retry();
  engine().time().timeScale = 1;
  ShowInterstitial();
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, 0);
  Show(LoadingPanel, true);
  GlobalVariable::PlayerLife = 3;
  StopPlayerSound();
  GlobalVariable::LevelpikCoin = 0;
  const int next = GlobalVariable::SelectedLevel;
  // The check at the top lets 0 to 19 through, so next runs from 1 to 20: leaving course 0 gives 1
  // and leaving 19 gives 20.
  if (next >= 1 && next <= 20) {
    GlobalVariable::LevelPassTime = GlobalVariable::CourseTargetTime(next);
    GlobalVariable::LevelPassCoin = 3;
  }
  // Courses 1 to 10 share one scene and 11 to 20 the other, so going from 10 to 11 is the step
  // that changes scene.
  engine().scenes().LoadSceneAsync(next >= 11 ? "Levels1" : "Levels");
}

void CanvasManager::ClickPlay() {
  if (!SoundOn(engine())) return;
  if (AudioSource* click = object().GetComponent<AudioSource>()) click->Play();
}

// Null is accepted here and in the two methods below, so a button with no object assigned does
// nothing.
void CanvasManager::SetTrue(Object* obj) {
  if (obj) obj->SetActive(true);
}

void CanvasManager::SetFalse(Object* obj) {
  if (obj) obj->SetActive(false);
}

void CanvasManager::tsetkfg(Object* obj) {
  if (obj) obj->SetActive(!obj->activeSelf());
}

void CanvasManager::adButtonClick() {
  if (ReadJson* feed = ReadJson::Instance.Get()) feed->ClickonDownloadButton();
}

}  // namespace stuntline
