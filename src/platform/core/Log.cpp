#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace stuntline {
namespace {
std::atomic<bool> verbose{true};
std::mutex lineMutex;  // the store's writer thread logs too
}  // namespace

void SetLogVerbose(bool on) { verbose = on; }

void LogLine(LogLevel level, std::string_view module, std::string_view message) {
  if (level == LogLevel::Info && !verbose) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::lock_guard lock(lineMutex);
  std::fprintf(stderr, "[%.*s] %s%.*s\n", int(module.size()), module.data(), prefix, int(message.size()),
               message.data());
}

}  // namespace stuntline
