#pragma once
// Scene and prefab files. A scene file is JSON:
//
//   {"version": 1, "name": "Home", "objects": [
//     {"name": "Canvas", "tag": "Untagged", "layer": "UI", "active": true,
//      "position": [0, 0, 0], "rotation": [0, 0, 0, 1] | "euler": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Mover", "enabled": true, "speed": 2.5, "target": "Canvas/Goal"}],
//      "children": [...]},
//     {"prefab": "Bike", "name": "Bike", "position": [0, 1, 0],
//      "overrides": [{"path": "Wheel", "type": "Spinner", "field": "rate", "value": 3},
//                    {"path": "Wheel/Rim", "active": false}]}]}
//
// A prefab file is {"version": 1, "root": {object}}, named by its path under
// assets/prefabs without ".prefab.json": "Bike", or one folder deep, "pieces/Kicker".
// References are name paths:
// in a scene from a root object ("Canvas/Panel/Button"), in a prefab from the
// prefab's root ("." is the root itself, "Wheel/Rim" a child). A component
// reference names the object; the field's declared class picks the component.
// Events bind operations: [{"target": "Path", "type": "Class", "call": "Op", "arg": 3}].
//
// A top-level object of a scene marked "buildWhenShown": true (it needs a
// "name") is made at load as that one object, with its name, tag, layer, pose
// and active flag; the rest of the entry (a prefab's contents, children,
// overrides) is read and built the first time the object shows, parents first
// as at load, and is never built while it stays hidden. References from it to
// the scene's top find the scene's roots as they are then; nothing outside may
// refer into it, and its own components go on its children. An error in the
// contents is logged when it shows, and the object stays empty.
//
// Parsing (file reading, prefab expansion, class and field checks) is safe on a
// worker thread; building the objects runs on the main thread.
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stuntline {

class Component;
class Engine;
class Object;
class Registry;
struct ProjectSettings;
struct PrefabData;
struct PendingContent;
struct SceneData;

/// Parsed prefabs by name, shared by scene loads (thread-safe).
class PrefabCache {
 public:
  /// The parsed prefab, reading its file the first time; null with error set on failure.
  std::shared_ptr<const PrefabData> Get(const std::string& name, const Registry& registry,
                                        const ProjectSettings& settings, std::string& error);
  /// Forget every parsed prefab (tests that rewrite prefab files).
  void Clear();

 private:
  friend struct SceneParser;
  std::recursive_mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const PrefabData>> cache_;
  std::vector<std::string> loading_;  // names being parsed now: a prefab may not contain itself
};

class SceneFile {
 public:
  /// Parse a scene file; null with one error line (file, object path, field) on failure.
  static std::shared_ptr<const SceneData> Parse(const std::filesystem::path& file, const Registry& registry,
                                                const ProjectSettings& settings, PrefabCache& prefabs,
                                                std::string& error);
  /// Parse scene text; label names it in errors.
  static std::shared_ptr<const SceneData> ParseText(std::string_view text, const std::string& label,
                                                    const Registry& registry, const ProjectSettings& settings,
                                                    PrefabCache& prefabs, std::string& error);
  /// Build a parsed scene's objects, dormant; on an error nothing is left behind.
  static bool Build(const SceneData& scene, Engine& engine, std::vector<Object*>& roots, std::string& error);
  /// Build a prefab's objects, dormant, under parent; null on an error.
  static Object* BuildPrefab(const PrefabData& prefab, Engine& engine, Object* parent, std::string& error);
  /// Read and build an object's held contents under it, dormant; false with error set
  /// when they fail, leaving nothing behind.
  static bool BuildPending(const PendingContent& content, Engine& engine, Object& object, std::string& error);
  /// Number of objects a parsed scene will build.
  static int ObjectCount(const SceneData& scene);

  /// One object as the dump writes it (world pose, components with their fields).
  static nlohmann::json DumpObject(const Object& object);
  /// One component's type, enabled flag and registered fields.
  static nlohmann::json DumpComponent(const Component& component);
  /// A reference as reports show it: the path of the component's object, or null when empty.
  static nlohmann::json DumpHandle(const Component* component);
};

}  // namespace stuntline
