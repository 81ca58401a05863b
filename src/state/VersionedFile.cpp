/*
 * Checks the envelope around a data file's section and hands the section over. The checks go from
 * syntax to version to section, and the first to fail ends the call.
 */
#include "state/VersionedFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"

namespace stuntline {

bool VersionedFile::Section(std::string_view text, const std::string& label, const std::string& section,
                            nlohmann::json& out, std::string& error) {
  nlohmann::json root;
  if (!JsonFile::Parse(text, label, root, error)) return false;
  if (!root.is_object() || !root.contains("version") || root["version"] != 1) {
    error = label + ": expected \"version\": 1";
    return false;
  }
  if (!root.contains(section) || !root[section].is_object()) {
    error = label + ": \"" + section + "\": expected an object";
    return false;
  }
  // Reached only on success, so a failed call leaves out untouched.
  out = std::move(root[section]);
  return true;
}

}  // namespace stuntline
