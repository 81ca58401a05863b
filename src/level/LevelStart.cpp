#include "level/LevelStart.h"

#include "state/GlobalVariable.h"

namespace stuntline {

void LevelStart::Start() {
  if (TimeText) TimeText->SetText("Time: " + std::to_string(GlobalVariable::LevelPassTime) + " Seconds");
  if (StarText) StarText->SetText("Collect " + std::to_string(GlobalVariable::LevelPassCoin) + " Star");
}

}  // namespace stuntline
