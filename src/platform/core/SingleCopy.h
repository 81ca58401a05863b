#pragma once
// Objects of which one copy lives for the whole run (the game's values, its
// message panel): the first copy is kept across scene loads, a later copy of
// the same class removes its object as it is created.
#include <algorithm>

#include "platform/core/Engine.h"

namespace stuntline {

/// Keep self's object across scene loads, or destroy it when another live T exists; true when kept.
template <class T>
bool KeepSingleCopy(T& self) {
  Engine& engine = self.engine();
  const auto copies = engine.template FindObjectsOfType<T>(true);
  if (std::any_of(copies.begin(), copies.end(), [&self](const T* other) { return other != &self; })) {
    engine.Destroy(self.object());
    return false;
  }
  engine.DontDestroyOnLoad(self.object());
  return true;
}

}  // namespace stuntline
