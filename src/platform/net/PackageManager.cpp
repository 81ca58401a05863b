/*
 * Keeps the installed apps in a text file that is read again on each query, so no copy in memory
 * can go stale. Queries and additions both check the id first, and an addition queries the list
 * before appending to it. A script action ends in that same addition.
 */
#include "platform/net/PackageManager.h"

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

namespace stuntline {

namespace {

// Far beyond any real list: a file grown past it is not read.
constexpr std::uintmax_t kMaxListBytes = 1 << 20;

}  // namespace

PackageManager::PackageManager(std::filesystem::path dataDir)
    : listFile_(dataDir.empty() ? std::filesystem::path() : dataDir / kListFile) {}

bool PackageManager::IsPackageId(std::string_view text) {
  // Android's rule: two or more names joined by dots, each starting with a letter.
  if (text.empty() || text.size() > 255) return false;
  int names = 0;
  // True while a name's first character is awaited: "a..b" fails at the second dot and "a.b." at
  // the final return, while "com.game" counts two names and passes.
  bool start = true;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = (c >= '0' && c <= '9') || c == '_';
    if (c == '.') {
      if (start) return false;
      start = true;
    } else if (start ? letter : letter || digit) {
      if (start) ++names;
      start = false;
    } else {
      return false;
    }
  }
  return !start && names >= 2;
}

bool PackageManager::IsAppInstalled(std::string_view packageId) const {
  if (listFile_.empty() || !IsPackageId(packageId)) return false;
  std::error_code ec;
  // With an error code this does not throw: a missing file simply means nothing is installed.
  const auto size = std::filesystem::file_size(listFile_, ec);
  if (ec) return false;
  if (size > kMaxListBytes) {
    LogWarning("net", "{}: too large to be a list of installed apps", listFile_.string());
    return false;
  }
  std::ifstream in(listFile_);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == packageId) return true;
  }
  return false;
}

bool PackageManager::Install(std::string_view packageId) {
  if (!IsPackageId(packageId)) {
    LogWarning("net", "not installing {}: not a package id", Quoted(packageId));
    return false;
  }
  if (listFile_.empty()) {
    LogWarning("net", "no data folder to keep the installed apps in");
    return false;
  }
  if (IsAppInstalled(packageId)) return true;
  std::error_code ec;
  // The error code is not looked at: without the folder the file cannot open, and the check after
  // the write reports it.
  std::filesystem::create_directories(listFile_.parent_path(), ec);
  std::ofstream out(listFile_, std::ios::app);
  out << packageId << '\n';
  if (!out) {
    LogError("net", "{}: cannot write", listFile_.string());
    return false;
  }
  return true;
}

bool PackageManager::TakeScriptAction(const ScriptAction& action) {
  if (action.action != "install") return false;
  // The result is dropped: the return value says the action was recognised, not that the install
  // worked.
  if (!action.args.empty()) Install(action.args[0]);
  return true;
}

}  // namespace stuntline
