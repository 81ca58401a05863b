#pragma once
// Project-wide data: layer names, the scene build list, the fixed step. Kept in
// assets/project.json so that none of it is written into code.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stuntline {

struct ProjectSettings {
  static constexpr int kLayerCount = 32;
  /// The physics step may be from a millisecond to a quarter of a second.
  static constexpr float kMinFixedDeltaTime = 0.001f;
  static constexpr float kMaxFixedDeltaTime = 0.25f;
  /// Steps one frame may run to catch up.
  static constexpr int kMaxFixedStepsLimit = 100;

  /// Layer names by number; unnamed layers are empty.
  std::array<std::string, kLayerCount> layers;
  /// Scene names in build order: index i is build index i.
  std::vector<std::string> buildList;
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
  /// Root folder of the game's data files.
  std::filesystem::path assetDir;
  /// Folder of the asset files the build adds (third-party fonts and their licence),
  /// searched after assetDir; a packaged game carries them in assetDir itself.
  std::filesystem::path builtAssetDir;

  /// Layer number for a name, or nullopt.
  std::optional<int> LayerFromName(std::string_view name) const;
  /// Name of a layer, empty when unnamed or out of range.
  std::string LayerName(int layer) const;
  /// Build index of a scene name, or -1.
  int BuildIndexOf(std::string_view scene) const;
  /// Path of a scene file, assets/scenes/<name>.scene.json.
  std::filesystem::path ScenePath(std::string_view scene) const;
  /// Path of a prefab file, assets/prefabs/<name>.prefab.json.
  std::filesystem::path PrefabPath(std::string_view prefab) const;
  /// The file of an asset name ("fonts/DejaVuSans.ttf"): in assetDir, else in builtAssetDir; nullopt in neither.
  std::optional<std::filesystem::path> FindAsset(std::string_view name) const;
  /// Whether a prefab name stays inside assets/prefabs: "Bike", or one folder deep like "pieces/Kicker".
  static bool IsPrefabName(std::string_view prefab);

  /// Built-in defaults: the standard layers, an empty build list, the build's own asset folder.
  static ProjectSettings Defaults(std::filesystem::path assetDir);
  /// Read assetDir/project.json; on an error, log one line and return nullopt.
  static std::optional<ProjectSettings> Load(const std::filesystem::path& assetDir);
  /// Read project settings text; label names it in the error line.
  static std::optional<ProjectSettings> Parse(std::string_view text, const std::string& label,
                                              std::filesystem::path assetDir);
};

}  // namespace stuntline
