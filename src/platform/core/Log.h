#pragma once
// One-line diagnostics, tagged by module: "[store] renamed corrupt file ...".
#include <fmt/format.h>

#include <filesystem>
#include <string_view>

namespace stuntline {

enum class LogLevel { Info, Warning, Error };

/// Write one tagged line through SDL's log: to stderr and the run's log file on
/// the desktop, to the system log on a phone.
void LogLine(LogLevel level, std::string_view module, std::string_view message);

/// Also append every line to this file from now on (empty: no file); false when it cannot be opened.
bool SetLogFile(const std::filesystem::path& file);

/// Silence or restore Info lines (tests and benchmarks keep stderr quiet).
void SetLogVerbose(bool verbose);

template <class... Args>
void LogInfo(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
  LogLine(LogLevel::Info, module, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
  LogLine(LogLevel::Warning, module, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
  LogLine(LogLevel::Error, module, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace stuntline
