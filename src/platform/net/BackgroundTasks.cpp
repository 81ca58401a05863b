/*
 * Runs queued work in order on one thread and reports it back in two steps: the worker puts a
 * finished task in ran, and Poll on the main thread sets its done flag. The mutex guards the
 * queue, ran, busy and stop; pending_ and the done flags of queued tasks stay with the main
 * thread.
 */
#include "platform/net/BackgroundTasks.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace stuntline {

struct BackgroundTasks::Worker {
  struct Item {
    std::shared_ptr<BackgroundTask> task;
    std::function<void()> work;
  };
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Item> queue;
  std::vector<std::shared_ptr<BackgroundTask>> ran;
  bool busy = false;
  bool stop = false;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !queue.empty(); });
      // Checked before the queue, so a stop wins over work still waiting.
      if (stop) return;
      Item item = std::move(queue.front());
      queue.pop_front();
      // Set before unlocking: the queue may now be empty while work runs, and Drain must not take
      // that for idle.
      busy = true;
      lock.unlock();
      item.work();
      item.work = nullptr;  // what it captured goes here, off the main thread
      lock.lock();
      busy = false;
      ran.push_back(std::move(item.task));
      if (queue.empty()) idle.notify_all();
    }
  }
};

BackgroundTasks::BackgroundTasks(bool lockstep) : worker_(std::make_unique<Worker>()), lockstep_(lockstep) {
  worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

BackgroundTasks::~BackgroundTasks() { Shutdown(); }

std::shared_ptr<const BackgroundTask> BackgroundTasks::Run(std::function<void()> work) {
  auto task = std::make_shared<BackgroundTask>();
  {
    std::lock_guard lock(worker_->mutex);
    // After shut-down the work is never run; its task comes back already done and is not counted
    // in pending_.
    if (worker_->stop) {
      task->done_ = true;
      return task;
    }
    worker_->queue.push_back({task, std::move(work)});
  }
  ++pending_;
  worker_->wake.notify_one();
  return task;
}

void BackgroundTasks::Poll() {
  std::vector<std::shared_ptr<BackgroundTask>> ran;
  {
    std::lock_guard lock(worker_->mutex);
    ran.swap(worker_->ran);
  }
  for (auto& t : ran) {
    t->done_ = true;
    --pending_;
  }
}

void BackgroundTasks::Drain() {
  {
    std::unique_lock lock(worker_->mutex);
    worker_->idle.wait(lock, [this] { return worker_->stop || (worker_->queue.empty() && !worker_->busy); });
  }
  Poll();
}

void BackgroundTasks::Shutdown() {
  if (!worker_->thread.joinable()) return;
  std::deque<Worker::Item> dropped;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stop = true;
    // Emptied under the lock, but marked done only after the join and the last Poll.
    dropped.swap(worker_->queue);
  }
  worker_->wake.notify_all();
  worker_->idle.notify_all();
  worker_->thread.join();
  Poll();
  for (auto& item : dropped) {
    item.task->done_ = true;
    --pending_;
  }
}

}  // namespace stuntline
