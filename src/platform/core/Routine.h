#pragma once
// Waiting routines: C++20 coroutines started on a behaviour and resumed by the
// engine on the main thread, once per frame after Update.
//
//   Routine Save() {
//     for (;;) { prefs.SetInt("Coin", coin); co_await WaitForSeconds(1); }
//   }
//
// A timed wait counts scaled game time, so it stalls while the time scale is 0.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace stuntline {

using RoutineId = std::uint64_t;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, EndOfFrame, Until, FixedStep };
  Kind kind = Kind::NextFrame;
  double seconds = 0;               // Seconds: scaled game seconds to wait
  std::function<bool()> condition;  // Until: resume once this holds
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// The coroutine has run to its end (or was never started).
  bool Done() const { return !handle_ || handle_.done(); }
  /// Run until the next wait; returns false once the routine has ended.
  bool Resume();
  /// What the routine is waiting for now.
  RoutineWait& Wait() { return handle_.promise().wait; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable that records a wait in the routine's promise and suspends.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

/// Wait the given seconds of scaled game time (stalls while the time scale is 0).
inline RoutineAwaiter WaitForSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::Seconds, seconds, {}}};
}
/// Wait until the next frame's routine pass.
inline RoutineAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}}}; }
/// Wait until the end of this frame, after rendering.
inline RoutineAwaiter WaitForEndOfFrame() {
  return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, {}}};
}
/// Wait until the next fixed physics step has run.
inline RoutineAwaiter WaitForFixedUpdate() {
  return {RoutineWait{RoutineWait::Kind::FixedStep, 0, {}}};
}
/// Wait, checking once a frame, until the condition holds (a network request done).
inline RoutineAwaiter WaitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

}  // namespace stuntline
