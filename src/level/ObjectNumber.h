#pragma once
// Stars and checkpoints carry their number as their object name ("1", "2", ...).
#include <optional>

namespace stuntline {

class Object;

class ObjectNumber {
 public:
  /// The object's name read as a whole decimal number; empty, with one log line
  /// naming the object, when the name is not one.
  static std::optional<int> Of(const Object& object);
};

}  // namespace stuntline
