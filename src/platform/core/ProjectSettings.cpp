/*
 * Reads the project settings from JSON and answers look-ups on layers, build order and asset
 * paths. Load fetches the text and hands it to Parse, which lays the file's values over those from
 * Defaults. Parsing is all or nothing: the first bad value logs one line and yields nullopt, so
 * callers never get half-read settings. The look-ups are plain linear searches over the loaded
 * lists, and the path helpers build on assetDir.
 */
#include "platform/core/ProjectSettings.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"

namespace stuntline {

std::optional<int> ProjectSettings::LayerFromName(std::string_view name) const {
  // Unnamed layers are skipped, so an empty name finds nothing instead of the first free slot. If
  // two layers share a name, the lower number wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (!layers[i].empty() && layers[i] == name) return i;
  return std::nullopt;
}

std::string ProjectSettings::LayerName(int layer) const {
  return layer >= 0 && layer < kLayerCount ? layers[layer] : std::string();
}

int ProjectSettings::BuildIndexOf(std::string_view scene) const {
  // A scene listed twice reports its first position.
  for (std::size_t i = 0; i < buildList.size(); ++i)
    if (buildList[i] == scene) return static_cast<int>(i);
  return -1;
}

std::filesystem::path ProjectSettings::ScenePath(std::string_view scene) const {
  return assetDir / "scenes" / (std::string(scene) + ".scene.json");
}

std::filesystem::path ProjectSettings::PrefabPath(std::string_view prefab) const {
  return assetDir / "prefabs" / (std::string(prefab) + ".prefab.json");
}

std::optional<std::filesystem::path> ProjectSettings::FindAsset(std::string_view name) const {
  // The order matters: a file in assetDir hides one of the same name in builtAssetDir.
  for (const std::filesystem::path* dir : {&assetDir, &builtAssetDir}) {
    // Joining a name to an empty folder would leave a bare relative path, so an unset folder is
    // passed over.
    if (dir->empty()) continue;
    std::filesystem::path file = *dir / std::string(name);
    if (AssetReader::Exists(file)) return file;
  }
  return std::nullopt;
}

namespace {

// A plain file or folder name: not empty, not "." or "..", no separator or drive mark.
bool IsPlainName(std::string_view part) {
  // Backslash and colon are refused on every platform, so a name is judged the same way
  // everywhere.
  return !part.empty() && part != "." && part != ".." && part.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

// One folder level sorts the prefabs by subject; anything more could reach outside the prefab folder.
bool ProjectSettings::IsPrefabName(std::string_view prefab) {
  // Splitting at the first slash is enough to limit the depth: "a/b/c" becomes "a" and "b/c", and
  // the second part fails for its slash. "/Kicker" fails for its empty first part.
  const auto slash = prefab.find('/');
  if (slash == std::string_view::npos) return IsPlainName(prefab);
  return IsPlainName(prefab.substr(0, slash)) && IsPlainName(prefab.substr(slash + 1));
}

ProjectSettings ProjectSettings::Defaults(std::filesystem::path assetDir) {
  ProjectSettings s;
  s.assetDir = std::move(assetDir);
#ifdef STUNTLINE_BUILT_ASSET_DIR
  // Set only when the build defines the folder; otherwise the path stays empty and FindAsset skips
  // it.
  s.builtAssetDir = STUNTLINE_BUILT_ASSET_DIR;
#endif
  // Numbers not assigned here, such as 3, stay empty until the project file names them.
  s.layers[0] = "Default";
  s.layers[1] = "TransparentFX";
  s.layers[2] = "Ignore Raycast";
  s.layers[4] = "Water";
  s.layers[5] = "UI";
  return s;
}

std::optional<ProjectSettings> ProjectSettings::Load(const std::filesystem::path& assetDir) {
  const auto file = assetDir / "project.json";
  std::string text, error;
  if (!AssetReader::ReadText(file, text, error)) {
    LogError("core", "{} (the project settings)", error);
    return std::nullopt;
  }
  // The file's path serves as the label, so errors in the text point to the file.
  return Parse(text, file.string(), assetDir);
}

std::optional<ProjectSettings> ProjectSettings::Parse(std::string_view text, const std::string& label,
                                                      std::filesystem::path assetDir) {
  nlohmann::json j;
  std::string error;
  if (!JsonFile::Parse(text, label, j, error)) {
    LogError("core", "{}", error);
    return std::nullopt;
  }
  if (!j.is_object()) {
    LogError("core", "{}: not a JSON object", label);
    return std::nullopt;
  }
  // Starting from the defaults means that a key absent from the file keeps its built-in value.
  // Errors below are thrown and all end in the one catch, which drops s as a whole.
  ProjectSettings s = Defaults(std::move(assetDir));
  try {
    if (j.contains("layers")) {
      const auto& layers = j.at("layers");
      if (!layers.is_object()) throw std::runtime_error("layers: expected an object of number -> name");
      for (auto it = layers.begin(); it != layers.end(); ++it) {
        const std::string& key = it.key();
        int n = -1;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
        // The key must be a number through to its last character: "8" passes, while "8a", "-1" and
        // "32" are refused.
        if (key.empty() || ec != std::errc() || end != key.data() + key.size() || n < 0 || n >= kLayerCount)
          throw std::runtime_error(fmt::format("layers: {} is not a layer number from 0 to {}", Quoted(key),
                                               kLayerCount - 1));
        if (!it.value().is_string()) throw std::runtime_error("layers: " + key + ": expected a name");
        // This replaces a default name of the same number; layers the file does not mention keep
        // theirs.
        s.layers[n] = it.value().get<std::string>();
      }
    }
    if (j.contains("scenes")) {
      const auto& scenes = j.at("scenes");
      if (!scenes.is_array()) throw std::runtime_error("scenes: expected a list of scene names");
      for (const auto& name : scenes) {
        if (!name.is_string()) throw std::runtime_error("scenes: expected a list of scene names");
        // The order in the file becomes the build index, so moving an entry renumbers the scenes
        // after it.
        s.buildList.push_back(name.get<std::string>());
      }
    }
    if (j.contains("fixedDeltaTime")) {
      const auto& v = j.at("fixedDeltaTime");
      // Anything but a number becomes -1, which the range test below refuses, so one message
      // covers both a wrong type and a wrong size.
      const double dt = v.is_number() ? v.get<double>() : -1.0;
      if (!(dt >= kMinFixedDeltaTime && dt <= kMaxFixedDeltaTime))
        throw std::runtime_error(fmt::format("fixedDeltaTime: expected seconds from {} to {}, got {}",
                                             kMinFixedDeltaTime, kMaxFixedDeltaTime, Excerpt(v.dump())));
      s.fixedDeltaTime = static_cast<float>(dt);
    }
    if (j.contains("maxFixedStepsPerFrame")) {
      const auto& v = j.at("maxFixedStepsPerFrame");
      // Only JSON integers count: 8 is accepted, but 8.0 is stored as a floating-point number and
      // refused.
      const bool whole = v.is_number_integer();
      const long long steps = whole ? v.get<long long>() : 0;
      // A large unsigned value may not fit in long long, so it is compared in its own type as well
      // as through steps.
      if (!whole || (v.is_number_unsigned() && v.get<unsigned long long>() > kMaxFixedStepsLimit) || steps < 1 ||
          steps > kMaxFixedStepsLimit)
        throw std::runtime_error(fmt::format("maxFixedStepsPerFrame: expected a whole number from 1 to {}, got {}",
                                             kMaxFixedStepsLimit, Excerpt(v.dump())));
      s.maxFixedStepsPerFrame = static_cast<int>(steps);
    }
  } catch (const std::exception& e) {
    // Catches the errors thrown above and also those of the JSON library, which derive from
    // std::exception.
    LogError("core", "{}: {}", label, e.what());
    return std::nullopt;
  }
  return s;
}

}  // namespace stuntline
