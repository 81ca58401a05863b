/*
 * Holds the bodies that need the full Engine, Object or Registry types; most hand the work to the
 * engine.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"

namespace stuntline {

Engine& Component::engine() const { return object_->engine(); }

const std::string& Component::className() const {
  static const std::string unknown = "?";
  return class_ ? class_->name : unknown;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is set first because EnabledChanged reads it. A component not yet on an object only
  // keeps the flag.
  if (object_) object_->engine().EnabledChanged(*this);
}

void Event::Invoke() const {
  // Copies: a call may add listeners or rebind this very event.
  const auto calls_ = calls;
  // A call whose target is gone is skipped.
  for (const EventCall& call : calls_)
    if (Component* target = call.target.Get(); target && call.operation) call.operation->invoke(*target, call.argument);
  // Copied after the calls have run, so a listener added by a call runs now, but one added by a
  // listener waits for the next Invoke.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) listener();
}

RoutineId Behaviour::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopCoroutine(RoutineId id) { engine().StopRoutine(id); }
void Behaviour::StopAllCoroutines() { engine().StopRoutines(*this); }

}  // namespace stuntline
