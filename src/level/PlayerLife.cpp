/*
 * Paints the hearts from GlobalVariable::PlayerLife: Life after a loss, Reset after a respawn.
 */
#include "level/PlayerLife.h"

#include "level/TimeCounter.h"
#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Graphic.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<PlayerLife> PlayerLife::Instance;

void PlayerLife::Start() {
  Instance = Ref<PlayerLife>(this);
  Life();
}

void PlayerLife::Paint(int heart, bool red) {
  Object* h = object().GetChild(heart);
  Graphic* look = h ? h->GetComponent<Graphic>() : nullptr;
  if (look) look->color = red ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
}

void PlayerLife::Life() {
  // Hearts only ever turn red here; Reset turns them white again.
  const int lives = GlobalVariable::PlayerLife;
  if (lives < 0 || lives > 2) return;
  // With 1 life left, hearts 0 and 1 turn red.
  for (int heart = 0; heart < 3 - lives; ++heart) Paint(heart, true);
  // The refill comes after the painting, so all three hearts stay red until Reset redraws them.
  if (lives == 0) {
    GlobalVariable::PlayerLife = 3;
    TimeCounter::i = 0;
    if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, 0);
  }
}

void PlayerLife::Reset() {
  const int lives = GlobalVariable::PlayerLife;
  if (lives < 1 || lives > 3) return;
  // At 3 lives the comparison fails for each heart and all turn white; at 2 only heart 0 stays
  // red.
  for (int heart = 0; heart < 3; ++heart) Paint(heart, heart < 3 - lives);
  if (lives == 3) TimeCounter::i = 0;
}

}  // namespace stuntline
