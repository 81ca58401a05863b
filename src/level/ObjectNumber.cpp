/*
 * Parses an object's name strictly, so a partly numeric name is rejected.
 */
#include "level/ObjectNumber.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace stuntline {

std::optional<int> ObjectNumber::Of(const Object& object) {
  const std::string& name = object.name();
  int n = 0;
  const char* end = name.data() + name.size();
  auto [at, ec] = std::from_chars(name.data(), end, n);
  // "3" gives 3, "3 (1)" stops at the space and fails the end check, and a number too large for
  // int sets ec.
  if (name.empty() || ec != std::errc() || at != end) {
    LogWarning("level", "\"{}\" is named for its number but the name is not a number; it is ignored",
               object.Path());
    return std::nullopt;
  }
  return n;
}

}  // namespace stuntline
