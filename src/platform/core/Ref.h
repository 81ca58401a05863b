#pragma once
// Handles to scene objects and components. A handle reads as missing once its
// target is destroyed, so a static singleton or a field that points at a
// destroyed bike never dangles.
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "platform/core/Lifetime.h"

namespace stuntline {

/// A handle to an object or component that reads as missing after its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Handle to target (nullptr gives an empty handle).
  Ref(T* target) {
    if (target) {
      target_ = target;
      life_ = target->LifetimeToken().Watch();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}

  /// The target, or nullptr when empty or destroyed.
  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const {
    T* t = Get();
    assert(t && "dereferencing a missing object");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// True when the handle was set to something that has since been destroyed.
  bool IsMissing() const { return target_ != nullptr && life_.expired(); }
  void Reset() { *this = Ref(); }
  /// Raw target pointer as last set, valid or not; only for identity comparisons.
  const T* Address() const { return target_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* target_ = nullptr;
  LifeWatch life_;
};

/// Cast a handle down the class tree (empty when the target is not a U).
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace stuntline
