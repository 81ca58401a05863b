// HttpClient on a web page: the browser's fetch does the transfers (a page has
// no sockets of its own), answering on the main thread between frames; Poll
// hands the finished ones over as the desktop's worker does.
#include "platform/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

namespace stuntline {

struct HttpClient::Worker {
  struct Transfer {
    Worker* worker = nullptr;
    std::shared_ptr<HttpResponse> response;
    HttpLimits limits;
    std::string body;
    std::string error;
    int status = 0;
  };
  std::vector<std::unique_ptr<Transfer>> running;
  std::vector<std::unique_ptr<Transfer>> finished;
  bool stopped = false;

  static void Done(emscripten_fetch_t* fetch, bool success) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    t->status = fetch->status;
    if (fetch->numBytes > t->limits.maxBytes) t->error = "larger than " + std::to_string(t->limits.maxBytes) + " bytes";
    else if (!success && fetch->status == 0) t->error = "no answer";
    else if (fetch->status < 200 || fetch->status > 299) t->error = "status " + std::to_string(fetch->status);
    else t->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    emscripten_fetch_close(fetch);
    Worker* w = t->worker;
    if (!w) {
      std::unique_ptr<Transfer> abandoned(t);  // its client shut down while the browser fetched
      return;
    }
    auto it = std::find_if(w->running.begin(), w->running.end(), [t](const auto& r) { return r.get() == t; });
    if (it == w->running.end()) return;
    w->finished.push_back(std::move(*it));
    w->running.erase(it);
  }
  static void Succeeded(emscripten_fetch_t* fetch) { Done(fetch, true); }
  static void Failed(emscripten_fetch_t* fetch) { Done(fetch, false); }
};

// A page cannot hold a frame for a transfer: the browser answers between
// frames, so a lockstep run hands its transfers over one frame or more later.
HttpClient::HttpClient(bool lockstep) : worker_(std::make_unique<Worker>()), lockstep_(lockstep) {}

void HttpClient::BeginFrame(double) { Poll(); }

HttpClient::~HttpClient() { Shutdown(); }

void HttpClient::Shutdown() {
  // A transfer the browser still runs answers into nothing.
  if (!worker_) return;
  worker_->stopped = true;
  // The browser's answer frees each one.
  for (auto& t : worker_->running) {
    t->worker = nullptr;
    static_cast<void>(t.release());
  }
  worker_->running.clear();
}

std::shared_ptr<HttpResponse> HttpClient::Get(std::string url, const HttpLimits& limits) {
  auto response = std::make_shared<HttpResponse>();
  response->url_ = std::move(url);
  if (worker_->stopped) {
    response->error_ = "no transfers after shut-down";
    response->done_ = true;
    return response;
  }
  auto t = std::make_unique<Worker::Transfer>();
  t->worker = worker_.get();
  t->response = response;
  t->limits = limits;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(limits.totalTimeout, 0.001, 3600.0) * 1000.0);
  attr.onsuccess = &Worker::Succeeded;
  attr.onerror = &Worker::Failed;
  attr.userData = t.get();
  worker_->running.push_back(std::move(t));
  ++pending_;
  emscripten_fetch(&attr, response->url_.c_str());
  return response;
}

void HttpClient::Poll() {
  std::vector<std::unique_ptr<Worker::Transfer>> done;
  done.swap(worker_->finished);
  for (auto& t : done) {
    HttpResponse& r = *t->response;
    r.status_ = t->status;
    r.error_ = std::move(t->error);
    if (r.error_.empty()) r.body_ = std::move(t->body);
    else LogInfo("net", "GET {}: {}", Quoted(r.url_, 120), r.error_);
    r.done_ = true;
    --pending_;
  }
}

}  // namespace stuntline
