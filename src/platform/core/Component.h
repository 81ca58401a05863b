#pragma once
// A component is one piece of an object: a behaviour of the game, a collider,
// a renderer. Components live on exactly one object and die with it.
#include <string>

#include "platform/core/Ref.h"

namespace stuntline {

class Engine;
class Object;
struct ClassInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// The object this component is attached to.
  Object& object() const { return *object_; }
  /// The engine running this component's object.
  Engine& engine() const;
  /// Registered class of this component (null for unregistered test types).
  const ClassInfo* classInfo() const { return class_; }
  /// Registered class name, or "?" when unregistered.
  const std::string& className() const;

  /// The component's own enabled flag.
  bool enabled() const { return enabled_; }
  /// Enable or disable; fires OnEnable/OnDisable when the active state changes.
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && objectActive_ && !destroyPending_; }

  Lifetime& LifetimeToken() { return life_; }
  const Lifetime& LifetimeToken() const { return life_; }

  // Life-cycle hooks, called by the engine.
  /// Creation: once, when the object is created active or first becomes active.
  virtual void Awake() {}
  /// The component has become active and enabled.
  virtual void OnEnable() {}
  /// The component stops being active and enabled.
  virtual void OnDisable() {}
  /// The component is being destroyed (only called when Awake ran).
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class Object;
  friend class Registry;
  Object* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  Lifetime life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyPending_ = false;
  // The object's activeInHierarchy, copied here whenever it changes, so the
  // frame's passes read only the behaviour.
  bool objectActive_ = false;
};

}  // namespace stuntline
