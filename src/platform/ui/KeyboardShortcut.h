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
  /// Key names ("Up", "W", "Space", "Left Shift"; any case), by their place on the keyboard.
  std::vector<std::string> keys;
  /// An action whose bound keys press the button too ("accelerate"; see Input::SetBinding).
  std::string action;

  void OnEnable() override;
  void OnDisable() override;

  /// True while one of the keys holds the button down.
  bool held() const { return held_; }

  // Called by the UI service.
  /// Press or let go of the button on this object for this frame's keys.
  void RouteKeys(const Input& input);

 private:
  void ResolveKeys(const Input& input);

  bool held_ = false;
  // The key codes of `keys` and the action's, looked up again only when either changes.
  std::vector<std::string> resolvedNames_;
  std::string resolvedAction_;
  std::uint32_t resolvedVersion_ = 0;
  bool resolved_ = false;
  std::vector<KeyCode> codes_;
};

}  // namespace stuntline
