#pragma once
// Work that must stay off the frame thread (decoding a downloaded picture,
// encoding it and writing it to disk) runs on one worker thread, one task at a
// time in the order given; a task reads done() on the main thread from the
// first Poll after it has run, so a routine waits for it frame by frame:
//
//   auto out = std::make_shared<Decoded>();
//   auto task = tasks.Run([out, bytes] { out->image = Decode(bytes); });
//   co_await WaitUntil([task] { return task->done(); });
//
// The work shares nothing with the main thread but what it captures; whatever
// it writes becomes the main thread's once done() reads true. In lockstep
// (headless runs) a frame starts only once the queue is empty, so a task is
// always done on the frame after it was queued.
#include <functional>
#include <memory>

#include "platform/core/Service.h"

namespace stuntline {

/// A task handed to the worker.
class BackgroundTask {
 public:
  /// The work has run (or was dropped at shut-down) and its results are the main thread's.
  bool done() const { return done_; }

 private:
  friend class BackgroundTasks;
  bool done_ = false;
};

class BackgroundTasks : public EngineService {
 public:
  /// lockstep: each frame waits for the queue to empty (see above).
  explicit BackgroundTasks(bool lockstep = false);
  ~BackgroundTasks() override;
  BackgroundTasks(const BackgroundTasks&) = delete;
  BackgroundTasks& operator=(const BackgroundTasks&) = delete;

  /// Queue work for the worker thread.
  std::shared_ptr<const BackgroundTask> Run(std::function<void()> work);
  /// Mark the tasks that have run since the last call as done (main thread).
  void Poll();
  /// Wait for the queue to empty, then mark every task done (tests and shut-down).
  void Drain();
  /// Tasks queued and not yet marked done.
  int pending() const { return pending_; }

  void BeginFrame(double) override {
    if (lockstep_ && pending_ > 0) Drain();
    else Poll();
  }
  void PausedFrame() override { Poll(); }
  /// Finish the task under way, drop the rest and stop the worker.
  void Shutdown() override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  int pending_ = 0;
  bool lockstep_ = false;
};

}  // namespace stuntline
