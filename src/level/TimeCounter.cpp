#include "level/TimeCounter.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace stuntline {

bool TimeCounter::TimerBool = false;
float TimeCounter::i = 0;

std::string TimeCounter::Format(float totalSeconds) {
  int minutes = static_cast<int>(std::floor(totalSeconds / 60.0f));
  // Halves go to the even neighbour (std::nearbyint under the default rounding mode).
  int seconds = static_cast<int>(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
  if (seconds == 60) {
    seconds = 0;
    minutes += 1;
  }
  return fmt::format("{:02}:{:02}", minutes, seconds);
}

void TimeCounter::UpdateLevelTimer(float totalSeconds) {
  if (Text* label = object().GetComponent<Text>()) label->SetText(Format(totalSeconds));
}

void TimeCounter::startTimer(bool start) { TimerBool = start; }

void TimeCounter::Start() {
  if (Text* label = object().GetComponent<Text>()) label->SetText("00:00");
}

void TimeCounter::Update() {
  if (!TimerBool) return;  // the label keeps its last time
  i += engine().time().deltaTime();
  UpdateLevelTimer(i);
}

}  // namespace stuntline
