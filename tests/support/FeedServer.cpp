/*
 * Runs a Python script as a child process and learns its port through a pipe on the child's
 * output. The constructor blocks until the first line or the end of output, and the port stays 0
 * on failure. The destructor stops and reaps the child.
 */
#include "FeedServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace stuntline::test {

FeedServer::FeedServer(const std::filesystem::path& root) {
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const std::string script = std::string(STUNTLINE_SOURCE_DIR) + "/tools/feed-server";
    const std::string dir = root.string();
    execlp("python3", "python3", script.c_str(), "--root", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent holds this end open, a child that dies silently would leave fgets waiting
  // forever.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
  // The server names its port on its first line once it listens.
  FILE* in = fdopen(out[0], "r");
  char line[64] = {};
  if (in && std::fgets(line, sizeof line, in)) std::sscanf(line, "port %d", &port_);
  if (in) std::fclose(in);
}

FeedServer::~FeedServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string FeedServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace stuntline::test
