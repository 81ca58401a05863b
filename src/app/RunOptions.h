#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/RenderQuality.h"

namespace stuntline {

/// A preference written before the first scene loads (--set KEY=VALUE[:type]).
struct PresetPreference {
  enum class Type { Int, Float, String };
  std::string key;
  Type type = Type::String;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

/// A picture of one frame (--at-frame N --screenshot FILE), or of the last one.
struct Screenshot {
  long long frame = -1;  // -1: the frame at exit
  std::filesystem::path file;
};

struct RunOptions {
  bool headless = false;
  double frameDt = 1.0 / 60.0;
  std::string scene;  // name or build index; empty: build index 0
  std::optional<int> level;  // a course to start directly, 0 to 20
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::filesystem::path prefsFile;
  std::filesystem::path dataDir;
  std::filesystem::path assetDir;
  std::vector<PresetPreference> presets;
  std::vector<std::pair<std::string, std::string>> services;  // --service KEY=VALUE, in order
  std::filesystem::path inputFile;
  std::filesystem::path reportFile;
  std::filesystem::path dumpFile;
  std::vector<Screenshot> screenshots;
  std::filesystem::path traceFile;
  long long traceEvery = 1;
  /// Written at exit: each frame's time in the engine (logic, physics, and drawing when windowed).
  std::filesystem::path frameTimesFile;
  std::optional<std::uint32_t> seed;  // of the game's random draws
  bool verbose = false;
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  int windowWidth = 1280;  // points; a headless run's picture too
  int windowHeight = 720;
  int maxFps = 60;  // windowed pacing; 0: none
  std::optional<Quality> quality;  // this run's, in place of the stored one

  /// Parse argv; nullopt with error set on a bad option.
  static std::optional<RunOptions> Parse(const std::vector<std::string>& args, std::string& error);
  /// The usage text.
  static std::string Usage();
};

/// Parse one --set argument; nullopt with error set when it is malformed.
std::optional<PresetPreference> ParsePreset(const std::string& text, std::string& error);

}  // namespace stuntline
