#include "state/GlobalVariable.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SingleCopy.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"

namespace stuntline {

int GlobalVariable::Coin = 0;
int GlobalVariable::SelectedLevel = 0;
int GlobalVariable::time = 0;
int GlobalVariable::Star = 0;
int GlobalVariable::LevelCoin = 0;
int GlobalVariable::PlayerLife = 0;
int GlobalVariable::TotalStar = 0;
int GlobalVariable::LevelpikCoin = 0;
int GlobalVariable::LevelPassTime = 0;
int GlobalVariable::LevelPassCoin = 0;

void GlobalVariable::Awake() {
  // One copy for the whole run: a further one (its scene loaded again, or a
  // scene started directly that carries its own) removes itself before it could
  // reload the balance or clear the selected course.
  duplicate_ = !KeepSingleCopy(*this);
  if (duplicate_) return;
  if (const Preferences* prefs = engine().Service<Preferences>()) Coin = prefs->GetInt(PrefKeys::kCoin, 0);
  Star = 0;
  LevelCoin = 0;
  SelectedLevel = 0;
  time = 0;
  // The home menu's set-up recounts it from the result keys before anything reads it.
  TotalStar = 0;
}

void GlobalVariable::Start() {
  if (!duplicate_) StartCoroutine(Save());
}

void GlobalVariable::WriteCoin() {
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kCoin, Coin);
}

Routine GlobalVariable::Save() {
  for (;;) {
    WriteCoin();
    co_await WaitForSeconds(1);
  }
}

// The once-a-second copy alone would lose a change made in the last second
// before the app is killed, or any change made while paused; these two close that gap.
void GlobalVariable::OnApplicationPause(bool paused) {
  if (paused && !duplicate_) WriteCoin();
}

void GlobalVariable::OnApplicationQuit() {
  if (!duplicate_) WriteCoin();
}

namespace {

CourseCatalogue& Catalogue() {
  static CourseCatalogue catalogue = CourseCatalogue::BuiltIn();
  return catalogue;
}

}  // namespace

// A catalogue that cannot be read must not leave a course without a target (the
// time star could never be earned): the built-in table stands in, which is the
// table the game ships with.
void GlobalVariable::LoadCourses(const std::filesystem::path& catalogue) {
  std::string error;
  if (auto loaded = CourseCatalogue::Load(catalogue, error)) {
    Catalogue() = std::move(*loaded);
  } else {
    LogWarning("state", "{}; the built-in course targets stand in", error);
    Catalogue() = CourseCatalogue::BuiltIn();
  }
}

const CourseCatalogue& GlobalVariable::Courses() { return Catalogue(); }

int GlobalVariable::CourseTargetTime(int course) {
  const CourseEntry* entry = Catalogue().Course(course);
  return entry ? entry->targetTime : -1;
}

}  // namespace stuntline
