#pragma once
// Hands a subject and a text to the system's sharing, which lets the player
// pick where they go. The desktop has no such sheet: its stand-in puts the
// subject and the text on the clipboard. Every share is listed for the run's
// report; a headless run leaves the clipboard alone.
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace stuntline {

class ShareSheet : public EngineService {
 public:
  /// One share of the run.
  struct Shared {
    std::string subject;
    std::string text;
  };

  explicit ShareSheet(bool headless);

  /// Share a text under a subject.
  void Share(const std::string& subject, const std::string& text);
  /// Every share of this run, in order.
  const std::vector<Shared>& shared() const { return shared_; }

 private:
  std::vector<Shared> shared_;
  bool headless_;
};

}  // namespace stuntline
