#include "level/GameManager.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "state/GameText.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<GameManager> GameManager::insatnce;

int GameManager::CourseRootEntry(int course) { return course >= 11 ? course - 10 : course; }

void GameManager::Awake() {
  // Set here as well as at set-up: the bike created inside this handler (by the
  // start checkpoint) may already reach for the manager.
  insatnce = Ref<GameManager>(this);
  for (const Ref<Object>& root : Levels)
    if (root) root->SetActive(false);
  // Showing the root runs its objects' creation; the start checkpoint among them creates the bike.
  const int entry = CourseRootEntry(GlobalVariable::SelectedLevel);
  if (entry >= 0 && entry < static_cast<int>(Levels.size()) && Levels[entry]) {
    Levels[entry]->SetActive(true);
  } else {
    // A course this scene does not hold shows nothing rather than reading past the list.
    LogWarning("level", "course {} has no root in this scene ({} entries)", GlobalVariable::SelectedLevel,
               Levels.size());
  }
  if (GlobalVariable::SelectedLevel == 0) {
    for (const Ref<Button>* b : {&JumpButton, &LeftButton, &RightButton, &BrackButton})
      if (*b) (*b)->object().SetActive(false);
    if (TimeText) TimeText->SetActive(false);
    if (AcceButton) AcceButton->interactable = false;
    for (auto [panel, key] : {std::pair{&AccePanel, "promptThrottle"}, std::pair{&BrackPanel, "promptBrake"},
                              std::pair{&LeftRightPanel, "promptLean"}, std::pair{&JumpPanel, "promptJump"}})
      if (*panel)
        if (Text* line = (*panel)->GetComponentInChildren<Text>(true)) line->SetText(GameText::Get(key));
    StartCoroutine(TutorialStart());
  }
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kLvlComplete, 0);
}

Routine GameManager::TutorialStart() {
  co_await WaitForSeconds(1);
  engine().time().timeScale = 1;
  if (AccePanel) AccePanel->SetActive(true);
  if (AcceButton) AcceButton->interactable = true;
}

void GameManager::Start() {
  insatnce = Ref<GameManager>(this);
  const Preferences* prefs = engine().Service<Preferences>();
  const std::string control = prefs ? prefs->GetString(PrefKeys::kControlBy, PrefKeys::kButton) : PrefKeys::kButton;
  if (control != PrefKeys::kButton) {
    // In tilt mode the rider leans by tilting the phone.
    for (const Ref<Button>* b : {&LeftButton, &RightButton})
      if (*b) (*b)->object().SetActive(false);
  }
  for (std::size_t i = 1; i < LevelText.size(); ++i)
    if (LevelText[i]) LevelText[i]->SetText(GameText::Get("courseNumber", {std::to_string(GlobalVariable::SelectedLevel)}));
}

}  // namespace stuntline
