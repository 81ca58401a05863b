#pragma once
// The local stand-in for the cross-promotion service (tools/feed-server),
// started on a free port for the life of a test and killed after it.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace stuntline::test {

class FeedServer {
 public:
  /// Start the server over a folder of feed documents and files; ok() says whether it listens.
  explicit FeedServer(const std::filesystem::path& root);
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" followed by path.
  std::string Url(const std::string& path = "") const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace stuntline::test
