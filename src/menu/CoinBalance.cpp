/*
 * Writes the balance on enabling, then only when it differs from the amount last written, so
 * unchanged frames leave the text alone.
 */
#include "menu/CoinBalance.h"

#include "menu/UIManager.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariable.h"

namespace stuntline {

void CoinBalance::OnEnable() { Show(); }

void CoinBalance::Update() {
  if (GlobalVariable::Coin != shown_) Show();
}

void CoinBalance::Show() {
  shown_ = GlobalVariable::Coin;
  if (Text* label = object().GetComponent<Text>()) label->SetText(UIManager::TwoDigits(shown_));
}

}  // namespace stuntline
