#pragma once
// The run's own log file and crash trace, kept where the platform keeps an
// app's state ($XDG_STATE_HOME/stuntline on Linux): every log line also goes to
// this run's file, the files of the last few runs are kept, and a crash (a bad
// access, an abort) writes its stack trace next to them, which the next start
// names. A phone has its system log instead (SDL's log reaches it).
#include <filesystem>

namespace stuntline {

class RunLog {
 public:
  /// How many runs' log files and crash traces are kept.
  static constexpr int kKeptRuns = 5;

  /// $XDG_STATE_HOME/stuntline (an absolute value only), else ~/.local/state/stuntline;
  /// empty where there is neither (and on a phone).
  static std::filesystem::path DefaultDir();
  /// Start this run's log file in dir, drop the oldest runs' files, arm the crash
  /// trace and say where an earlier run's crash trace is. False (one log line)
  /// when the folder cannot be written; the game runs on without the file.
  static bool Start(const std::filesystem::path& dir);
  /// This run's log file; empty before Start or when it failed.
  static const std::filesystem::path& file();
  /// Where a crash of this run writes its trace; empty before Start.
  static const std::filesystem::path& crashFile();
};

}  // namespace stuntline
