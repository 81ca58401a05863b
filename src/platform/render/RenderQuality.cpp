/*
 * Reads the table of quality levels from JSON and converts levels to names and back. Load fills a
 * scratch table in which absent fields keep the struct defaults, while a wrong type, a value out
 * of range or a parse error throws. One catch block turns such an error into a log line and a
 * default table, so a bad file is dropped whole rather than half applied.
 */
#include "platform/render/RenderQuality.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace stuntline {

namespace {

// Indexed by the value of Quality, so the order must follow the enum; the same words are the level
// keys in the JSON file.
constexpr const char* kNames[] = {"low", "medium", "high"};

// A number field in [low, high]; a missing one keeps its value, anything else is an error.
template <typename T>
void ReadNumber(const nlohmann::json& j, const char* key, T low, T high, T& out, const std::string& where) {
  if (!j.contains(key)) return;
  const nlohmann::json& v = j.at(key);
  if (!v.is_number()) throw std::runtime_error(where + "." + key + ": not a number");
  const double d = v.get<double>();
  // Checked as a double before the cast, since converting a number too large for the target type
  // is undefined.
  if (d < static_cast<double>(low) || d > static_cast<double>(high))
    throw std::runtime_error(fmt::format("{}.{}: {} is outside {} to {}", where, key, d, low, high));
  // An int field loses its fraction: 2.5 is stored as 2.
  out = static_cast<T>(d);
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out, const std::string& where) {
  if (!j.contains(key)) return;
  if (!j.at(key).is_boolean()) throw std::runtime_error(where + "." + key + ": not true or false");
  out = j.at(key).get<bool>();
}

}  // namespace

const char* RenderQuality::Name(Quality quality) { return kNames[static_cast<int>(quality)]; }

std::optional<Quality> RenderQuality::Parse(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == kNames[i]) return static_cast<Quality>(i);
  return std::nullopt;
}

RenderQuality RenderQuality::Load(const std::filesystem::path& file) {
  RenderQuality table;
  std::ifstream in(file);
  if (!in) {
    LogWarning("render", "{}: not found; every quality level draws the full look", file.string());
    return table;
  }
  // Filled apart from table, which stays at the defaults for the error path to return.
  RenderQuality read;
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    if (!j.is_object() || j.value("version", 0) != 1) throw std::runtime_error("version: not 1");
    for (int i = 0; i < 3; ++i) {
      const std::string where = std::string("levels.") + kNames[i];
      // at() throws when a level is absent, so all three must be present, though any field inside
      // one may be left out.
      const nlohmann::json& l = j.at("levels").at(kNames[i]);
      QualityLevel& level = read.levels_[i];
      ReadNumber(l, "renderScale", 0.25f, 1.0f, level.renderScale, where);
      ReadNumber(l, "samples", 1, 8, level.samples, where);
      ReadBool(l, "shadows", level.shadows, where);
      ReadNumber(l, "shadowMapSize", 256, 8192, level.shadowMapSize, where);
      ReadNumber(l, "shadowTaps", 1, 4, level.shadowTaps, where);
      ReadNumber(l, "shadowReach", 0.1f, 1.0f, level.shadowReach, where);
      ReadBool(l, "fog", level.fog, where);
      ReadBool(l, "skyDetail", level.skyDetail, where);
      ReadNumber(l, "coarsePixels", 0.0f, 4.0f, level.coarsePixels, where);
    }
    // The whole trial block is optional, and so is each of its fields.
    if (j.contains("trial")) {
      const nlohmann::json& t = j.at("trial");
      ReadNumber(t, "budgetMs", 1.0, 100.0, read.trial_.budgetMs, "trial");
      ReadNumber(t, "warmupFrames", 0, 600, read.trial_.warmupFrames, "trial");
      ReadNumber(t, "timedFrames", 1, 600, read.trial_.timedFrames, "trial");
    }
  } catch (const std::exception& e) {
    LogError("render", "{}: {}; every quality level draws the full look", file.string(), e.what());
    return table;
  }
  return read;
}

}  // namespace stuntline
