#include "platform/core/RunLog.h"

#include <cxxabi.h>
#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace stuntline {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kModule = "log";
// A trace the crashed run wrote and no start has named yet.
constexpr const char* kUnread = ".unread";

fs::path runLogFile;
fs::path runCrashFile;
// The crash trace's path, ready for the signal handler, which may not allocate.
char crashPath[4096] = {};
#ifdef __EMSCRIPTEN__
// A page has no signals: the browser's console shows a crash with its stack.
void ArmCrashTrace() {}
#else
// The handler runs on a stack of its own, so a stack overflow still leaves a trace.
alignas(16) char crashStack[64 * 1024];

void Write(int fd, const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (bad memory access)";
    case SIGBUS: return "SIGBUS (bad memory access)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "a fatal signal";
  }
}

// Only calls that are safe in a signal handler, and backtrace, loaded in advance.
void OnCrash(int sig) {
  void* frames[64];
  const int count = backtrace(frames, 64);
  const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  for (int out : {fd, 2}) {
    if (out < 0) continue;
    Write(out, "stuntline crashed: ");
    Write(out, SignalName(sig));
    Write(out, "\nstack, innermost first:\n");
    backtrace_symbols_fd(frames, count, out);
  }
  if (fd >= 0) {
    ::close(fd);
    Write(2, "the stack trace is in ");
    Write(2, crashPath);
    Write(2, "\n");
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void ArmCrashTrace() {
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now rather than inside the handler
  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnCrash;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) sigaction(sig, &action, nullptr);
}
#endif

// "binary(_ZN9stuntline3FooEv+0x1f) [0x...]" with the name read as C++ writes it.
std::string Demangled(const std::string& line) {
  const std::size_t open = line.find('('), plus = line.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !name) return line;
  return line.substr(0, open + 1) + name.get() + line.substr(plus);
}

// An earlier run's unread crash trace becomes a readable one, named once.
void NameEarlierCrashes(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path unread = entry.path();
    if (unread.extension() != kUnread) continue;
    fs::path trace = unread;
    trace.replace_extension(".txt");
    {
      std::ifstream in(unread);
      std::ofstream out(trace);
      for (std::string line; std::getline(in, line);) out << Demangled(line) << '\n';
    }
    fs::remove(unread, ec);
    LogWarning(kModule, "an earlier run crashed; its stack trace is in {}", trace.string());
  }
}

// Keeps the newest runs' files of one kind ("run-*.log", "crash-*.txt").
void DropOldest(const fs::path& dir, std::string_view prefix, std::string_view extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && entry.path().extension() == extension) files.push_back(entry.path());
  }
  if (files.size() <= static_cast<std::size_t>(RunLog::kKeptRuns)) return;
  std::sort(files.begin(), files.end());  // the names start with the time of the run
  for (std::size_t i = 0; i + RunLog::kKeptRuns < files.size(); ++i) fs::remove(files[i], ec);
}

std::string RunStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(stamp) + "-" + std::to_string(::getpid());
}

}  // namespace

fs::path RunLog::DefaultDir() {
#if defined(__ANDROID__)
  return {};
#else
  const auto absolute = [](const char* var) {
    const char* value = std::getenv(var);
    return value && *value && fs::path(value).is_absolute() ? fs::path(value) : fs::path();
  };
  if (fs::path state = absolute("XDG_STATE_HOME"); !state.empty()) return state / "stuntline";
  if (fs::path home = absolute("HOME"); !home.empty()) return home / ".local" / "state" / "stuntline";
  return {};
#endif
}

bool RunLog::Start(const fs::path& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string stamp = RunStamp();
  const fs::path file = dir / ("run-" + stamp + ".log");
  if (ec || !SetLogFile(file)) {
    LogWarning(kModule, "{}: cannot write the run's log there; logging to the console only", dir.string());
    return false;
  }
  runLogFile = file;
  runCrashFile = dir / ("crash-" + stamp + kUnread);
  const std::string path = runCrashFile.string();
  if (path.size() < sizeof crashPath) {
    std::memcpy(crashPath, path.c_str(), path.size() + 1);
    ArmCrashTrace();
  }
  NameEarlierCrashes(dir);
  DropOldest(dir, "run-", ".log");
  DropOldest(dir, "crash-", ".txt");
  LogInfo(kModule, "this run's log is {}", file.string());
  return true;
}

const fs::path& RunLog::file() { return runLogFile; }
const fs::path& RunLog::crashFile() { return runCrashFile; }

}  // namespace stuntline
