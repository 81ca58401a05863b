/*
 * Looks up component classes by name or C++ type and makes components from them. Add copies a
 * base's fields, operations and states into the derived entry, so a base must be fully described
 * before its derived classes register; lookups then read one flat list. Create stamps the new
 * component with its ClassInfo, and an entry keeps its address as more classes are added.
 */
#include "platform/core/Registry.h"

#include "platform/core/Log.h"

namespace stuntline {

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* ClassInfo::FindOperation(std::string_view operation) const {
  for (const OperationInfo& op : operations)
    if (op.name == operation) return &op;
  return nullptr;
}

const ClassInfo* ClassInfo::OnePerObjectKind() const {
  // The walk goes on to the top, so the highest flagged class wins: two different classes derived
  // from one flagged base both return that base and count as the same kind.
  const ClassInfo* kind = nullptr;
  for (const ClassInfo* c = this; c; c = c->base)
    if (c->onePerObject) kind = c;
  return kind;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

ClassInfo& Registry::Add(std::string name, std::type_index type, const ClassInfo* base) {
  // A second class under a taken name would silently replace the first in every
  // scene file, so the name stays with the first and the fault is reported.
  if (auto taken = byName_.find(name); taken != byName_.end()) {
    LogError("core", "class \"{}\" registered twice; the second registration is ignored", name);
    // The caller's builder still needs an entry to write to; this one is in neither lookup map.
    ClassInfo& ignored = discarded_.emplace_back();
    ignored.name = std::move(name);
    ignored.type = type;
    return ignored;
  }
  ClassInfo& info = classes_.emplace_back();
  info.name = std::move(name);
  info.type = type;
  info.base = base;
  if (base) {
    info.fields = base->fields;
    info.operations = base->operations;
    info.states = base->states;
    info.needsScale = base->needsScale;
  }
  byName_[info.name] = &info;
  byType_[type] = &info;
  return info;
}

const ClassInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::string Registry::NameOf(std::type_index type) const {
  const ClassInfo* info = Find(type);
  return info ? info->name : std::string(type.name());
}

std::unique_ptr<Component> Registry::Create(const ClassInfo& info) const {
  if (!info.create) return nullptr;
  auto c = info.create();
  c->class_ = &info;
  return c;
}

}  // namespace stuntline
