#pragma once
// Keys that press a button as a finger would: down presses it, up releases it
// (and clicks). A button that is hidden or not interactable ignores its keys.
// The UI service routes keys at the start of the frame, right after the
// pointers, so a key and a finger pressed in the same frame act in that frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"

namespace stuntline {

class KeyboardShortcut : public Component {
 public:
  /// Key names ("Up", "W", "Space", "Left Shift"; any case).
  std::vector<std::string> keys;

  void OnEnable() override;
  void OnDisable() override;

  /// True while one of the keys holds the button down.
  bool held() const { return held_; }

  // Called by the UI service.
  /// Press or let go of the button on this object for this frame's keys.
  void RouteKeys(const Input& input);

 private:
  void ResolveKeys();

  bool held_ = false;
  // The key codes of `keys`, looked up again only when the names change.
  std::vector<std::string> resolvedNames_;
  std::vector<KeyCode> codes_;
};

}  // namespace stuntline
