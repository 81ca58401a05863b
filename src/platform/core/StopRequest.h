#pragma once
// A process-wide request to stop (SIGTERM, SIGINT, a closing window). Long work
// off the frame, such as reading and expanding a scene, looks at it as it goes
// and gives up with an error instead of running on after the player left.

namespace stuntline {

class StopRequest {
 public:
  /// Ask every long task to stop; safe to call from a signal handler.
  static void Raise() noexcept;
  /// True once a stop was asked for.
  static bool Raised() noexcept;
  /// Forget the request (tests that run several engines in one process).
  static void Clear() noexcept;
};

}  // namespace stuntline
