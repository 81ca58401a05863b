#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace stuntline::test {

/// The end of a recorded ride, kept in a file and held to the bit on every build (the desktop's
/// suites and the page's). A change meant to alter the rides stores them anew with
/// STUNTLINE_UPDATE_GOLDEN=1 and says why in its commit.
class StoredResult {
 public:
  /// What must not move: the frames run, the bike's state and the lifetime counters.
  static nlohmann::json Of(const GameResult& r);
  /// Whether this run stores the results instead of comparing them.
  static bool Updating();
  /// Compares with the stored file (or stores it when updating): empty when it holds, else why not.
  static std::string Check(const nlohmann::json& result, const std::filesystem::path& file);
};

}  // namespace stuntline::test
