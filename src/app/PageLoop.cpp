#include "app/PageLoop.h"

#include <emscripten.h>
#include <malloc.h>

#include <iostream>
#include <new>
#include <stdexcept>

#include "app/Runner.h"

namespace stuntline {

void PageLoop::Ended(int code) {
  // The page shows the end of the run and, for a report on the console, prints it.
  MAIN_THREAD_EM_ASM({ if (Module.stuntlineFinished) Module.stuntlineFinished($0); }, code);
}

bool PageLoop::Running() { return current_ && current_->runner_; }

int PageLoop::Frames() { return current_ ? current_->frames_ : 0; }

int PageLoop::Run(std::unique_ptr<Runner> runner) {
  if (const std::optional<int> failed = runner->Start()) return *failed;
  // Lives as long as the page runs the game.
  static PageLoop loop;
  loop.runner_ = std::move(runner);
  // 0 frames a second: one frame a display refresh; the browser's loop is
  // entered after main returns.
  emscripten_set_main_loop_arg(&PageLoop::Frame, &loop, 0, false);
  // A headless run steps its fixed frames as fast as the page allows, still drawing.
  if (loop.runner_->options().headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  current_ = &loop;
  return 0;
}

void PageLoop::SetHidden(bool hidden) {
  if (!current_ || !current_->runner_) return;
  // The browser runs no more frames for a hidden page: the pause, and the
  // store's save with it, happen now.
  try {
    current_->runner_->SetAppPaused(hidden);
  } catch (const std::exception& e) {
    std::cerr << "stuntline: " << e.what() << '\n';
  }
}

void PageLoop::Frame(void* self) {
  auto* loop = static_cast<PageLoop*>(self);
  if (!loop->runner_) return;
  // Nothing may leave a frame as an exception: the browser would drop the
  // loop with the store still open.
  try {
    if (loop->runner_->options().headless && !loop->runner_->options().inputFile.empty()) {
      // A headless run of a timeline steps its frames for most of a display refresh and draws the
      // last one: the page shows the ride as it goes at the pace a desktop headless run keeps. One
      // without a timeline steps a frame a callback, so a finger on the page meets the frames it
      // means to.
      const double until = emscripten_get_now() + kHeadlessBatchMs;
      while (emscripten_get_now() < until) {
        const bool more = loop->runner_->Step(false);
        ++loop->frames_;
        if (!more) return loop->End(loop->runner_->Finish());
      }
    }
    const bool more = loop->runner_->Step();
    ++loop->frames_;
    if (more) return;
    loop->End(loop->runner_->Finish());
  } catch (const std::bad_alloc&) {
    std::cerr << "stuntline: out of memory\n";
    loop->End(1);
  } catch (const std::exception& e) {
    std::cerr << "stuntline: " << e.what() << '\n';
    loop->End(1);
  }
}

void PageLoop::End(int code) {
  emscripten_cancel_main_loop();
  runner_.reset();
  Ended(code);
}

}  // namespace stuntline

// The page calls this when it is hidden (another tab, a locked phone) or shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void stuntline_page_hidden(int hidden) { stuntline::PageLoop::SetHidden(hidden != 0); }

// The frames stepped so far: what a page's test waits on instead of the clock.
extern "C" EMSCRIPTEN_KEEPALIVE int stuntline_page_frames() { return stuntline::PageLoop::Frames(); }

// The bytes the game holds on its heap: what the page's memory benchmark
// follows over a long ride (the page's memory itself only ever grows).
extern "C" EMSCRIPTEN_KEEPALIVE double stuntline_page_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }
