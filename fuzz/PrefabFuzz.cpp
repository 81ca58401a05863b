// Prefab text: written as a prefab file of a scratch asset folder, then read
// through the prefab cache as a scene instance of it would be, and built.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "FuzzEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped settings whose prefab folder is a scratch one.
const stuntline::ProjectSettings& ScratchSettings() {
  static const stuntline::ProjectSettings settings = [] {
    stuntline::ProjectSettings s = stuntline::FuzzEngine().settings();
    s.assetDir = fs::temp_directory_path() / ("stuntline-fuzz-prefab-" + std::to_string(getpid()));
    fs::create_directories(s.assetDir / "prefabs");
    // The shipped prefabs beside it, for instances inside the fuzzed one.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(STUNTLINE_ASSET_DIR) / "prefabs"))
      fs::create_symlink(entry.path(), s.assetDir / "prefabs" / entry.path().filename(), ec);
    return s;
  }();
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  Engine& engine = FuzzEngine();
  const ProjectSettings& settings = ScratchSettings();
  std::ofstream(settings.PrefabPath("Fuzz"), std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  PrefabCache cache;
  std::string error;
  auto prefab = cache.Get("Fuzz", engine.registry(), settings, error);
  if (!prefab) return 0;
  if (Object* root = SceneFile::BuildPrefab(*prefab, engine, nullptr, error)) engine.DiscardDormant(*root);
  return 0;
}
