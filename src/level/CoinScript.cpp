/*
 * Counts a coin on the first collider to enter its trigger, whatever its tag, and then destroys
 * the coin.
 */
#include "level/CoinScript.h"

#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

void CoinScript::OnTriggerEnter(Collider&) {
  if (taken_) return;
  // Set before the rest so that a second collider entering while the object still exists adds
  // nothing.
  taken_ = true;
  GlobalVariable::LevelCoin += 1;
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kCoin, GlobalVariable::Coin);
  engine().Destroy(object());
}

}  // namespace stuntline
