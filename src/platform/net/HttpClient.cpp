/*
 * Runs GETs through one curl multi handle on a worker thread. Get puts a Transfer in incoming and
 * wakes the worker, which drives it to the end and moves it to finished; Poll then copies the
 * outcome into the response on the main thread. The mutex guards the two lists and unfinished,
 * while the response's result fields and pending_ are left to the main thread.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

namespace stuntline {

namespace {

struct Result {
  std::string body;
  std::string error;
  int status = 0;
};

// One transfer on the worker: its curl handle, what has arrived, and where it goes.
struct Transfer {
  std::shared_ptr<HttpResponse> response;
  HttpLimits limits;
  CURL* easy = nullptr;
  Result result;
  bool overSize = false;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // A body of exactly maxBytes passes and one byte more fails. The flag lets Finish tell this stop
  // from a real write error.
  if (t->result.body.size() + n > t->limits.maxBytes) {
    t->overSize = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->result.body.append(data, n);
  return n;
}

// The lower bound matters because curl reads a timeout of 0 as its default or as no limit: 0
// seconds becomes 1 ms. The upper one gives 3,600,000 ms, which fits a 32-bit long.
long Milliseconds(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000.0); }

std::once_flag curlGlobal;

}  // namespace

struct HttpClient::Worker {
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;  // started, not yet given to curl
  std::vector<std::unique_ptr<Transfer>> finished;  // done, not yet handed over
  std::condition_variable settled;                  // told each time a transfer finishes
  int unfinished = 0;                               // started and not yet finished
  std::atomic<bool> stop{false};

  void Run() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (!stop) {
      {
        std::lock_guard lock(mutex);
        for (auto& t : incoming) {
          if (Begin(*t)) {
            running.push_back(std::move(t));
          } else {
            // A transfer that could not begin goes straight to finished with its error set, so its
            // response still completes through Poll.
            finished.push_back(std::move(t));
            --unfinished;
            settled.notify_all();
          }
        }
        incoming.clear();
      }
      int still = 0;
      curl_multi_perform(multi, &still);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running.begin(), running.end(),
                               [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == running.end()) continue;
        // The code is passed by value, since Finish removes the handle from the multi and msg must
        // not be read after that.
        Finish(**it, msg->data.result);
        std::lock_guard lock(mutex);
        finished.push_back(std::move(*it));
        running.erase(it);
        --unfinished;
        settled.notify_all();
      }
      // Sleeps until a socket is ready or a second has passed. A wakeup sent before the call still
      // ends it at once, so a Get made just after the list was read is not held up.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles still running must leave the multi before Shutdown cleans it up after the join.
    for (auto& t : running) End(*t);
    std::lock_guard lock(mutex);
    unfinished = 0;
    settled.notify_all();
  }

  bool Begin(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) {
      t.result.error = "no transfer could be set up";
      return false;
    }
    curl_easy_setopt(t.easy, CURLOPT_URL, t.response->url().c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 3L);
    // Keeps curl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(t.limits.connectTimeout));
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, Milliseconds(t.limits.totalTimeout));
    // Refuses a body whose announced length is over the cap; Receive covers one sent without a
    // length.
    curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBytes));
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, Receive);
    // Curl keeps this address, so a Transfer must not move while running; only its unique_ptr
    // passes between the lists.
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Stuntline");
    curl_multi_add_handle(multi, t.easy);
    return true;
  }

  void Finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.result.status = static_cast<int>(status);
    // Size comes first because Receive's stop reaches here as a plain write error. The status
    // counts only once the transfer itself went well: a complete 404 page gives "status 404".
    if (t.overSize || code == CURLE_FILESIZE_EXCEEDED)
      t.result.error = "larger than " + std::to_string(t.limits.maxBytes) + " bytes";
    else if (code != CURLE_OK)
      t.result.error = curl_easy_strerror(code);
    else if (status < 200 || status > 299)
      t.result.error = "status " + std::to_string(status);
    End(t);
  }

  void End(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
};

HttpClient::HttpClient(bool lockstep) : worker_(std::make_unique<Worker>()), lockstep_(lockstep) {
  // Curl's global set-up is for the whole process, so several clients share a single call.
  std::call_once(curlGlobal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // Made before the thread starts, as Run uses it at once.
  worker_->multi = curl_multi_init();
  worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

HttpClient::~HttpClient() { Shutdown(); }

void HttpClient::Shutdown() {
  // After the first call the thread is no longer joinable, so the destructor's call does nothing.
  if (!worker_ || !worker_->thread.joinable()) return;
  worker_->stop = true;
  curl_multi_wakeup(worker_->multi);
  worker_->thread.join();
  curl_multi_cleanup(worker_->multi);
  worker_->multi = nullptr;
}

std::shared_ptr<HttpResponse> HttpClient::Get(std::string url, const HttpLimits& limits) {
  auto response = std::make_shared<HttpResponse>();
  response->url_ = std::move(url);
  if (!worker_->multi || !worker_->thread.joinable()) {
    response->error_ = "no transfers after shut-down";
    response->done_ = true;
    return response;
  }
  auto t = std::make_unique<Transfer>();
  t->response = response;
  t->limits = limits;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.push_back(std::move(t));
    ++worker_->unfinished;
  }
  // Falls only when Poll hands the reply over, whereas unfinished falls as soon as the worker is
  // through with it.
  ++pending_;
  curl_multi_wakeup(worker_->multi);
  return response;
}

void HttpClient::BeginFrame(double) {
  if (lockstep_ && pending_ > 0) {
    std::unique_lock lock(worker_->mutex);
    worker_->settled.wait(lock, [this] { return worker_->unfinished == 0 || worker_->stop; });
  }
  Poll();
}

void HttpClient::Poll() {
  std::vector<std::unique_ptr<Transfer>> done;
  {
    std::lock_guard lock(worker_->mutex);
    done.swap(worker_->finished);
  }
  for (auto& t : done) {
    HttpResponse& r = *t->response;
    r.status_ = t->result.status;
    r.error_ = std::move(t->result.error);
    // A failed transfer's partial body is dropped, so body() stays empty.
    if (r.error_.empty()) r.body_ = std::move(t->result.body);
    else LogInfo("net", "GET {}: {}", Quoted(r.url_, 120), r.error_);
    r.done_ = true;
    --pending_;
  }
}

}  // namespace stuntline
