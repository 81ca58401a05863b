#pragma once
// The one way the game reads a JSON data file (scenes, prefabs, materials,
// animation clips, the project settings). Nesting is bounded before anything
// copies or prints the document, since nlohmann's copy and dump recurse.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace stuntline {

class JsonFile {
 public:
  /// Deepest nesting of arrays and objects a data file may have.
  static constexpr int kMaxDepth = 200;

  /// Parse text into out; false with one error line ("label: what") when it is not
  /// JSON, nests deeper than kMaxDepth, or a stop was requested.
  static bool Parse(std::string_view text, const std::string& label, nlohmann::json& out, std::string& error);
  /// Read a file through the asset reader and parse it; the error names the file.
  static bool Read(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
};

}  // namespace stuntline
