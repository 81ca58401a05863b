#include "platform/core/Log.h"

#include <SDL_log.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace stuntline {
namespace {
std::atomic<bool> verbose{true};
std::mutex lineMutex;          // the store's writer thread logs too
std::FILE* logFile = nullptr;  // this run's log file, under lineMutex

// Where SDL's log writes on the desktop: the console as ever, and the run's file.
// A phone keeps SDL's own output, its system log.
void WriteLine(void*, int, SDL_LogPriority, const char* line) {
  std::lock_guard lock(lineMutex);
  std::fprintf(stderr, "%s\n", line);
  if (logFile) {
    std::fprintf(logFile, "%s\n", line);
    std::fflush(logFile);
  }
}

void RouteSdlLog() {
  static std::once_flag once;
  std::call_once(once, [] {
#if !defined(__ANDROID__)
    SDL_LogSetOutputFunction(WriteLine, nullptr);
#endif
  });
}

SDL_LogPriority Priority(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return SDL_LOG_PRIORITY_ERROR;
    case LogLevel::Warning: return SDL_LOG_PRIORITY_WARN;
    default: return SDL_LOG_PRIORITY_INFO;
  }
}
}  // namespace

void SetLogVerbose(bool on) { verbose = on; }

bool SetLogFile(const std::filesystem::path& file) {
  std::FILE* opened = file.empty() ? nullptr : std::fopen(file.c_str(), "a");
  std::lock_guard lock(lineMutex);
  if (logFile) std::fclose(logFile);
  logFile = opened;
  return file.empty() || opened;
}

void LogLine(LogLevel level, std::string_view module, std::string_view message) {
  if (level == LogLevel::Info && !verbose) return;
  RouteSdlLog();
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  const std::string line = "[" + std::string(module) + "] " + prefix + std::string(message);
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, Priority(level), "%s", line.c_str());
}

}  // namespace stuntline
