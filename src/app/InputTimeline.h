#pragma once
// A scripted input timeline: one action a line, "<seconds> <action> [args]",
// seconds of real time since start. A '#' at the start of a line or after a
// blank starts a comment; one inside a word (an object named "Slot#2") does not.
//
//   0.5  key Left down
//   1.0  click Canvas/Menu/PlayButton
//   2.0  tilt 0.3 -0.95      (device acceleration in g, each within +-kMaxTilt)
//   3.0  back
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ScriptAction.h"

namespace stuntline {

class InputTimeline {
 public:
  /// Largest tilt component a line may give, in g (a phone shaken hard reads about this).
  static constexpr double kMaxTilt = 2.0;

  /// Read and check a timeline file; nullopt with "file:line: problem" on the first bad line.
  static std::optional<InputTimeline> Load(const std::filesystem::path& file, std::string& error);
  /// Check timeline text; label names it in errors.
  static std::optional<InputTimeline> Parse(std::string_view text, const std::string& label, std::string& error);

  /// Actions due at or before the given time, in file order (each given once).
  std::vector<ScriptAction> TakeDue(double now);
  bool finished() const { return next_ >= actions_.size(); }
  const std::vector<ScriptAction>& actions() const { return actions_; }

 private:
  std::vector<ScriptAction> actions_;  // sorted by time, file order kept for ties
  std::size_t next_ = 0;
};

}  // namespace stuntline
