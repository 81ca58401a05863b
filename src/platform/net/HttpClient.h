#pragma once
// HTTP GETs that never hold up a frame. Transfers run on a worker thread of
// their own; a finished one is handed over on the main thread at the start of
// the next frame (Poll), so a routine waits for it frame by frame:
//
//   auto reply = http.Get(url, limits);
//   co_await WaitUntil([reply] { return reply->done(); });
//   if (reply->ok()) Use(reply->body());
//
// Every transfer has a connect timeout, a total timeout and a size cap; a
// transfer that runs over any of them, ends short of its announced length or
// answers with a status outside 200-299 has failed. Only http and https are
// spoken, redirects included.
//
// In lockstep (headless runs) a frame starts only once every transfer under
// way has finished, so a reply always arrives on the frame after its request
// and a scripted run sees the same frames every time; its timeouts bound the wait.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Service.h"

namespace stuntline {

/// The bounds of one transfer.
struct HttpLimits {
  double connectTimeout = 10;      ///< seconds to reach the server
  double totalTimeout = 30;        ///< seconds for the whole transfer
  std::size_t maxBytes = 8 << 20;  ///< largest body accepted
};

/// One transfer's outcome, filled on the main thread once it has finished.
class HttpResponse {
 public:
  /// The transfer has finished, well or not.
  bool done() const { return done_; }
  /// Finished with a complete body and a 2xx status.
  bool ok() const { return done_ && error_.empty(); }
  /// The HTTP status (0 when no answer came).
  int status() const { return status_; }
  /// The body received (empty when the transfer failed).
  const std::string& body() const { return body_; }
  /// Take the body out, leaving it empty.
  std::string TakeBody() { return std::move(body_); }
  /// Why the transfer failed, in a few words; empty when it did not.
  const std::string& error() const { return error_; }
  const std::string& url() const { return url_; }

 private:
  friend class HttpClient;
  std::string url_;
  std::string body_;
  std::string error_;
  int status_ = 0;
  bool done_ = false;
};

class HttpClient : public EngineService {
 public:
  /// lockstep: each frame waits for the transfers under way (see above).
  explicit HttpClient(bool lockstep = false);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Start a GET; the response reads done() from a later Poll on.
  std::shared_ptr<HttpResponse> Get(std::string url, const HttpLimits& limits);
  /// Hand the transfers finished since the last call to their responses (main thread).
  void Poll();
  /// Transfers started and not yet handed over.
  int pending() const { return pending_; }

  void BeginFrame(double) override;
  void PausedFrame() override { Poll(); }
  /// Abandon the transfers under way and stop the worker.
  void Shutdown() override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  int pending_ = 0;
  bool lockstep_ = false;
};

}  // namespace stuntline
