#pragma once
// Keys that press a button as a finger would: down presses it, up releases it
// (and clicks). A button that is hidden or not interactable ignores its keys.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace stuntline {

class Button;

class KeyboardShortcut : public Behaviour {
 public:
  /// Key names ("Up", "W", "Space", "Left Shift"; any case).
  std::vector<std::string> keys;

  void Update() override;
  void OnDisable() override;

  /// True while one of the keys holds the button down.
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace stuntline
