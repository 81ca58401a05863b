#pragma once
// The quality settings of the picture: how much of the look a device draws.
// The levels' values are read from render/quality.json in the assets; a level
// missing from it, or a file that cannot be read, draws the full look without
// multisampling.
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace stuntline {

enum class Quality { Low, Medium, High };

/// What one quality level draws.
struct QualityLevel {
  /// The 3D view's size over the picture's, 0.25 to 1 (the UI is drawn at full size).
  float renderScale = 1.0f;
  /// Samples per pixel of the 3D view (1: none); only at a render scale of 1.
  int samples = 1;
  bool shadows = true;
  int shadowMapSize = 1024;
  /// Shadow map lookups per pixel: 1 or 4.
  int shadowTaps = 4;
  /// Share of the scene's shadow distance that gets shadows, 0.1 to 1.
  float shadowReach = 1.0f;
  bool fog = true;
  /// The sky's gradient bent as drawn, or by a cheaper curve.
  bool skyDetail = true;
  /// Round parts are drawn with half their facets where that moves their surface
  /// by at most this many of the 3D view's pixels (or of the sun's map's texels); 0 never.
  float coarsePixels = 0.0f;
};

/// How the first start picks its level: frames of work timed at each level tried.
struct QualityTrialSettings {
  /// A level is kept when the median frame takes at most this long to draw, in ms.
  double budgetMs = 11.0;
  /// Frames drawn before timing starts at each level (shaders and uploads settle).
  int warmupFrames = 10;
  int timedFrames = 20;
};

class RenderQuality {
 public:
  /// The store key of the chosen level (the engine's keys have a dot; the game's none).
  static constexpr const char* kPreferenceKey = "render.quality";
  /// "low", "medium" or "high".
  static const char* Name(Quality quality);
  /// The level of that name; nullopt for any other text.
  static std::optional<Quality> Parse(std::string_view name);
  /// The levels as that file sets them; on a bad file one log line and the defaults.
  static RenderQuality Load(const std::filesystem::path& file);

  const QualityLevel& Level(Quality quality) const { return levels_[static_cast<int>(quality)]; }
  const QualityTrialSettings& trial() const { return trial_; }

 private:
  std::array<QualityLevel, 3> levels_{};
  QualityTrialSettings trial_;
};

}  // namespace stuntline
