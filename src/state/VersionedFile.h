#pragma once
// The shape the state's data files share: {"version": 1, "<section>": {...}}.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace stuntline {

class VersionedFile {
 public:
  /// Parse text and hand out its section's object; false with one error line
  /// ("label: why") when it is not JSON, not version 1, or has no such object.
  static bool Section(std::string_view text, const std::string& label, const std::string& section,
                      nlohmann::json& out, std::string& error);
};

}  // namespace stuntline
