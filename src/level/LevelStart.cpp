/*
 * Fills both labels once, at Start, from GlobalVariable, so the course's targets must be set
 * before then.
 */
#include "level/LevelStart.h"

#include "state/GameText.h"
#include "state/GlobalVariable.h"

namespace stuntline {

void LevelStart::Start() {
  if (TimeText) TimeText->SetText(GameText::Get("courseTime", {std::to_string(GlobalVariable::LevelPassTime)}));
  if (StarText) StarText->SetText(GameText::Get("courseStars", {std::to_string(GlobalVariable::LevelPassCoin)}));
}

}  // namespace stuntline
