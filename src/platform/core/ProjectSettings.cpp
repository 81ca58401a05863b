#include "platform/core/ProjectSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace stuntline {

std::optional<int> ProjectSettings::LayerFromName(std::string_view name) const {
  for (int i = 0; i < kLayerCount; ++i)
    if (!layers[i].empty() && layers[i] == name) return i;
  return std::nullopt;
}

std::string ProjectSettings::LayerName(int layer) const {
  return layer >= 0 && layer < kLayerCount ? layers[layer] : std::string();
}

int ProjectSettings::BuildIndexOf(std::string_view scene) const {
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
  std::error_code ec;
  for (const std::filesystem::path* dir : {&assetDir, &builtAssetDir}) {
    if (dir->empty()) continue;
    std::filesystem::path file = *dir / std::string(name);
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

namespace {

// A plain file or folder name: not empty, not "." or "..", no separator or drive mark.
bool IsPlainName(std::string_view part) {
  return !part.empty() && part != "." && part != ".." && part.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

// One folder level sorts the prefabs by subject; anything more could reach outside the prefab folder.
bool ProjectSettings::IsPrefabName(std::string_view prefab) {
  const auto slash = prefab.find('/');
  if (slash == std::string_view::npos) return IsPlainName(prefab);
  return IsPlainName(prefab.substr(0, slash)) && IsPlainName(prefab.substr(slash + 1));
}

ProjectSettings ProjectSettings::Defaults(std::filesystem::path assetDir) {
  ProjectSettings s;
  s.assetDir = std::move(assetDir);
#ifdef STUNTLINE_BUILT_ASSET_DIR
  s.builtAssetDir = STUNTLINE_BUILT_ASSET_DIR;
#endif
  s.layers[0] = "Default";
  s.layers[1] = "TransparentFX";
  s.layers[2] = "Ignore Raycast";
  s.layers[4] = "Water";
  s.layers[5] = "UI";
  return s;
}

std::optional<ProjectSettings> ProjectSettings::Load(const std::filesystem::path& assetDir) {
  const auto file = assetDir / "project.json";
  std::ifstream in(file);
  if (!in) {
    LogError("core", "{}: cannot open the project settings", file.string());
    return std::nullopt;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogError("core", "{}: not a JSON object", file.string());
    return std::nullopt;
  }
  ProjectSettings s = Defaults(assetDir);
  try {
    if (j.contains("layers")) {
      const auto& layers = j.at("layers");
      if (!layers.is_object()) throw std::runtime_error("layers: expected an object of number -> name");
      for (auto it = layers.begin(); it != layers.end(); ++it) {
        const int n = std::stoi(it.key());
        if (n < 0 || n >= kLayerCount) throw std::runtime_error("layers: layer " + it.key() + " out of range");
        s.layers[n] = it.value().get<std::string>();
      }
    }
    if (j.contains("scenes")) s.buildList = j.at("scenes").get<std::vector<std::string>>();
    s.fixedDeltaTime = j.value("fixedDeltaTime", s.fixedDeltaTime);
    s.maxFixedStepsPerFrame = j.value("maxFixedStepsPerFrame", s.maxFixedStepsPerFrame);
    if (!(s.fixedDeltaTime > 0.0f) || s.maxFixedStepsPerFrame < 1)
      throw std::runtime_error("fixedDeltaTime must be positive and maxFixedStepsPerFrame at least 1");
  } catch (const std::exception& e) {
    LogError("core", "{}: {}", file.string(), e.what());
    return std::nullopt;
  }
  return s;
}

}  // namespace stuntline
