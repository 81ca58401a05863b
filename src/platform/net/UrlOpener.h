#pragma once
// Opens links in the system's browser or store. Only a well-formed http or
// https address is opened, or one starting with a prefix allowed by the game
// (its store's own links); anything else is refused with one log line. On the
// desktop the link goes to the system's opener as one argument, never through
// a shell; a headless run opens nothing and only lists what it was asked to open.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"

namespace stuntline {

class UrlOpener : public EngineService {
 public:
  /// Longest link accepted.
  static constexpr std::size_t kMaxLength = 2048;

  explicit UrlOpener(bool headless);

  /// Whether a link is a well-formed http or https address.
  static bool IsWebLink(std::string_view url);
  /// Also accept links that start with this prefix (a store's own scheme).
  void AllowPrefix(std::string prefix);
  /// Whether Open would pass the link on.
  bool Accepts(std::string_view url) const;
  /// Open a link; false (one log line) when it is refused or the opener cannot start.
  bool Open(const std::string& url);
  /// Every link passed on in this run, in order.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> prefixes_;
  std::vector<std::string> opened_;
  bool headless_;
};

}  // namespace stuntline
