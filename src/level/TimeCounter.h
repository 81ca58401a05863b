#pragma once
// The course timer and its "mm:ss" label: whether it runs, and the seconds
// ridden in this run. Both outlive scene loads.
#include <string>

#include "platform/core/Behaviour.h"

namespace stuntline {

class TimeCounter : public Behaviour {
 public:
  static bool TimerBool;  // the timer runs
  static float i;         // seconds ridden in this run

  /// "mm:ss" of a time in seconds: seconds rounded half to even, 59.5 reads 01:00.
  static std::string Format(float totalSeconds);

  /// Write the label on this object from a time in seconds.
  void UpdateLevelTimer(float totalSeconds);
  /// Start or stop the timer (bindable).
  void startTimer(bool start);

  void Start() override;
  void Update() override;
};

}  // namespace stuntline
