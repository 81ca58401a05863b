/*
 * Carries a finish from the trigger to the pay-out. OnTriggerEnter latches the finish, runs the
 * effects and either closes the tutorial or calls Score. Score compares the run's stars and time
 * with the course's targets, stores the results and starts CompletDelay, which ends in
 * LevelAchievement. The parts share their data through GlobalVariable, TimeCounter and the
 * preferences, so SelectedLevel has to stay the same until the delay is over.
 */
#include "level/LevelCompleteScript.h"

#include <algorithm>
#include <climits>

#include "bike/BikeController.h"
#include "bike/InputSystem.h"
#include "level/CanvasManager.h"
#include "level/TimeCounter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Preferences.h"
#include "platform/tutorial/TutorialTracker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/ReadJson.h"
#include "state/GameText.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

namespace {

void Show(const Ref<Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// The tick of a result row (child 0's child 0) and its label (child 1).
void Row(const Ref<Object>& row, bool ticked, const std::string& text) {
  // Each part is looked up on its own, so a row without a tick still gets its text.
  if (!row) return;
  if (Object* box = row->GetChild(0))
    if (Object* tick = box->GetChild(0)) tick->SetActive(ticked);
  if (Object* label = row->GetChild(1))
    if (Text* t = label->GetComponent<Text>()) t->SetText(text);
}

// Coins saturate instead of wrapping past the largest balance.
int AddCoins(int balance, int amount) {
  // The test subtracts because adding first could already overflow. It needs an amount of zero or
  // more. With a balance of 2147483000 and 1000 to add, the limit is 2147482647, so the result is
  // capped at INT_MAX.
  return balance > INT_MAX - amount ? INT_MAX : balance + amount;
}

}  // namespace

Ref<LevelCompleteScript> LevelCompleteScript::Instent;

void LevelCompleteScript::Start() {
  onlyonetimecall = false;
  Instent = Ref<LevelCompleteScript>(this);
}

void LevelCompleteScript::OnTriggerEnter(Collider& other) {
  // A crashed bike's wheel is turned away before the latch is set, so the respawned bike can still
  // finish. The latch stops a second wheel from paying the course twice.
  if (other.object().tag() != "Wheel" || BikeController::crash || onlyonetimecall) return;
  onlyonetimecall = true;
  const int course = GlobalVariable::SelectedLevel;
  // Course 20 has no next course to offer, and CompletDelay skips CompletePanel for it, so
  // CongoPanel is shown here instead.
  if (course == 20) {
    Show(NextButton, false);
    Show(CongoPanel, true);
    if (HomeButton) {
      HomeButton->anchorMin = HomeButton->anchorMax = HomeButton->pivot = Vec2(1, 0);
    }
  }
  Preferences* prefs = engine().Service<Preferences>();
  // GameManager::Awake puts this flag back to 0 when a course scene opens.
  if (prefs) prefs->SetInt(PrefKeys::kLvlComplete, 1);
  Show(Fatakda, true);
  // With no preferences service the sound counts as on, the same as the default of 1 for a missing
  // entry.
  if (!prefs || prefs->GetInt(PrefKeys::kSound, 1) == 1) {
    if (Object* player = engine().FindWithTag("Player"))
      if (AudioSource* fanfare = player->GetComponent<AudioSource>()) fanfare->Play();
    // The rockets' bangs ride on the fireworks themselves, so a course without them is quiet.
    if (Fatakda)
      if (AudioSource* bangs = Fatakda->GetComponent<AudioSource>()) bangs->Play();
  }
  // OnTriggerExit sends the same value again when a collider leaves the finish.
  if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(-1);
  CanvasManager* canvas = CanvasManager::Instance.Get();
  // The buttons are looked for among the first five children of PlayPanel's parent, not inside
  // PlayPanel. A control moved beyond the fifth place would stay usable.
  if (canvas && canvas->PlayPanel)
    if (Object* controls = canvas->PlayPanel->parent())
      for (int c = 0; c < 5; ++c)
        if (Object* child = controls->GetChild(c))
          if (Button* button = child->GetComponent<Button>()) button->interactable = false;
  Show(Camera, true);
  if (BikeController* bike = BikeController::instance.Get())
    if (bike->body)
      if (AudioSource* engineSound = bike->body->object().GetComponent<AudioSource>()) engineSound->Stop();
  if (ReadJson* feed = ReadJson::Instance.Get()) feed->ShowOfflineAds(canvas ? canvas->adImage.Get() : nullptr);

  if (course == 0) {
    // The tutorial's finish ends the tutorial: no score, no pay, the timer left alone.
    if (canvas) Show(canvas->TutorialPanel, true);
    // GameManager::Start reads kControlBy to decide whether to hide the lean buttons, so a tilt
    // choice held in kControl takes effect from the next course scene.
    if (prefs) {
      prefs->SetInt(PrefKeys::kTutorial, 1);
      if (prefs->GetString(PrefKeys::kControl, PrefKeys::kButton) == PrefKeys::kTilt)
        prefs->SetString(PrefKeys::kControlBy, PrefKeys::kTilt);
    }
    if (TutorialTracker* tracker = engine().Service<TutorialTracker>(); tracker && !tracker->IsComplete()) {
      tracker->StepComplete();
      tracker->StepComplete();
    }
    return;
  }
  Score();
}

// One star is earned by finishing, one more by meeting either target and a third by meeting both.
// Example: 3 of 3 stars picked but a time of 62 against a target of 60 gives allStars without
// inTime, so Star2 is filled, 1000 coins are paid and TotalStar grows by 1 here and 1 at the end.
void LevelCompleteScript::Score() {
  Preferences* prefs = engine().Service<Preferences>();
  const int n = GlobalVariable::SelectedLevel;
  const int picked = GlobalVariable::LevelpikCoin, needed = GlobalVariable::LevelPassCoin;
  const float ridden = TimeCounter::i;
  const int target = GlobalVariable::LevelPassTime;
  // Meeting a target exactly counts as passing it, for the stars and for the time.
  const bool allStars = picked >= needed;
  const bool inTime = ridden <= static_cast<float>(target);

  auto fill = [&](const Ref<Object>& star) {
    if (star)
      if (UiImage* image = star->GetComponent<UiImage>()) image->sprite = StarSprite;
  };
  int coins = 500, extraStars = 0;
  if (allStars && inTime) {
    fill(Star2);
    fill(Star3);
    coins = 2000;
    extraStars = 2;
  } else if (allStars || inTime) {
    fill(Star2);
    coins = 1000;
    extraStars = 1;
  }
  if (prefs) {
    // These marks are set but not cleared here, so a poorer ride later keeps what an earlier one
    // earned.
    if (allStars) prefs->SetInt(PrefKeys::LevelCoinpik(n), 1);
    if (inTime) prefs->SetInt(PrefKeys::LevelTimePass(n), 1);
  }
  GlobalVariable::Coin = AddCoins(GlobalVariable::Coin, coins);
  // Written at once as well as by the once-a-second save: a pay-out must not wait on it.
  if (prefs) prefs->SetInt(PrefKeys::kCoin, GlobalVariable::Coin);
  GlobalVariable::TotalStar += extraStars;

  // The count shown is capped at the target: 4 picked with 3 needed reads as 3 of 3.
  Row(LevelStar, allStars,
      GameText::Get("pickedStars", {std::to_string(std::min(picked, needed)), std::to_string(needed)}));
  Row(LevelTime, inTime,
      GameText::Get("passTime", {TimeCounter::Format(ridden), TimeCounter::Format(static_cast<float>(target))}));
  StartCoroutine(CompletDelay());
  TimeCounter::TimerBool = false;
  if (prefs) {
    prefs->SetInt(PrefKeys::LevelPass(n), 1);
    // Written only while still 0, so another value already stored is kept.
    if (prefs->GetInt(PrefKeys::CompletedLevel(n), 0) == 0) prefs->SetInt(PrefKeys::CompletedLevel(n), 1);
  }
  // The star for finishing, on top of extraStars.
  GlobalVariable::TotalStar += 1;
}

void LevelCompleteScript::OnTriggerExit(Collider&) {
  if (InputSystem* input = InputSystem::Instent.Get()) input->SetMobileInputVertical(-1);
}

Routine LevelCompleteScript::CompletDelay() {
  co_await WaitForSeconds(4);
  if (GlobalVariable::SelectedLevel != 20) Show(CompletePanel, true);
  LevelAchievement();
}

void LevelCompleteScript::LevelAchievement() {
  const int n = GlobalVariable::SelectedLevel;
  Preferences* prefs = engine().Service<Preferences>();
  // Course 0, the tutorial, falls outside the range and earns no points.
  if (n < 1 || n > 20 || !prefs) return;
  // PlayerLife::Life refills the lives to 3 when the last one goes, so a run started over from
  // there can still qualify.
  if (prefs->GetInt(PrefKeys::LevelAchi(n), 0) != 0 || GlobalVariable::PlayerLife < 3) return;
  prefs->SetInt(PrefKeys::kMasterAchievements, prefs->GetInt(PrefKeys::kMasterAchievements, 0) + 5);
  prefs->SetInt(PrefKeys::LevelAchi(n), 1);
}

}  // namespace stuntline
