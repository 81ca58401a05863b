#pragma once
// The languages the player's system prefers, as SDL reports them.
#include <string>
#include <vector>

namespace stuntline {

class SystemLocale {
 public:
  /// Language codes, most wanted first ("fr", "en"); empty when the system says none.
  static std::vector<std::string> PreferredLanguages();
};

}  // namespace stuntline
