/*
 * Turns scene and prefab JSON into live objects, and live objects back into JSON for the dump.
 * SceneParser reads a file into a tree of SceneNode with prefabs expanded and overrides applied;
 * Builder then creates the objects and sets their fields in a second pass, so a reference may name
 * an object further down the file. A reference path carries a scope number that says which root it
 * starts from. Errors travel as exceptions inside and leave the loading functions as a string.
 * Entries marked buildWhenShown keep their JSON and take both steps later, in BuildPending.
 */
#include "platform/core/SceneFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/StopRequest.h"
#include "platform/core/Strings.h"

namespace stuntline {

using nlohmann::json;

namespace {

// How many prefabs may be in the middle of loading at once, one inside the other; the seventeenth
// level is refused.
constexpr int kMaxPrefabNesting = 16;
// Objects one scene or prefab file may expand to, prefabs included: a hundred
// times a big course, and far below what exhausts a phone's memory.
constexpr long long kMaxExpandedObjects = 1'000'000;
// Numbers, list entries and members one field value may hold, and the bytes of
// one string: a long extrusion path is a few hundred numbers.
constexpr std::size_t kMaxValueElements = 100'000;
constexpr std::size_t kMaxStringBytes = 65'536;

// A field value as written in a file, with the prefab level whose paths it uses
// (-1: the scene's roots; L: the L-th prefab root above the object).
struct FieldValue {
  // Points into the class's own field list, so a class must not gain fields while parsed data is
  // alive. ApplyOverride compares these pointers to find the value it replaces.
  const FieldInfo* field = nullptr;
  json value;
  int scope = -1;
};

// A component as parsed. Values stay JSON because a reference in them can be resolved only once
// the objects exist.
struct ComponentNode {
  const ClassInfo* cls = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;
};

}  // namespace

// A scene entry marked "buildWhenShown", read when its object first shows.
struct PendingContent {
  std::string file;
  json entry;  // without its "buildWhenShown"
};

namespace {

// One object of a file, with prefab instances already merged in as ordinary nodes. The defaults
// here are what an object gets when its keys are absent.
struct SceneNode {
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  std::vector<ComponentNode> components;
  std::vector<SceneNode> children;
  // Create opens a new scope at such a node. Copying a prefab's root into another tree copies the
  // flag with it.
  bool prefabRoot = false;
  std::string origin;  // "file: path" for error messages
  // Shared, so copying a node does not copy the entry's JSON.
  std::shared_ptr<const PendingContent> pending;  // the rest of a "buildWhenShown" entry
};

// A prefab's fields are parsed as if its root were scope 0. Placed inside another prefab, that
// root is the second from the outside, so by is 1 and scope 0 becomes 1; placed straight in a
// scene, by is 0. A scope of -1 means the scene's roots at any depth and stays as it is.
void ShiftScopes(SceneNode& node, int by) {
  for (auto& c : node.components)
    for (auto& f : c.fields)
      if (f.scope >= 0) f.scope += by;
  for (auto& child : node.children) ShiftScopes(child, by);
}

// A buildWhenShown entry counts as one, since its children are not in the tree yet.
int CountNodes(const SceneNode& n) {
  int count = 1;
  for (const auto& c : n.children) count += CountNodes(c);
  return count;
}

// A number that fits a float: 1e300 would read as infinity and spread NaN
// through the transforms and the physics.
float ReadFloat(const json& j, const std::string& what) {
  if (!j.is_number()) throw std::runtime_error(what + ": expected a number, got " + Excerpt(j.dump()));
  const double d = j.get<double>();
  // Tested on the double, before the cast, because converting a double outside float's range is
  // undefined in C++.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw std::runtime_error(what + ": " + Excerpt(j.dump()) + " is not a finite float");
  return static_cast<float>(d);
}

// A whole number that fits an int; a bigger one would wrap.
int ReadInt(const json& j, const std::string& what) {
  if (!j.is_number_integer()) throw std::runtime_error(what + ": expected a whole number, got " + Excerpt(j.dump()));
  // The JSON library keeps non-negative whole numbers as unsigned and negative ones as signed, so
  // the two are compared apart: 3000000000 is unsigned, above 2147483647, and refused. A value
  // written 2.0 is stored as floating point and has already failed the test above.
  if (j.is_number_unsigned() ? j.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                             : (j.get<long long>() < INT_MIN || j.get<long long>() > INT_MAX))
    throw std::runtime_error(what + ": " + j.dump() + " does not fit a 32-bit integer");
  return j.get<int>();
}

Vec3 ReadVec3(const json& j, const std::string& what) {
  if (!j.is_array() || j.size() != 3) throw std::runtime_error(what + ": expected [x, y, z]");
  return Vec3(ReadFloat(j[0], what), ReadFloat(j[1], what), ReadFloat(j[2], what));
}

Quat ReadQuat(const json& j, const std::string& what) {
  // Two spellings are accepted: an object with "euler" angles in degrees, or four numbers with w
  // last.
  if (j.is_object() && j.contains("euler")) return EulerDegrees(ReadVec3(j["euler"], what));
  if (!j.is_array() || j.size() != 4) throw std::runtime_error(what + ": expected [x, y, z, w]");
  Quat q = QuatFromXYZW(ReadFloat(j[0], what), ReadFloat(j[1], what), ReadFloat(j[2], what), ReadFloat(j[3], what));
  const float len = glm::length(q);
  // Written as a negation so that a NaN length fails too; very large components can square to
  // infinity, which the second test catches. [0, 0, 0, 2] passes with length 2 and becomes [0, 0,
  // 0, 1].
  if (!(len > 1e-6f) || !std::isfinite(len)) throw std::runtime_error(what + ": not a usable rotation");
  return q / len;
}

Color ReadColor(const json& j, const std::string& what) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The digits are checked before stoi sees them: stoi would accept a sign or a blank, and
    // throws an exception of its own when there is no digit to read.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        !std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c); }))
      throw std::runtime_error(what + ": expected #rrggbb or #rrggbbaa, got " + Quoted(s));
    // Two hex digits become a value from 0 to 1: #ff8000 gives 1, 128 / 255 = 0.502 and 0, with
    // alpha 1 because there is no fourth pair.
    auto hex = [&](int at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
    return Color{hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw std::runtime_error(what + ": expected [r, g, b] or [r, g, b, a]");
  // Numbers in a list are taken as written, so a channel above 1 is kept.
  return Color{ReadFloat(j[0], what), ReadFloat(j[1], what), ReadFloat(j[2], what),
               j.size() == 4 ? ReadFloat(j[3], what) : 1.0f};
}

// Too big a value is refused before anything walks it element by element.
void CheckValueSize(const json& value, const std::string& what) {
  std::size_t elements = 0;
  // A list of values still to visit, in place of recursion, keeps deeply nested JSON off the call
  // stack.
  std::vector<const json*> open{&value};
  while (!open.empty()) {
    const json* v = open.back();
    open.pop_back();
    if (v->is_string() && v->get_ref<const std::string&>().size() > kMaxStringBytes)
      throw std::runtime_error(what + ": a text longer than " + std::to_string(kMaxStringBytes) + " bytes");
    if (!v->is_structured()) continue;
    // A container adds its direct members, so [[1, 2], [3, 4]] counts 2 + 2 + 2 = 6. The test
    // comes before the members are pushed, which bounds the list of open values as well.
    elements += v->size();
    if (elements > kMaxValueElements)
      throw std::runtime_error(what + ": more than " + std::to_string(kMaxValueElements) + " elements");
    for (const json& e : *v) open.push_back(&e);
  }
}

// The error line of a failed load; running out of memory names the file too.
std::string LoadError(const std::exception& e, const std::string& file) {
  // The text of a bad_alloc says nothing about the file, whereas a message from Fail already
  // starts with it.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return file + ": (top): out of memory while loading";
  return e.what();
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

json Write(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json Write(Quat q) {
  // The order ReadQuat takes, with w last.
  const Vec4 v = QuatToXYZW(q);
  return json::array({v.x, v.y, v.z, v.w});
}

}  // namespace

// What parsing a scene gives. Builder keeps pointers into the nodes, so this must outlive the
// build.
struct SceneData {
  std::string file;
  std::string name;
  std::vector<SceneNode> roots;
};

// One parsed prefab, shared through the cache and read-only from then on: an instance copies root
// before it changes anything.
struct PrefabData {
  std::string name;
  SceneNode root;
  long long objectCount = 0;  // the root and everything it expands to
};

// ------------------------------------------------------------------ parsing

struct SceneParser {
  // Held by reference, so these must outlive the parser. One parser serves one file, because file
  // and expanded belong to that file alone.
  const Registry& registry;
  const ProjectSettings& settings;
  PrefabCache& prefabs;
  std::string file;
  long long expanded = 0;  // objects this file has expanded to so far

  // The file comes first in the message because ParseTransform tells by that prefix which errors
  // already name their place.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw std::runtime_error(file + ": " + (path.empty() ? std::string("(top)") : Excerpt(path, 200)) + ": " + what);
  }

  // Counted before the objects are copied, so a fan-out of prefabs stops at the cap.
  void Expand(long long objects, const std::string& path) {
    // This runs for plain objects and prefab instances alike, so a long load notices a stop
    // request here.
    if (StopRequest::Raised()) Fail(path, "stopped while loading");
    // A prefab of 1,000 objects placed 1,000 times reaches the cap exactly and passes; one object
    // more fails.
    expanded += objects;
    if (expanded > kMaxExpandedObjects)
      Fail(path, "expands to more than " + std::to_string(kMaxExpandedObjects) + " objects");
  }

  // A layer is a number from 0 to kLayerCount - 1 or a name the project settings know. Signed and
  // unsigned numbers are compared apart, as in ReadInt.
  int ReadLayer(const json& j, const std::string& path) const {
    if (j.is_number_integer()) {
      if (j.is_number_unsigned() ? j.get<unsigned long long>() >= ProjectSettings::kLayerCount
                                 : (j.get<long long>() < 0 || j.get<long long>() >= ProjectSettings::kLayerCount))
        Fail(path, "layer: " + j.dump() + " is out of range");
      return j.get<int>();
    }
    if (j.is_string())
      if (auto n = settings.LayerFromName(j.get<std::string>())) return *n;
    Fail(path, "layer: unknown layer " + Excerpt(j.dump()));
  }

  // CheckValueSize knows neither the file nor the object, so its error is caught and raised again
  // through Fail, which adds both.
  void CheckSize(const json& value, const std::string& path, const std::string& what) const {
    try {
      CheckValueSize(value, what);
    } catch (const std::runtime_error& e) {
      Fail(path, e.what());
    }
  }

  // Prefab names met in field values are parsed now, off the main thread.
  void CheckValue(const ValueOps& ops, const json& value, const std::string& where) {
    // Other kinds, and values of the wrong type, pass here and are checked by Builder::Read when
    // the field is set. A field naming a prefab that is still being loaded fails just as a nested
    // instance of it would.
    if (ops.kind == FieldKind::Prefab && value.is_string()) {
      std::string error;
      if (!prefabs.Get(value.get<std::string>(), registry, settings, error)) Fail(where, error);
    } else if (ops.kind == FieldKind::List && value.is_array()) {
      for (const auto& e : value) CheckValue(*ops.element, e, where);
    }
  }

  // Checks class and field names and the size of values, but not yet whether a value suits its
  // field. scope says which root the paths inside these values start from.
  ComponentNode ParseComponent(const json& j, const std::string& path, int scope) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) Fail(path, "component without a \"type\"");
    ComponentNode node;
    const std::string type = j["type"].get<std::string>();
    node.cls = registry.Find(type);
    if (!node.cls) Fail(path, Quoted(type) + ": unknown class");
    // Registry::Create returns null for a class without a factory, and Builder::Create uses its
    // result without a test, so such a class has to stop here.
    if (!node.cls->create) Fail(path, type + ": abstract class");
    // The JSON library walks an object in key order, so fields are later set alphabetically and
    // not in the order they are written.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) Fail(path, type + ".enabled: expected true or false");
        node.enabled = it.value().get<bool>();
        continue;
      }
      const FieldInfo* field = node.cls->FindField(it.key());
      if (!field) Fail(path, type + "." + Excerpt(it.key()) + ": unknown field");
      // Size comes first, since CheckValue walks lists element by element.
      CheckSize(it.value(), path, type + "." + it.key());
      CheckValue(*field->ops, it.value(), path + ": " + type + "." + it.key());
      node.fields.push_back(FieldValue{field, it.value(), scope});
    }
    return node;
  }

  // Reads the object's own keys; parentPath names it in errors once its name is known.
  void ParseTransform(const json& j, SceneNode& node, const std::string& parentPath) {
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(parentPath, "name: expected a string");
      node.name = j["name"].get<std::string>();
    }
    // Built after the name is read, so the errors below show the object's new name.
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    try {
      if (j.contains("position")) node.position = ReadVec3(j["position"], "position");
      if (j.contains("rotation")) node.rotation = ReadQuat(j["rotation"], "rotation");
      // Read after "rotation", so "euler" wins when both are given.
      if (j.contains("euler")) node.rotation = EulerDegrees(ReadVec3(j["euler"], "euler"));
      if (j.contains("scale")) node.scale = ReadVec3(j["scale"], "scale");
      if (j.contains("tag")) {
        if (!j["tag"].is_string()) Fail(path, "tag: expected a string");
        node.tag = j["tag"].get<std::string>();
      }
      if (j.contains("active")) {
        if (!j["active"].is_boolean()) Fail(path, "active: expected true or false");
        node.active = j["active"].get<bool>();
      }
    } catch (const json::exception& e) {
      Fail(path, std::string("bad value: ") + e.what());
    } catch (const std::runtime_error& e) {
      // Errors raised by Fail already carry file and path and pass through. Those from ReadVec3
      // and ReadQuat know only the key, so they get their place here.
      if (std::string_view(e.what()).starts_with(file + ": ")) throw;
      Fail(path, e.what());
    }
    if (j.contains("layer")) node.layer = ReadLayer(j["layer"], path);
  }

  // Takes one step per name and follows the first child that matches; a later sibling of the same
  // name is not tried when the rest of the path fails. An empty path or "." is the root itself,
  // and null means there is no such node.
  SceneNode* FindNode(SceneNode& root, std::string_view path) {
    SceneNode* at = &root;
    while (!path.empty() && path != ".") {
      const auto slash = path.find('/');
      const std::string_view step = path.substr(0, slash);
      SceneNode* next = nullptr;
      for (auto& c : at->children)
        if (c.name == step) {
          next = &c;
          break;
        }
      if (!next) return nullptr;
      at = next;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
  }

  // A key of an override that must hold a string.
  std::string OverrideText(const json& o, const char* key, const std::string& path) const {
    // The [] operator of a const JSON object must not be given an absent key, so callers test with
    // contains first.
    if (!o[key].is_string()) Fail(path, std::string("override: ") + key + ": expected a string");
    return o[key].get<std::string>();
  }

  // Changes one object of a freshly copied prefab. With a "type" the override concerns a component
  // on that object; without one it concerns the object's own name, tag, layer, active flag and
  // pose. The two forms accept different keys and cannot be mixed.
  void ApplyOverride(SceneNode& root, const json& o, const std::string& path, int scope) {
    if (!o.is_object()) Fail(path, "override: expected an object");
    const std::string target = o.contains("path") ? OverrideText(o, "path", path) : ".";
    SceneNode* node = FindNode(root, target);
    if (!node) Fail(path, "override: no object " + Quoted(target) + " in the prefab");
    const std::string where = path + "/" + target;
    if (o.contains("type")) {
      for (auto it = o.begin(); it != o.end(); ++it)
        if (!IsOneOf(it.key(), {"path", "type", "enabled", "field", "value"}))
          Fail(where, "override: unknown key " + Quoted(it.key()));
      const std::string type = OverrideText(o, "type", where);
      // The class name must match exactly and the first match is taken, so naming a base class
      // does not find a component of a derived one.
      auto it = std::find_if(node->components.begin(), node->components.end(),
                             [&](const ComponentNode& c) { return c.cls->name == type; });
      if (it == node->components.end()) Fail(where, "override: no " + Quoted(type) + " component");
      if (o.contains("enabled")) {
        if (!o["enabled"].is_boolean()) Fail(where, "override: enabled: expected true or false");
        it->enabled = o["enabled"].get<bool>();
      }
      if (o.contains("field")) {
        const std::string name = OverrideText(o, "field", where);
        const FieldInfo* field = it->cls->FindField(name);
        if (!field) Fail(where, type + "." + Excerpt(name) + ": unknown field");
        if (!o.contains("value")) Fail(where, type + "." + name + ": override without a \"value\"");
        CheckSize(o["value"], where, type + "." + name);
        CheckValue(*field->ops, o["value"], where + ": " + type + "." + name);
        // The prefab's value goes, and the new one brings the scope of the file that wrote the
        // override. In a scene that is -1, so its paths start at the scene's roots even though the
        // field sits inside a prefab.
        std::erase_if(it->fields, [&](const FieldValue& f) { return f.field == field; });
        it->fields.push_back(FieldValue{field, o["value"], scope});
      }
      return;
    }
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!IsOneOf(it.key(), {"path", "name", "tag", "layer", "active", "position", "rotation", "euler", "scale"}))
        Fail(where, "override: unknown key " + Quoted(it.key()));
    // ParseTransform adds the object's name itself, so the last step is cut off: Bike/Wheel/Rim
    // leaves Bike/Wheel as the parent path.
    const auto slash = where.rfind('/');
    ParseTransform(o, *node, slash == std::string::npos ? std::string() : where.substr(0, slash));
  }

  // Reads an entry and the children under it. scope is -1 in a scene file and 0 in a prefab file,
  // and children inherit it, because paths written in one file start from the same place however
  // deep their object stands.
  SceneNode ParseObject(const json& j, const std::string& parentPath, int scope) {
    if (!j.is_object()) Fail(parentPath, "object: expected a JSON object");
    if (j.contains("buildWhenShown")) {
      const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
      const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
      // Scope -1 without a parent path is a scene's top level. This comes before the flag's value
      // is looked at, so even false is refused on a child or in a prefab.
      if (scope != -1 || !parentPath.empty())
        Fail(path, "buildWhenShown: only a scene's top-level objects are built when shown");
      if (!j["buildWhenShown"].is_boolean()) Fail(path, "buildWhenShown: expected true or false");
      if (j["buildWhenShown"].get<bool>()) return ParsePending(j);
    }
    SceneNode node;
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) Fail(parentPath, "prefab: expected a prefab name");
      const std::string prefab = j["prefab"].get<std::string>();
      std::string error;
      auto data = prefabs.Get(prefab, registry, settings, error);
      if (!data) Fail(parentPath, error);
      Expand(data->objectCount, parentPath.empty() ? prefab : parentPath + "/" + prefab);
      // A full copy: the pose, overrides and children that follow change this instance and not the
      // cached prefab. The count above must pass before it is made.
      node = data->root;
      // Only the root takes this file as its origin; the nodes below keep the prefab file they
      // came from.
      node.origin = file;
      // Paths inside the prefab's own fields are relative to this instance's root.
      ShiftScopes(node, scope + 1);
      // The entry's own keys go over those of the prefab's root, so the final name is known only
      // after this.
      ParseTransform(j, node, parentPath);
      const std::string finalPath = parentPath.empty() ? node.name : parentPath + "/" + node.name;
      for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* kKeys[] = {"prefab", "name", "tag", "layer", "active", "position", "rotation",
                                      "euler", "scale", "overrides", "children", "buildWhenShown"};
        // "components" is missing from the list because an instance changes its components through
        // "overrides" and cannot add any.
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
          Fail(finalPath, "unknown key " + Quoted(it.key()));
      }
      if (j.contains("overrides")) {
        if (!j["overrides"].is_array()) Fail(finalPath, "overrides: expected a list");
        // Done before the children are added, so an override's path finds only what the prefab
        // itself holds.
        for (const auto& o : j["overrides"]) ApplyOverride(node, o, finalPath, scope);
      }
      if (j.contains("children")) {
        if (!j["children"].is_array()) Fail(finalPath, "children: expected a list");
        for (const auto& c : j["children"]) node.children.push_back(ParseObject(c, finalPath, scope));
      }
      return node;
    }
    ParseTransform(j, node, parentPath);
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    Expand(1, path);
    node.origin = file;
    for (auto it = j.begin(); it != j.end(); ++it) {
      static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                    "euler", "scale", "components", "children", "buildWhenShown"};
      if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
        Fail(path, "unknown key " + Quoted(it.key()));
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) Fail(path, "components: expected a list");
      std::vector<const ClassInfo*> onePerObject;  // the few kinds already on this object
      for (const auto& c : j["components"]) {
        node.components.push_back(ParseComponent(c, path, scope));
        // The kind is the topmost flagged class, so two different classes under one flagged base
        // collide just like two of the same class.
        if (const ClassInfo* kind = node.components.back().cls->OnePerObjectKind()) {
          if (std::find(onePerObject.begin(), onePerObject.end(), kind) != onePerObject.end())
            Fail(path, "a second " + kind->name + ": an object holds at most one");
          onePerObject.push_back(kind);
        }
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(path, "children: expected a list");
      for (const auto& c : j["children"]) node.children.push_back(ParseObject(c, path, scope));
    }
    return node;
  }

  // Only the object itself is read now: the entry's name, tag, layer, pose and
  // active flag. The rest is checked when it is read, as it shows.
  SceneNode ParsePending(const json& j) {
    // The prefab is not read at this point, so the name of its root is not known and cannot stand
    // in for a missing one.
    if (!j.contains("name") || !j["name"].is_string())
      Fail("", "buildWhenShown: the object needs a \"name\" of its own");
    SceneNode node;
    ParseTransform(j, node, "");
    Expand(1, node.name);
    node.origin = file;
    auto content = std::make_shared<PendingContent>();
    content->file = file;
    // A copy, because the file's parsed JSON is gone once ParseText returns.
    content->entry = j;
    // Without the flag, ParseObject reads the entry in full when BuildPending passes it in; with
    // it, the result would be another waiting node.
    content->entry.erase("buildWhenShown");
    node.pending = std::move(content);
    return node;
  }

  // The top of a file: an object of known keys, version 1.
  void CheckTop(const json& j, std::initializer_list<const char*> keys) {
    if (!j.is_object()) Fail("", "expected a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!IsOneOf(it.key(), keys)) Fail("", "unknown key " + Quoted(it.key()));
    // A version written 1.0 is refused too, since it is not stored as a whole number.
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] != 1)
      Fail("", "expected \"version\": 1");
  }
};

// Returns the prefab from the cache or reads it now; null comes with a reason in error. Parsing
// calls back into this function for the prefabs inside this one while the lock is held, so mutex_
// must let the same thread in again.
std::shared_ptr<const PrefabData> PrefabCache::Get(const std::string& name, const Registry& registry,
                                                   const ProjectSettings& settings, std::string& error) {
  std::lock_guard lock(mutex_);
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  const auto file = settings.PrefabPath(name);
  if (!ProjectSettings::IsPrefabName(name)) {
    error = "prefab " + Quoted(name) + ": not a prefab name";
    return nullptr;
  }
  // loading_ is the chain of prefabs being read right now. A name already in it would recurse
  // without end, because a prefab enters the cache only when it is complete. A chain that reaches
  // the nesting limit is cut with the same message.
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end() ||
      static_cast<int>(loading_.size()) >= kMaxPrefabNesting) {
    error = file.string() + ": prefab \"" + name + "\" contains itself";
    return nullptr;
  }
  json j;
  if (!JsonFile::Read(file, j, error)) return nullptr;
  loading_.push_back(name);
  std::shared_ptr<PrefabData> data;
  try {
    SceneParser parser{registry, settings, *this, file.string()};
    parser.CheckTop(j, {"version", "root"});
    if (!j.contains("root")) parser.Fail("", "prefab without a \"root\" object");
    data = std::make_shared<PrefabData>();
    data->name = name;
    // Scope 0 means this prefab's own root, which is what ShiftScopes builds on. The flag set next
    // makes Create open that scope.
    data->root = parser.ParseObject(j["root"], "", 0);
    data->root.prefabRoot = true;
    // Nested instances have added their own counts by now: three plain objects and one instance of
    // a ten-object prefab give 13.
    data->objectCount = parser.expanded;
  } catch (const std::exception& e) {
    error = LoadError(e, file.string());
    data.reset();
  }
  // Failures get here too, because the handler above does not rethrow. A name left behind would
  // make the next request for this prefab look like a cycle.
  loading_.pop_back();
  // Only a success is cached, so a prefab that failed is read again at the next request.
  if (data) cache_[name] = data;
  return data;
}

// Data already handed out lives on through its shared pointers; the next Get reads the file
// afresh.
void PrefabCache::Clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

// label takes the place of the file name in messages and is kept in SceneData::file, where Build's
// errors get it. The first error ends the parse, and no partial scene is returned.
std::shared_ptr<const SceneData> SceneFile::ParseText(std::string_view text, const std::string& label,
                                                      const Registry& registry, const ProjectSettings& settings,
                                                      PrefabCache& prefabs, std::string& error) {
  json j;
  if (!JsonFile::Parse(text, label, j, error)) return nullptr;
  try {
    SceneParser parser{registry, settings, prefabs, label};
    parser.CheckTop(j, {"version", "name", "objects"});
    auto data = std::make_shared<SceneData>();
    data->file = label;
    if (j.contains("name")) {
      if (!j["name"].is_string()) parser.Fail("", "name: expected a string");
      data->name = j["name"].get<std::string>();
    }
    if (!j.contains("objects") || !j["objects"].is_array()) parser.Fail("", "expected an \"objects\" list");
    // The empty parent path together with -1 marks these as the scene's top-level objects, the
    // only place where buildWhenShown is allowed.
    for (const auto& o : j["objects"]) data->roots.push_back(parser.ParseObject(o, "", -1));
    return data;
  } catch (const std::exception& e) {
    error = LoadError(e, label);
    return nullptr;
  }
}

std::shared_ptr<const SceneData> SceneFile::Parse(const std::filesystem::path& file, const Registry& registry,
                                                  const ProjectSettings& settings, PrefabCache& prefabs,
                                                  std::string& error) {
  std::string text;
  if (!AssetReader::ReadText(file, text, error)) return nullptr;
  return ParseText(text, file.string(), registry, settings, prefabs, error);
}

int SceneFile::ObjectCount(const SceneData& scene) {
  int n = 0;
  for (const auto& r : scene.roots) n += CountNodes(r);
  return n;
}

// ------------------------------------------------------------------ building

namespace {

// The scene's roots by name, for references that start at the scene's top: a
// flat table from a name's hash to the first root of that name, the later ones
// chained in file order, made at the first such reference. A scene of many
// roots and references loads in linear time without a block per name.
class RootNames {
 public:
  // Keeps a reference to the list. The roots and their names must be settled before the first
  // lookup, because the table is made from them once and not updated.
  explicit RootNames(const std::vector<Object*>& roots) : roots_(roots) {}

  /// The first root with the name (kEnd when none); Next gives the ones after it.
  std::uint32_t First(std::string_view name) {
    // A built table has at least 16 slots, so an empty one means it is not built yet, even when
    // there are no roots.
    if (slots_.empty()) Build();
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    const std::size_t mask = slots_.size() - 1;
    // A slot used by another name sends the search to the next one, wrapping at the end, and an
    // unused slot means the name is absent. With half the slots or more unused, the loop must end.
    // Comparing hashes first saves most string comparisons.
    for (std::size_t i = hash & mask; slots_[i].first != kEnd; i = (i + 1) & mask)
      if (slots_[i].hash == hash && roots_[slots_[i].first]->name() == name) return slots_[i].first;
    return kEnd;
  }
  std::uint32_t Next(std::uint32_t root) const { return next_[root]; }
  Object* Root(std::uint32_t root) const { return roots_[root]; }
  static constexpr std::uint32_t kEnd = ~std::uint32_t{0};

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t first = kEnd;
  };
  void Build() {
    // A power of two lets hash & mask replace a remainder. For 20 roots the size goes 16, 32, 64
    // and stops at the first that is at least 40.
    std::size_t size = 16;
    while (size < roots_.size() * 2) size *= 2;
    slots_.assign(size, Slot{});
    next_.assign(roots_.size(), kEnd);
    const std::size_t mask = size - 1;
    // From the last root back, each one going in front of its name's chain.
    for (std::size_t r = roots_.size(); r-- > 0;) {
      const std::string& name = roots_[r]->name();
      const std::uint64_t hash = std::hash<std::string_view>{}(name);
      std::size_t i = hash & mask;
      while (slots_[i].first != kEnd && !(slots_[i].hash == hash && roots_[slots_[i].first]->name() == name))
        i = (i + 1) & mask;
      // With roots named Bike, Ramp, Bike, root 2 goes in first with kEnd after it, then Ramp,
      // then root 0, which takes over the slot and gets 2 as its next. First then gives 0 and Next
      // gives 2, the order of the file.
      next_[r] = slots_[i].first;
      slots_[i] = Slot{hash, static_cast<std::uint32_t>(r)};
    }
  }
  const std::vector<Object*>& roots_;
  std::vector<Slot> slots_;  // a power of two, at most half full
  std::vector<std::uint32_t> next_;  // per root: the next root of the same name
};

// Makes live objects from parsed nodes in two passes. Create makes the objects and components and
// notes the components in pending; SetFields then reads their values, when the objects their paths
// name are there to be found.
struct Builder {
  Builder(Engine& e, std::string f) : engine(e), file(std::move(f)) {}
  Engine& engine;
  std::string file;
  std::vector<Object*> sceneRoots;
  // Mutable because Resolve is const and the first lookup builds the table. It refers to this
  // builder's own sceneRoots, so a Builder must not be copied or moved.
  mutable RootNames rootNames{sceneRoots};
  struct Pending {
    // Points into the parsed tree, which has to stay alive and unchanged until SetFields is done.
    const ComponentNode* node;
    Component* component;
    std::vector<Object*> scopes;  // prefab roots above the object, outermost first
    std::string path;
  };
  std::vector<Pending> pending;

  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw std::runtime_error(file + ": " + Excerpt(path, 200) + ": " + what);
  }

  // scopes is passed by value: a prefab root adds itself for its own subtree, while its siblings
  // keep the caller's list. Index 0 is the outermost prefab root, matching the numbers ShiftScopes
  // leaves in the fields.
  Object& Create(const SceneNode& node, Object* parent, std::vector<Object*> scopes) {
    Object& o = engine.CreateDormant(node.name, parent);
    o.SetTag(node.tag);
    o.layer = node.layer;
    o.SetLocalPosition(node.position);
    o.SetLocalRotation(node.rotation);
    o.SetLocalScale(node.scale);
    if (!node.active) o.SetActive(false);
    // The unread rest of a buildWhenShown entry goes to the object, which has no components or
    // children from the file until BuildPending is given that content.
    if (node.pending) o.HoldContent(node.pending);
    if (node.prefabRoot) scopes.push_back(&o);
    if (StopRequest::Raised()) Fail(o.Path(), "stopped while loading");
    for (const auto& c : node.components) {
      // Relies on the local scale having been set above. The sign does not matter, so -1 passes,
      // but a size of 1e-7 on one axis counts as zero and is refused.
      if (NeedsScale(*c.cls)) {
        const Vec3 s = o.lossyScale();
        for (int axis = 0; axis < 3; ++axis)
          if (!std::isfinite(s[axis]) || std::fabs(s[axis]) < 1e-6f)
            Fail(o.Path(), "scale: " + c.cls->name + " needs a finite, non-zero scale on every axis");
      }
      auto component = engine.registry().Create(*c.cls);
      // Set before AddComponent, so the object receives the component with the flag from the file.
      component->SetEnabled(c.enabled);
      Component* raw = o.AddComponent(std::move(component));
      pending.push_back(Pending{&c, raw, scopes, o.Path()});
    }
    for (const auto& child : node.children) Create(child, &o, scopes);
    return o;
  }

  // Registration copies the flag from the base as it stood then; walking the bases also finds one
  // that was set later.
  static bool NeedsScale(const ClassInfo& cls) {
    for (const ClassInfo* c = &cls; c; c = c->base)
      if (c->needsScale) return true;
    return false;
  }

  // A number of the file inside the field's range.
  double InRange(const FieldInfo& f, double v, const Pending& p, const std::string& where) const {
    // Both ends of the range are allowed. A field registered without a range has infinite bounds,
    // so it passes.
    if (v < f.min || v > f.max) Fail(p.path, fmt::format("{}: {} is outside [{}, {}]", where, v, f.min, f.max));
    return v;
  }

  // Turns a path into an object, or null when there is none. With a scope below 0 the first step
  // names a scene root; otherwise the path starts at the prefab root with that index among those
  // above the component.
  Object* Resolve(const std::string& path, const Pending& p, int scope) const {
    if (scope < 0) {
      const auto slash = path.find('/');
      // Several roots may share a name. For Bike/Wheel the first Bike that has a Wheel is used,
      // while plain Bike gives the first Bike in the list.
      for (auto r = rootNames.First(std::string_view(path).substr(0, slash)); r != RootNames::kEnd; r = rootNames.Next(r)) {
        if (slash == std::string::npos) return rootNames.Root(r);
        if (Object* hit = rootNames.Root(r)->Find(std::string_view(path).substr(slash + 1))) return hit;
      }
      return nullptr;
    }
    if (scope >= static_cast<int>(p.scopes.size())) return nullptr;
    Object* root = p.scopes[scope];
    return path == "." || path.empty() ? root : root->Find(path);
  }

  // Checks one JSON value against the kind in ops and writes it to addr, which must point to a
  // value of exactly the type ops describes. f remains the registered field while list elements
  // are read, so its range also holds for the numbers in a list.
  void Read(const FieldInfo& f, const ValueOps& ops, void* addr, const json& v, const Pending& p, int scope,
            const std::string& where) {
    switch (ops.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) Fail(p.path, where + ": expected true or false");
        *static_cast<bool*>(addr) = v.get<bool>();
        break;
      case FieldKind::Int:
        if (!v.is_number_integer()) Fail(p.path, where + ": expected a whole number");
        *static_cast<int*>(addr) = static_cast<int>(InRange(f, ReadInt(v, where), p, where));
        break;
      case FieldKind::Float:
        if (!v.is_number()) Fail(p.path, where + ": expected a number");
        *static_cast<float*>(addr) = static_cast<float>(InRange(f, ReadFloat(v, where), p, where));
        break;
      case FieldKind::String:
        if (!v.is_string()) Fail(p.path, where + ": expected a string");
        *static_cast<std::string*>(addr) = v.get<std::string>();
        break;
      case FieldKind::Vector2:
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
          Fail(p.path, where + ": expected [x, y]");
        *static_cast<Vec2*>(addr) = Vec2(ReadFloat(v[0], where), ReadFloat(v[1], where));
        break;
      case FieldKind::Vector3:
        *static_cast<Vec3*>(addr) = ReadVec3(v, where);
        break;
      case FieldKind::Rotation:
        *static_cast<Quat*>(addr) = ReadQuat(v, where);
        break;
      case FieldKind::Color:
        *static_cast<Color*>(addr) = ReadColor(v, where);
        break;
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef: {
        // An explicit null empties the reference, whatever the component's constructor put there;
        // leaving the key out keeps it.
        if (v.is_null()) {
          ops.setRef(addr, nullptr, nullptr);
          break;
        }
        std::string path;
        // The path may be a bare string or sit under "object" in a JSON object.
        if (v.is_string()) path = v.get<std::string>();
        else if (v.is_object() && v.contains("object") && v["object"].is_string()) path = v["object"].get<std::string>();
        else Fail(p.path, where + ": expected an object path");
        Object* target = Resolve(path, p, scope);
        if (!target) Fail(p.path, where + ": no object " + Quoted(path));
        if (ops.kind == FieldKind::ObjectRef) {
          ops.setRef(addr, target, nullptr);
          break;
        }
        Component* hit = nullptr;
        // Takes the first component that is of the wanted class or derives from it. When an object
        // has several, the path alone cannot reach a later one.
        for (const auto& c : target->components())
          if (ops.accepts(c.get())) {
            hit = c.get();
            break;
          }
        if (!hit) Fail(p.path, where + ": " + Quoted(path) + " has no " + engine.registry().NameOf(ops.refType));
        ops.setRef(addr, nullptr, hit);
        break;
      }
      case FieldKind::Asset: {
        if (!v.is_string()) Fail(p.path, where + ": expected an asset path");
        *ops.assetPath(addr) = v.get<std::string>();
        std::string error;
        auto asset = engine.LoadAsset(ops.assetType, v.get<std::string>(), error);
        // Failure is judged by the error text and not by a null asset.
        if (!error.empty()) Fail(p.path, where + ": " + error);
        ops.setAsset(addr, std::move(asset));
        break;
      }
      case FieldKind::Prefab: {
        auto& ref = *static_cast<PrefabRef*>(addr);
        if (v.is_null()) {
          ref = PrefabRef{};
          break;
        }
        if (!v.is_string()) Fail(p.path, where + ": expected a prefab name");
        std::string error;
        // The name is kept beside the data because the dump writes only the name.
        ref.name = v.get<std::string>();
        ref.data = engine.LoadPrefab(ref.name, error);
        if (!ref.data) Fail(p.path, where + ": " + error);
        break;
      }
      case FieldKind::Event: {
        auto& event = *static_cast<Event*>(addr);
        // The file's list replaces calls already in the event instead of adding to them.
        event.calls.clear();
        if (!v.is_array()) Fail(p.path, where + ": expected a list of calls");
        for (const auto& call : v) {
          if (!call.is_object() || !call.contains("target") || !call.contains("call") || !call["target"].is_string() ||
              !call["call"].is_string() || (call.contains("type") && !call["type"].is_string()))
            Fail(p.path, where + ": a call needs \"target\" and \"call\" (and a \"type\") as text");
          const std::string targetPath = call["target"].get<std::string>();
          const std::string op = call["call"].get<std::string>();
          Object* target = Resolve(targetPath, p, scope);
          if (!target) Fail(p.path, where + ": no object " + Quoted(targetPath));
          const std::string type = call.value("type", std::string());
          EventCall bound;
          // Without a "type" the first component that offers the operation is bound; with one, the
          // class name must match exactly. Operations inherited at registration are in the derived
          // class's own list, so they are found here too.
          for (const auto& c : target->components()) {
            const ClassInfo* cls = c->classInfo();
            if (!cls || (!type.empty() && cls->name != type)) continue;
            if (const OperationInfo* info = cls->FindOperation(op)) {
              bound.target = Ref<Component>(c.get());
              // Points into the class's operation list, so that list must not grow while events
              // hold it.
              bound.operation = info;
              break;
            }
          }
          if (!bound.operation)
            Fail(p.path, where + ": " + Quoted(targetPath) + " has no operation " + Excerpt((type.empty() ? "" : type + ".") + op));
          // A missing argument reads as null, which passes only for an operation without an
          // argument or one that takes an object.
          const json arg = call.value("arg", json());
          // Fail throws, so the statements that follow a call of bad() below do not run.
          auto bad = [&] { Fail(p.path, where + ": " + Excerpt(op) + ": wrong argument " + Excerpt(arg.dump())); };
          switch (bound.operation->argument) {
            case ArgKind::None: if (!arg.is_null()) bad(); break;
            // The stored type must be the one the operation takes: its invoke asks the variant for
            // exactly that type and passes a default value when it finds another.
            case ArgKind::Int: if (!arg.is_number_integer()) bad(); bound.argument = ReadInt(arg, where); break;
            case ArgKind::Float: if (!arg.is_number()) bad(); bound.argument = ReadFloat(arg, where); break;
            case ArgKind::String: if (!arg.is_string()) bad(); bound.argument = arg.get<std::string>(); break;
            case ArgKind::Bool: if (!arg.is_boolean()) bad(); bound.argument = arg.get<bool>(); break;
            case ArgKind::Object: {
              if (arg.is_null()) {
                bound.argument = Ref<Object>();
                break;
              }
              if (!arg.is_string()) bad();
              Object* o = Resolve(arg.get<std::string>(), p, scope);
              if (!o) Fail(p.path, where + ": no object " + Quoted(arg.get<std::string>()));
              bound.argument = Ref<Object>(o);
              break;
            }
          }
          event.calls.push_back(std::move(bound));
        }
        break;
      }
      case FieldKind::List: {
        if (!v.is_array()) Fail(p.path, where + ": expected a list");
        // Sized before the elements are addressed, because growing a vector later could move them.
        // An empty list in the file empties the field.
        ops.resize(addr, v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
          Read(f, *ops.element, ops.at(addr, i), v[i], p, scope, where + "[" + std::to_string(i) + "]");
        break;
      }
    }
  }

  // Must run after Create has finished for the whole tree, or a path could miss an object still to
  // come. Fields the file does not mention keep what the component's constructor gave them.
  void SetFields() {
    for (const Pending& p : pending)
      for (const FieldValue& f : p.node->fields) {
        const std::string where = p.node->cls->name + "." + f.field->name;
        try {
          Read(*f.field, *f.field->ops, f.field->address(*p.component), f.value, p, f.scope, where);
        } catch (const json::exception& e) {
          Fail(p.path, where + ": bad value: " + e.what());
        } catch (const std::invalid_argument& e) {
          Fail(p.path, where + ": bad value");
        } catch (const std::runtime_error& e) {
          const std::string msg = e.what();
          // Messages from Fail start with the file and pass unchanged; others, such as a range
          // error from ReadInt, get the object's path and the field added.
          if (msg.rfind(file, 0) == 0) throw;
          Fail(p.path, where + ": " + msg);
        }
      }
  }
};

}  // namespace

// Builds the whole scene or reports why not. roots is written only on success; on failure the
// roots gathered so far are discarded and the caller's list stays as it was.
bool SceneFile::Build(const SceneData& scene, Engine& engine, std::vector<Object*>& roots, std::string& error) {
  Builder b{engine, scene.file};
  try {
    // Gathered in file order, which decides which of two roots with the same name a reference
    // finds first.
    for (const auto& r : scene.roots) b.sceneRoots.push_back(&b.Create(r, nullptr, {}));
    b.SetFields();
  } catch (const std::exception& e) {
    error = LoadError(e, scene.file);
    for (Object* r : b.sceneRoots) engine.DiscardDormant(*r);
    return false;
  }
  // Moved only now, because the name table reads this list while fields are being set.
  roots = std::move(b.sceneRoots);
  return true;
}

// Builds one instance under parent and returns its root, or null with error set. sceneRoots stays
// empty: the fields of a prefab have scopes of 0 or more, so their paths start at a prefab root
// and do not look there.
Object* SceneFile::BuildPrefab(const PrefabData& prefab, Engine& engine, Object* parent, std::string& error) {
  Builder b{engine, engine.settings().PrefabPath(prefab.name).string()};
  Object* root = nullptr;
  try {
    root = &b.Create(prefab.root, parent, {});
    b.SetFields();
  } catch (const std::exception& e) {
    error = LoadError(e, b.file);
    if (root) engine.DiscardDormant(*root);
    return nullptr;
  }
  return root;
}

// Builds the rest of a buildWhenShown entry under the object Create made for it earlier. The entry
// is parsed in full only here, so a mistake in its components or children shows up now and not
// when the scene is loaded.
bool SceneFile::BuildPending(const PendingContent& content, Engine& engine, Object& object, std::string& error) {
  SceneNode node;
  try {
    SceneParser parser{engine.registry(), engine.settings(), engine.prefabs(), content.file};
    // Read like any top-level object of a scene, so paths in the entry start at the scene's roots.
    node = parser.ParseObject(content.entry, "", -1);
  } catch (const std::exception& e) {
    error = LoadError(e, content.file);
    return false;
  }
  // Only the entry's children are created below, so components on the entry itself would be lost.
  // A prefab whose root carries components is refused for the same reason.
  if (!node.components.empty()) {
    error = content.file + ": " + object.Path() + ": an object built when shown keeps its components on its children";
    return false;
  }
  Builder b{engine, content.file};
  // References from the scene's top see its roots as they are now, first of a name in creation order.
  for (Object* o : engine.objects())
    if (!o->parent() && !o->persistent() && !o->destroyPending()) b.sceneRoots.push_back(o);
  // The direct children added by this call, so that a failure discards these and not children the
  // object had before.
  std::vector<Object*> built;
  try {
    // For a prefab entry the existing object takes the place of the prefab's root, and scope 0 in
    // the prefab's fields must lead to it. A plain entry opens no scope.
    const std::vector<Object*> scopes = node.prefabRoot ? std::vector<Object*>{&object} : std::vector<Object*>{};
    for (const auto& child : node.children) built.push_back(&b.Create(child, &object, scopes));
    b.SetFields();
  } catch (const std::exception& e) {
    error = LoadError(e, content.file);
    for (Object* o : built) engine.DiscardDormant(*o);
    return false;
  }
  // What the entry left to its prefab's root.
  object.SetTag(node.tag);
  // These are set once the build has succeeded, so a failed one leaves them alone. The name and
  // the active flag are not applied again.
  object.layer = node.layer;
  object.SetLocalPosition(node.position);
  object.SetLocalRotation(node.rotation);
  object.SetLocalScale(node.scale);
  return true;
}

// ------------------------------------------------------------------ dumping

namespace {

// The counterpart of Builder::Read; addr must point to a value of the type ops describes.
// References are written as object paths, and assets and prefabs by path or name without their
// content.
json DumpValue(const ValueOps& ops, void* addr) {
  switch (ops.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(addr);
    case FieldKind::Int: return *static_cast<int*>(addr);
    case FieldKind::Float: return *static_cast<float*>(addr);
    case FieldKind::String: return *static_cast<std::string*>(addr);
    case FieldKind::Vector2: {
      const Vec2 v = *static_cast<Vec2*>(addr);
      return json::array({v.x, v.y});
    }
    case FieldKind::Vector3: return Write(*static_cast<Vec3*>(addr));
    case FieldKind::Rotation: return Write(*static_cast<Quat*>(addr));
    case FieldKind::Color: {
      const Color c = *static_cast<Color*>(addr);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      Object* o = ops.refObject(addr);
      // Null covers both an empty handle and one whose target has been destroyed. A component
      // reference gives only the path of the object that carries it.
      return o ? json(o->Path()) : json();
    }
    case FieldKind::Asset: return *ops.assetPath(addr);
    case FieldKind::Prefab: return static_cast<PrefabRef*>(addr)->name;
    case FieldKind::Event: {
      json calls = json::array();
      for (const EventCall& call : static_cast<Event*>(addr)->calls) {
        json c;
        // When the target is gone, "target" and "type" become null, but the name of the operation
        // is still written.
        Component* t = call.target.Get();
        c["target"] = t ? json(t->object().Path()) : json();
        c["type"] = t ? json(t->className()) : json();
        c["call"] = call.operation ? call.operation->name : "";
        // An object argument is written as its path and other values as they are. A call without
        // an argument holds monostate and gets no "arg" key.
        std::visit(
            [&](const auto& a) {
              using A = std::decay_t<decltype(a)>;
              if constexpr (std::is_same_v<A, Ref<Object>>) c["arg"] = a ? json(a->Path()) : json();
              else if constexpr (!std::is_same_v<A, std::monostate>) c["arg"] = a;
            },
            call.argument);
        calls.push_back(std::move(c));
      }
      return calls;
    }
    case FieldKind::List: {
      json list = json::array();
      for (std::size_t i = 0, n = ops.size(addr); i < n; ++i) list.push_back(DumpValue(*ops.element, ops.at(addr, i)));
      return list;
    }
  }
  return json();
}

}  // namespace

nlohmann::json SceneFile::DumpHandle(const Component* component) {
  return component ? nlohmann::json(component->object().Path()) : nlohmann::json();
}

json SceneFile::DumpComponent(const Component& component) {
  json c;
  c["type"] = component.className();
  c["enabled"] = component.enabled();
  if (const ClassInfo* info = component.classInfo()) {
    // address takes a mutable component, hence the cast; DumpValue only reads through the pointer
    // it gets.
    for (const FieldInfo& f : info->fields) c[f.name] = DumpValue(*f.ops, f.address(const_cast<Component&>(component)));
    // States share one JSON object with the fields and come later, so a state named like a field
    // would replace that field's value.
    for (const StateInfo& s : info->states)
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The vector types are spelled out as arrays; booleans, numbers, text and lists of
            // floats convert to JSON by themselves.
            if constexpr (std::is_same_v<V, Vec2>) c[s.name] = json::array({v.x, v.y});
            else if constexpr (std::is_same_v<V, Vec3>) c[s.name] = json::array({v.x, v.y, v.z});
            else if constexpr (std::is_same_v<V, Vec4>) c[s.name] = json::array({v.x, v.y, v.z, v.w});
            else c[s.name] = v;
          },
          s.read(component));
  }
  return c;
}

// Describes one object without its children; "path" tells where it stands in the tree.
json SceneFile::DumpObject(const Object& object) {
  json o;
  o["path"] = object.Path();
  o["name"] = object.name();
  o["tag"] = object.tag();
  o["layer"] = object.layer;
  o["activeSelf"] = object.activeSelf();
  o["activeInHierarchy"] = object.activeInHierarchy();
  o["position"] = Write(object.position());
  o["rotation"] = Write(object.rotation());
  json components = json::array();
  // Kept in the object's own order, the same order in which Read looks for the component a
  // reference or a call means.
  for (const auto& c : object.components()) components.push_back(DumpComponent(*c));
  o["components"] = std::move(components);
  return o;
}

}  // namespace stuntline
