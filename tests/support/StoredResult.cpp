/*
 * Reduces a finished run to the JSON that must stay the same and holds it against a file. Check
 * either writes that file or compares whole documents, so its input has to have the shape that Of
 * builds.
 */
#include "StoredResult.h"

#include <cstdlib>
#include <fstream>

namespace stuntline::test {

using nlohmann::json;

json StoredResult::Of(const GameResult& r) {
  json counters = json::object();
  // A counter missing from the run's prefs is kept as null, so its later appearance shows up as a
  // difference.
  for (const char* key : {"TotalBackFlip", "TotalFrontFlip", "BestAirTime", "OneWheelDriveTime"})
    counters[key] = r.report["prefs"].contains(key) ? r.report["prefs"][key] : json(nullptr);
  return {{"frames", r.report["frames"]}, {"bike", r.Bike()}, {"counters", counters}};
}

bool StoredResult::Updating() {
  const char* update = std::getenv("STUNTLINE_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

std::string StoredResult::Check(const json& result, const std::filesystem::path& file) {
  if (Updating()) {
    std::ofstream(file) << result.dump(2) << "\n";
    return {};
  }
  const json stored = ReadJson(file);
  if (stored.is_discarded()) return "no readable stored result at " + file.string();
  if (result == stored) return {};
  return "the ride ends elsewhere than " + file.string() +
         " holds; if that was meant, store it anew with STUNTLINE_UPDATE_GOLDEN=1\nnow:\n" + result.dump(2);
}

}  // namespace stuntline::test
