#pragma once
// A bindable event: scene files bind it to public operations of components,
// with an optional fixed argument (a course number, a price); code adds
// listeners at run time. A button's click is one of these.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace stuntline {

class Object;
struct OperationInfo;

/// The fixed argument of a bound call.
using BindArg = std::variant<std::monostate, int, float, std::string, bool, Ref<Object>>;

/// One call bound in a scene file: target component, its operation, the argument.
struct EventCall {
  Ref<Component> target;
  const OperationInfo* operation = nullptr;
  BindArg argument;
};

class Event {
 public:
  /// Calls bound in the scene file, run first, in order.
  std::vector<EventCall> calls;

  /// Add a run-time listener.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Remove the run-time listeners (the bound calls stay).
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Run the bound calls whose target still exists, then the listeners.
  void Invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace stuntline
