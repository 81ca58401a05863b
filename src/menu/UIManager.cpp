#include "menu/UIManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UiImage.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<UIManager> UIManager::Instance;

namespace {

constexpr int kCourses = 20;
constexpr int kLockChild = 4;

int StoredInt(const Engine& engine, const std::string& key) {
  const Preferences* prefs = engine.Service<Preferences>();
  return prefs ? prefs->GetInt(key, 0) : 0;
}

}  // namespace

void UIManager::Start() {
  Instance = Ref<UIManager>(this);
  engine().time().timeScale = 1;
  StarSet();
}

void UIManager::Earn(Object* entry, int slot) {
  Object* star = entry ? entry->GetChild(slot) : nullptr;
  if (UiImage* image = star ? star->GetComponent<UiImage>() : nullptr) {
    image->sprite = StarSprite;
    image->color = Color{1, 1, 1, 1};
  }
  ++StarCount;
}

void UIManager::StarSet() {
  Object* list = LevelMain.Get();
  if ((!list || list->childCount() < kCourses) && !reported_) {
    reported_ = true;
    LogError("menu", "{}: the course list has {} of its {} entries", object().Path(), list ? list->childCount() : 0,
             kCourses);
  }
  for (int n = 1; n <= kCourses; ++n) {
    // Slots fill from the left: the finish first, then the pickups, then the time.
    if (StoredInt(engine(), PrefKeys::LevelPass(n)) != 1) continue;
    Object* entry = list ? list->GetChild(n - 1) : nullptr;
    Earn(entry, 1);
    int next = 2;
    if (StoredInt(engine(), PrefKeys::LevelCoinpik(n)) == 1) {
      Earn(entry, 2);
      next = 3;
    }
    if (StoredInt(engine(), PrefKeys::LevelTimePass(n)) == 1) Earn(entry, next);
  }
  if (Text* total = StarText.Get()) total->SetText(std::to_string(StarCount));
  GlobalVariable::TotalStar = StarCount;
  StarCount = 0;
  for (int n = 1; list && n <= kCourses; ++n) {
    Object* entry = list->GetChild(n - 1);
    if (!entry) break;
    for (int slot = 1; slot <= 3; ++slot)
      if (Object* star = entry->GetChild(slot)) star->SetActive(true);
    if (Object* lock = entry->GetChild(kLockChild)) lock->SetActive(false);
  }
}

void UIManager::PrepareCourse(Engine& engine, int LNo) {
  if (LNo >= 1 && LNo <= kCourses) {
    GlobalVariable::LevelPassTime = GlobalVariable::CourseTargetTime(LNo);
    GlobalVariable::LevelPassCoin = 3;
  }
  GlobalVariable::SelectedLevel = LNo;
  if (Preferences* prefs = engine.Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, 0);
  GlobalVariable::PlayerLife = 3;
}

void UIManager::PrepareTutorial(Engine& engine) {
  GlobalVariable::LevelPassTime = GlobalVariable::CourseTargetTime(0);
  GlobalVariable::LevelPassCoin = 3;
  GlobalVariable::SelectedLevel = 0;
  if (Preferences* prefs = engine.Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, 0);
}

int UIManager::CourseSceneIndex(int LNo) { return LNo <= 10 ? 2 : 3; }

void UIManager::LevelSelection(int LNo) {
  // A second tap before the scene changes would start a second load and could
  // select another course than the one loading.
  if (engine().scenes().loading()) return;
  PrepareCourse(engine(), LNo);
  if (Object* screen = LoadingScreen.Get()) screen->SetActive(true);
  engine().time().timeScale = 1;
  courseLoad_ = engine().scenes().LoadSceneAsync(CourseSceneIndex(LNo));
  StartCoroutine(CoverWhileLoading());
}

// The load is a member, not a parameter: the routine outlives the call that
// started it, and a by-value parameter of a routine is not safe to rely on here.
Routine UIManager::CoverWhileLoading() {
  // A course scene that loads replaces the menu, and this routine with it. One
  // that fails (its file broken or missing) leaves the menu running: uncover it
  // so the player can choose again.
  co_await WaitUntil([this] { return !courseLoad_ || courseLoad_->isDone(); });
  if (!courseLoad_ || !courseLoad_->failed()) co_return;
  LogError("menu", "course scene {} did not load; back to the course list", courseLoad_->sceneName());
  courseLoad_.reset();
  if (Object* screen = LoadingScreen.Get()) screen->SetActive(false);
}

void UIManager::SetTrue(Object* obj) {
  if (obj) obj->SetActive(true);
}

void UIManager::SetFalse(Object* obj) {
  if (obj) obj->SetActive(false);
}

}  // namespace stuntline
