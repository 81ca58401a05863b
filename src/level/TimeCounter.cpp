#include "level/TimeCounter.h"

namespace stuntline {

bool TimeCounter::TimerBool = false;
int TimeCounter::i = 0;

}  // namespace stuntline
