#include "platform/ui/KeyboardShortcut.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace stuntline {

void KeyboardShortcut::Update() {
  const Input* input = engine().Service<Input>();
  Button* button = object().GetComponent<Button>();
  if (!input || !button) return;
  bool down = false, up = false, anyHeld = false;
  for (const std::string& key : keys) {
    down |= input->GetKeyDown(key);
    up |= input->GetKeyUp(key);
    anyHeld |= input->GetKey(key);
  }
  if (!held_ && down && button->IsInteractable()) {
    held_ = true;
    button->PointerDown(Vec2(0.0f), UiRect{});
  } else if (held_ && (up || !anyHeld)) {
    held_ = false;
    button->PointerUp(Vec2(0.0f), true);
  } else if (held_ && !button->IsInteractable()) {
    held_ = false;
    button->PointerCancel();
  }
}

void KeyboardShortcut::OnDisable() {
  // A key held while the button goes away lets go of it, as a lifted finger would.
  if (!held_) return;
  held_ = false;
  if (Button* button = object().GetComponent<Button>()) button->PointerCancel();
}

}  // namespace stuntline
