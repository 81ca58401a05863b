#pragma once
// Scripted input for headless runs: one action of an input timeline, handed to
// every service that takes scripted actions (input devices, the UI).
#include <string>
#include <vector>

namespace stuntline {

/// One line of an input timeline: "<seconds> <action> [args]".
struct ScriptAction {
  double time = 0;
  std::string action;
  std::vector<std::string> args;
  int line = 0;
};

/// A service that plays scripted actions as if a player did them.
class ScriptActionTarget {
 public:
  virtual ~ScriptActionTarget() = default;
  /// Play the action; false when this service does not handle it.
  virtual bool TakeScriptAction(const ScriptAction& action) = 0;
};

}  // namespace stuntline
