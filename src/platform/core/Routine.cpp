#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"

namespace stuntline {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the frame goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("core", "a routine ended with an exception: {}", e.what());
  } catch (...) {
    LogError("core", "a routine ended with an unknown exception");
  }
}

bool Routine::Resume() {
  if (Done()) return false;
  handle_.resume();
  return !handle_.done();
}

}  // namespace stuntline
