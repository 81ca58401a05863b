#pragma once
// The game's loop on a web page: the browser calls for each frame, so the
// runner steps once a call instead of looping, and the page hears how the run
// ended (its exit code) once it has.
#include <memory>

namespace stuntline {

class Runner;

class PageLoop {
 public:
  /// Start the run and hand its frames to the browser; the exit code when it could not start.
  static int Run(std::unique_ptr<Runner> runner);
  /// The page went out of sight (paused, saved) or came back.
  static void SetHidden(bool hidden);
  /// A run is under way in the browser's frames.
  static bool Running();
  /// Tell the page that the run ended, with its exit code.
  static void Ended(int code);
  /// Frames the run has stepped so far (0 before the first).
  static int Frames();

 private:
  static void Frame(void* self);
  // How long a headless run steps undrawn frames in one browser callback before it draws one.
  static constexpr double kHeadlessBatchMs = 12;
  void End(int code);

  std::unique_ptr<Runner> runner_;
  int frames_ = 0;
  static inline PageLoop* current_ = nullptr;
};

}  // namespace stuntline
