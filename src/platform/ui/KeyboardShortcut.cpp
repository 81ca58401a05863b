/*
 * Turns key states into pointer calls on the Button of the same object. While enabled it is
 * registered with the UI service, which calls RouteKeys; that refreshes the cached codes and
 * merges the keys into one down, up and held state. held_ remembers a press until it is ended by a
 * PointerUp or a PointerCancel.
 */
#include "platform/ui/KeyboardShortcut.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace stuntline {

void KeyboardShortcut::OnEnable() {
  if (UiSystem* ui = engine().Service<UiSystem>()) ui->AddShortcut(*this);
}

void KeyboardShortcut::OnDisable() {
  if (UiSystem* ui = engine().Service<UiSystem>()) ui->RemoveShortcut(*this);
  // A key held while the button goes away lets go of it, as a lifted finger would.
  if (!held_) return;
  held_ = false;
  if (Button* button = object().GetComponent<Button>()) button->PointerCancel();
}

void KeyboardShortcut::ResolveKeys(const Input& input) {
  if (resolved_ && resolvedNames_ == keys && resolvedAction_ == action && resolvedVersion_ == input.bindingsVersion())
    return;
  resolved_ = true;
  resolvedNames_ = keys;
  resolvedAction_ = action;
  resolvedVersion_ = input.bindingsVersion();
  codes_.clear();
  for (const std::string& name : keys) codes_.push_back(Input::KeyFromName(name));
  if (!action.empty())
    for (KeyCode key : input.BoundKeys(action)) codes_.push_back(key);
}

void KeyboardShortcut::RouteKeys(const Input& input) {
  Button* button = object().GetComponent<Button>();
  if (!button) return;
  ResolveKeys(input);
  bool down = false, up = false, anyHeld = false;
  for (KeyCode key : codes_) {
    down |= input.GetKeyDown(key);
    up |= input.GetKeyUp(key);
    anyHeld |= input.GetKey(key);
  }
  // One step per call: a key tapped within a single frame presses now and releases on the next
  // call, when no key is held. Releasing one of several held keys also ends the press.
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

}  // namespace stuntline
