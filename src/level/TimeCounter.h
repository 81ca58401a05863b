#pragma once
// The course timer: whether it runs, and the seconds ridden in this run.
#include "platform/core/Behaviour.h"

namespace stuntline {

class TimeCounter : public Behaviour {
 public:
  static bool TimerBool;  // the timer runs
  static int i;           // whole seconds ridden in this run
};

}  // namespace stuntline
