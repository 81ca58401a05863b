#pragma once
// The scene that is running: its name and build index. Its objects are the
// engine's non-persistent objects.
#include <filesystem>
#include <string>

namespace stuntline {

class Scene {
 public:
  /// Scene name ("Home", "Levels").
  std::string name;
  /// Position in the build list, or -1 for scenes loaded by name only.
  int buildIndex = -1;
  /// The file it came from (empty for a scene built in code).
  std::filesystem::path file;
};

}  // namespace stuntline
