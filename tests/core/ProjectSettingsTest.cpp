// Asset names are looked up in the game's assets first, then in the files the
// build adds to them.
#include "platform/core/ProjectSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace stuntline {
namespace {

// Builds a scratch tree with two asset folders and checks which of them FindAsset takes a name
// from. Files are written to one folder, the other or both, and a table then pairs each name with
// the folder that must win. The process id in the directory name keeps runs side by side apart,
// and the tree is removed both before and after the checks.
TEST(ProjectSettingsTest, AnAssetIsTakenFromTheAssetsBeforeTheBuiltAssets) {
  const auto root = std::filesystem::temp_directory_path() / ("stuntline-assets-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  ProjectSettings settings = ProjectSettings::Defaults(root / "assets");
  settings.builtAssetDir = root / "built";
  auto write = [](const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  };
  write(settings.assetDir / "fonts/Packaged.ttf");
  write(settings.assetDir / "fonts/Both.ttf");
  write(settings.builtAssetDir / "fonts/Both.ttf");
  write(settings.builtAssetDir / "fonts/Built.ttf");
  write(settings.builtAssetDir / "fonts/Folder.ttf");
  std::filesystem::create_directories(settings.assetDir / "fonts/Folder.ttf");  // not a file: passed over

  struct Case {
    const char* name;
    const std::filesystem::path* dir;  // null: not found
  };
  // Both.ttf exists twice and must come from assetDir. Folder.ttf is a directory there, so the
  // search goes on to the built copy. "fonts" is a directory in both places and counts as not
  // found.
  const Case cases[] = {
      {"fonts/Packaged.ttf", &settings.assetDir},   {"fonts/Both.ttf", &settings.assetDir},
      {"fonts/Built.ttf", &settings.builtAssetDir}, {"fonts/Folder.ttf", &settings.builtAssetDir},
      {"fonts/Missing.ttf", nullptr},               {"fonts", nullptr},
  };
  for (const Case& c : cases) {
    const auto found = settings.FindAsset(c.name);
    if (!c.dir) {
      EXPECT_FALSE(found) << c.name;
      continue;
    }
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(*found, *c.dir / c.name);
  }
  // Built.ttf is still on disk, but an empty builtAssetDir takes that folder out of the search.
  settings.builtAssetDir.clear();
  EXPECT_FALSE(settings.FindAsset("fonts/Built.ttf"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace stuntline
