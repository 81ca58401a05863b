#pragma once
// The class registry: every component class the scene files may name, with its
// fields (read from scene files, written by --dump, copied by cloning) and its
// bindable operations (targets of button clicks).
//
//   registry.Class<Mover>("Mover").Field("speed", &Mover::speed).Operation("Go", &Mover::Go);
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace stuntline {

class Engine;

enum class FieldKind {
  Bool, Int, Float, String, Vector2, Vector3, Rotation, Color,
  ObjectRef, ComponentRef, Asset, Prefab, Event, List
};

/// Type-erased operations on one value of a field's C++ type, given its address.
struct ValueOps {
  FieldKind kind;
  void (*copy)(void* dst, const void* src) = nullptr;
  // ObjectRef / ComponentRef
  std::type_index refType = typeid(void);
  bool (*accepts)(Component*) = nullptr;
  void (*setRef)(void* field, Object* object, Component* component) = nullptr;
  Object* (*refObject)(const void* field) = nullptr;
  Component* (*refComponent)(const void* field) = nullptr;
  // Asset
  std::type_index assetType = typeid(void);
  std::string* (*assetPath)(void* field) = nullptr;
  void (*setAsset)(void* field, std::shared_ptr<void> asset) = nullptr;
  // List
  const ValueOps* element = nullptr;
  std::size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, std::size_t n) = nullptr;
  void* (*at)(void* list, std::size_t i) = nullptr;
};

template <class T, class = void>
struct ValueTraits;  // no traits: the type cannot be a registered field

template <class T>
void CopyValue(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

#define STUNTLINE_PLAIN_VALUE(Type, Kind)                                   \
  template <>                                                               \
  struct ValueTraits<Type> {                                                \
    static const ValueOps& Ops() {                                          \
      static const ValueOps ops{FieldKind::Kind, &CopyValue<Type>};         \
      return ops;                                                           \
    }                                                                       \
  };
STUNTLINE_PLAIN_VALUE(bool, Bool)
STUNTLINE_PLAIN_VALUE(int, Int)
STUNTLINE_PLAIN_VALUE(float, Float)
STUNTLINE_PLAIN_VALUE(std::string, String)
STUNTLINE_PLAIN_VALUE(Vec2, Vector2)
STUNTLINE_PLAIN_VALUE(Vec3, Vector3)
STUNTLINE_PLAIN_VALUE(Quat, Rotation)
STUNTLINE_PLAIN_VALUE(Color, Color)
STUNTLINE_PLAIN_VALUE(PrefabRef, Prefab)
#undef STUNTLINE_PLAIN_VALUE

template <>
struct ValueTraits<Ref<Object>> {
  static const ValueOps& Ops() {
    static const ValueOps ops = [] {
      ValueOps o{FieldKind::ObjectRef, &CopyValue<Ref<Object>>};
      o.refType = typeid(Object);
      o.setRef = [](void* f, Object* obj, Component*) { *static_cast<Ref<Object>*>(f) = Ref<Object>(obj); };
      o.refObject = [](const void* f) { return static_cast<const Ref<Object>*>(f)->Get(); };
      return o;
    }();
    return ops;
  }
};


template <class T>
struct ValueTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const ValueOps& Ops() {
    static const ValueOps ops = [] {
      ValueOps o{FieldKind::ComponentRef, &CopyValue<Ref<T>>};
      o.refType = typeid(T);
      o.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
      o.setRef = [](void* f, Object*, Component* c) { *static_cast<Ref<T>*>(f) = Ref<T>(dynamic_cast<T*>(c)); };
      o.refObject = [](const void* f) -> Object* {
        T* t = static_cast<const Ref<T>*>(f)->Get();
        return t ? &t->object() : nullptr;
      };
      o.refComponent = [](const void* f) -> Component* { return static_cast<const Ref<T>*>(f)->Get(); };
      return o;
    }();
    return ops;
  }
};

template <class A>
struct ValueTraits<AssetRef<A>> {
  static const ValueOps& Ops() {
    static const ValueOps ops = [] {
      ValueOps o{FieldKind::Asset, &CopyValue<AssetRef<A>>};
      o.assetType = typeid(A);
      o.assetPath = [](void* f) { return &static_cast<AssetRef<A>*>(f)->path; };
      o.setAsset = [](void* f, std::shared_ptr<void> a) {
        static_cast<AssetRef<A>*>(f)->asset = std::static_pointer_cast<A>(std::move(a));
      };
      return o;
    }();
    return ops;
  }
};

template <>
struct ValueTraits<Event> {
  static const ValueOps& Ops() {
    static const ValueOps ops{FieldKind::Event, &CopyEvent};
    return ops;
  }
  // Cloning copies the bound calls; run-time listeners belong to the original.
  static void CopyEvent(void* dst, const void* src) {
    static_cast<Event*>(dst)->calls = static_cast<const Event*>(src)->calls;
  }
};

template <class E>
struct ValueTraits<std::vector<E>> {
  static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for flags");
  static const ValueOps& Ops() {
    static const ValueOps ops = [] {
      ValueOps o{FieldKind::List, nullptr};
      o.element = &ValueTraits<E>::Ops();
      o.copy = [](void* d, const void* s) {
        auto& dst = *static_cast<std::vector<E>*>(d);
        const auto& src = *static_cast<const std::vector<E>*>(s);
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) ValueTraits<E>::Ops().copy(&dst[i], &src[i]);
      };
      o.size = [](const void* l) { return static_cast<const std::vector<E>*>(l)->size(); };
      o.resize = [](void* l, std::size_t n) { static_cast<std::vector<E>*>(l)->resize(n); };
      o.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(l))[i]; };
      return o;
    }();
    return ops;
  }
};

/// One registered field of a component class.
struct FieldInfo {
  std::string name;
  const ValueOps* ops = nullptr;
  std::function<void*(Component&)> address;
  /// Allowed values of a number field (or of each number in a list); a file outside fails to load.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

enum class ArgKind { None, Int, Float, String, Bool, Object };

/// One bindable operation: a public method with no argument or one fixed argument.
struct OperationInfo {
  std::string name;
  ArgKind argument = ArgKind::None;
  std::function<void(Component&, const BindArg&)> invoke;
};

/// A read-only value the dump shows beside the fields (a source's playing flag, a rectangle on screen).
using StateValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Vec4, std::vector<float>>;

struct StateInfo {
  std::string name;
  std::function<StateValue(const Component&)> read;
};

/// A registered component class.
struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  const ClassInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;  // the base's fields first
  std::vector<OperationInfo> operations;
  std::vector<StateInfo> states;  // dump only
  /// Objects carrying it need a finite, non-zero scale on every axis (physics shapes).
  bool needsScale = false;
  /// An object holds at most one component of this kind (see OnePerObjectKind).
  bool onePerObject = false;
  /// The class has code of its own for the step's and the frame's handlers; a
  /// behaviour that keeps Behaviour's empty one is left out of that pass.
  bool ownFixedUpdate = true;
  bool ownUpdate = true;
  bool ownLateUpdate = true;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
  /// True when this class is other or derives from it.
  bool IsA(const ClassInfo& other) const;
  /// The class (this one or a base) of which an object holds at most one, or null.
  const ClassInfo* OnePerObjectKind() const;
};

class Registry;

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  /// Register a field by member pointer (a member of T or of one of its bases).
  template <class B, class M>
  ClassBuilder& Field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    info_.fields.push_back(FieldInfo{std::move(name), &ValueTraits<M>::Ops(),
                                     [member](Component& c) -> void* { return &(static_cast<B&>(c).*member); }});
    return *this;
  }

  /// Register a bindable operation: void() or void(int|float|string|bool|Object*).
  template <class B>
  ClassBuilder& Operation(std::string name, void (B::*method)()) {
    info_.operations.push_back(OperationInfo{std::move(name), ArgKind::None,
                                             [method](Component& c, const BindArg&) { (static_cast<B&>(c).*method)(); }});
    return *this;
  }
  template <class B, class A>
  ClassBuilder& Operation(std::string name, void (B::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    OperationInfo op{std::move(name), ArgKindOf<Arg>(), {}};
    op.invoke = [method](Component& c, const BindArg& arg) {
      B& self = static_cast<B&>(c);
      if constexpr (std::is_same_v<Arg, Object*>) {
        const Ref<Object>* ref = std::get_if<Ref<Object>>(&arg);
        (self.*method)(ref ? ref->Get() : nullptr);
      } else {
        const Arg* value = std::get_if<Arg>(&arg);
        (self.*method)(value ? *value : Arg{});
      }
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  /// Bound the last registered number field: a file giving a value outside [min, max] fails to load.
  ClassBuilder& Range(double min, double max) {
    info_.fields.back().min = min;
    info_.fields.back().max = max;
    return *this;
  }

  /// Objects with this class (or one derived from it) need a non-zero scale.
  ClassBuilder& NeedsScale() {
    info_.needsScale = true;
    return *this;
  }

  /// Add a read-only value to the dump: read(const T&) returns a bool, int, float, string or vector.
  template <class Read>
  ClassBuilder& State(std::string name, Read read) {
    info_.states.push_back(StateInfo{std::move(name), [read](const Component& c) -> StateValue {
                                       return StateValue(read(static_cast<const T&>(c)));
                                     }});
    return *this;
  }

  /// An object holds at most one component of this class or of a class derived from it.
  ClassBuilder& OnePerObject() {
    info_.onePerObject = true;
    return *this;
  }

  const ClassInfo& info() const { return info_; }

 private:
  template <class Arg>
  static constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<Arg, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<Arg, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<Arg, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<Arg, bool>) return ArgKind::Bool;
    else {
      static_assert(std::is_same_v<Arg, Object*>, "bindable arguments: int, float, string, bool, Object*");
      return ArgKind::Object;
    }
  }
  ClassInfo& info_;
};

// True when T's handler, seen through T, is still Behaviour's empty one. A
// handler T or a base of T declares (even a private one) makes it false.
template <class T>
concept KeepsEmptyFixedUpdate = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; };
template <class T>
concept KeepsEmptyUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; };
template <class T>
concept KeepsEmptyLateUpdate = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; };

class Registry {
 public:
  /// Register T under a class name; Base (already registered) lends its fields and operations.
  template <class T, class Base = void>
  ClassBuilder<T> Class(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    const ClassInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>);
      base = Find(typeid(Base));
    }
    ClassInfo& info = Add(std::move(name), typeid(T), base);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.ownFixedUpdate = !KeepsEmptyFixedUpdate<T>;
    info.ownUpdate = !KeepsEmptyUpdate<T>;
    info.ownLateUpdate = !KeepsEmptyLateUpdate<T>;
    return ClassBuilder<T>(info);
  }

  /// Class by name, or null.
  const ClassInfo* Find(std::string_view name) const;
  /// Class by C++ type, or null.
  const ClassInfo* Find(std::type_index type) const;
  /// Registered name for a C++ type, or its mangled name when unregistered.
  std::string NameOf(std::type_index type) const;
  /// A new component of the class with its default field values (null for abstract classes).
  std::unique_ptr<Component> Create(const ClassInfo& info) const;
  /// Every class, in registration order.
  const std::deque<ClassInfo>& classes() const { return classes_; }

 private:
  ClassInfo& Add(std::string name, std::type_index type, const ClassInfo* base);
  std::deque<ClassInfo> classes_;  // deque: ClassInfo addresses stay put
  std::deque<ClassInfo> discarded_;  // registrations under a taken name, kept apart and never found
  std::unordered_map<std::string, const ClassInfo*> byName_;
  std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

}  // namespace stuntline
