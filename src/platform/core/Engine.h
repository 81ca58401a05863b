#pragma once
// The engine context: owns the objects, the services, the registry, the clock,
// the routines and the scene manager, and runs one frame at a time. The game
// reaches every engine service through this one object.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/LabelIndex.h"
#include "platform/core/Object.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Service.h"
#include "platform/core/SlotPool.h"
#include "platform/core/Time.h"

namespace stuntline {

class SceneManager;
class PrefabCache;

class Engine {
 public:
  explicit Engine(ProjectSettings settings);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Destroys every object (their destruction handlers run), then shuts the services down.
  ~Engine();

  Registry& registry() { return registry_; }
  const Registry& registry() const { return registry_; }
  const ProjectSettings& settings() const { return settings_; }
  Time& time() { return time_; }
  /// The game's random draws: the same sequence every run unless reseeded (--seed).
  Random& random() { return random_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return *scenes_; }
  /// The scene that is running now.
  Scene& activeScene() { return *activeScene_; }

  // Services.
  /// Add a service; it is attached at once and called from then on.
  template <class T, class... Args>
  T& AddService(Args&&... args) {
    return static_cast<T&>(AddService(typeid(T), std::make_unique<T>(std::forward<Args>(args)...)));
  }
  /// Add a service built elsewhere, registered under type T.
  template <class T>
  T& AddService(std::unique_ptr<T> service) {
    return static_cast<T&>(AddService(typeid(T), std::unique_ptr<EngineService>(std::move(service))));
  }
  /// A service by type, or null when the engine has none (a headless run has no renderer).
  template <class T>
  T* Service() const {
    auto it = serviceByType_.find(typeid(T));
    return it == serviceByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Every service, in the order added.
  const std::vector<std::unique_ptr<EngineService>>& services() const { return services_; }

  // Assets.
  using AssetLoader = std::function<std::shared_ptr<void>(Engine&, const std::filesystem::path&, std::string& error)>;
  /// How long the cache keeps an asset of a type.
  enum class AssetKeep {
    WhileUsed,  // dropped at a scene switch when nothing else holds it; read again when next asked for
    ForTheRun,  // kept for the whole run: assets changed at run time and shared by scenes
  };
  /// Register how assets of type A are read; the result is cached by path.
  template <class A>
  void RegisterAssetLoader(std::function<std::shared_ptr<A>(Engine&, const std::filesystem::path&, std::string&)> load,
                           AssetKeep keep = AssetKeep::WhileUsed) {
    assetLoaders_[typeid(A)] = LoaderEntry{[load](Engine& e, const std::filesystem::path& p, std::string& err) {
                                              return std::static_pointer_cast<void>(load(e, p, err));
                                            },
                                            keep};
  }
  /// Load (or take from the cache) an asset by its path under the asset folder;
  /// null without a loader for the type; null with error set when the file fails.
  std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path, std::string& error);
  /// The same for a typed reference; a failure is logged as one line naming the path.
  template <class A>
  AssetRef<A> LoadAsset(const std::string& path) {
    std::string error;
    AssetRef<A> ref{path, std::static_pointer_cast<A>(LoadAsset(typeid(A), path, error))};
    if (!error.empty()) LogAssetError(path, error);
    return ref;
  }
  /// A prefab by name, parsed once and cached; null (error set) when it fails to parse.
  std::shared_ptr<const PrefabData> LoadPrefab(const std::string& name, std::string& error);
  PrefabCache& prefabs() { return *prefabs_; }
  /// Absolute path of a file under the asset folder.
  std::filesystem::path AssetPath(const std::string& path) const { return settings_.assetDir / path; }

  // Objects.
  /// Create an empty object in the running scene; it is live at once.
  Object& CreateObject(std::string name = "Object", Object* parent = nullptr);
  /// Clone an object tree with its components; references inside the tree point to the copies.
  Object& Instantiate(const Object& original, Object* parent = nullptr);
  Object& Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  /// Build a prefab's objects; null when the prefab is empty or fails.
  Object* Instantiate(const PrefabRef& prefab, Object* parent = nullptr);
  Object* Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation, Object* parent = nullptr);
  /// Destroy an object and its children at the end of this frame.
  void Destroy(Object& object);
  /// Destroy one component at the end of this frame.
  void Destroy(Component& component);
  /// Keep the object's whole tree alive across scene loads.
  void DontDestroyOnLoad(Object& object);

  // Look-ups over live objects that are not being destroyed.
  /// First active object with the tag.
  Object* FindWithTag(std::string_view tag) const;
  /// Every active object with the tag, in creation order.
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  /// An active object by name, or by path "Root/Child" from a root.
  Object* Find(std::string_view nameOrPath) const;
  /// First component of type T on an active object (any object with includeInactive).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Object* o : ordered_)
      if (Visible(*o, includeInactive))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* o : ordered_)
      if (Visible(*o, includeInactive))
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  /// Root objects in creation order: the scene's, or the persistent ones.
  std::vector<Object*> RootObjects(bool persistent = false) const;
  /// Every object alive now, in creation order.
  const std::vector<Object*>& objects() const { return ordered_; }

  // Routines.
  RoutineId StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Behaviour& owner);
  bool RoutineRunning(RoutineId id) const;
  int routineCount() const;

  // The main loop.
  /// Run one frame of the given real length (see the order in Engine.cpp); while
  /// the app is paused no clock runs and nothing moves: false, and the services
  /// only follow their devices.
  bool Frame(double unscaledDt);
  /// Pause or resume the app, telling services and behaviours when it changes.
  void SetAppPaused(bool paused);
  bool appPaused() const { return appPaused_; }
  /// Ask the main loop to end after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Used by Object, Component and the scene loader.
  /// A new object that runs no handlers until Announce (scene loading, cloning).
  Object& CreateDormant(std::string name, Object* parent);
  /// Make a dormant tree live: creation and enable handlers run for its active objects.
  void Announce(Object& root);
  /// Delete a dormant tree without running any handler (a failed load).
  void DiscardDormant(Object& root);
  void ComponentAdded(Component& component);
  void ActiveChanged(Object& object);
  void EnabledChanged(Component& component);
  /// The object's name or tag changed from the old value given (the other is null).
  void Relabelled(Object& object, const std::string* oldName, const std::string* oldTag);
  /// Replace the running scene's objects with a dormant set of roots (scene manager).
  void SwapScene(std::unique_ptr<Scene> scene, const std::vector<Object*>& roots);

 private:
  static void LogAssetError(const std::string& path, const std::string& error);
  struct RoutineSlot;
  // Objects under each name or each tag, in creation order; dormant, inactive
  // and doomed ones included, so a look-up filters as a walk over every object
  // would. Built at the first look-up and kept up to date from then on, so a
  // scene that never looks anything up pays nothing; dropped when most of the
  // objects go at once (a scene switch), and built again when next asked.
  /// The oldest object under a label, building the index first when it is not built.
  Object* FirstLabelled(LabelIndex& index, std::string_view label) const;
  void ForgetLabels(LabelIndex& index, const std::vector<Object*>& doomed);
  EngineService& AddService(std::type_index type, std::unique_ptr<EngineService> service);
  static bool Visible(const Object& o, bool includeInactive) {
    return o.live_ && !o.destroyPending_ && (includeInactive || o.activeInHierarchy_);
  }
  Object& CloneDormant(const Object& original, Object* parent);
  Object* BuildPrefabDormant(const PrefabRef& prefab, Object* parent);
  void GoLive(Behaviour& behaviour);
  void GoLiveDormant(const std::vector<Object*>& tree);  // the tree's objects not yet live, with their behaviours
  void ForgetDeadBehaviours();
  void RunPendingStarts();
  void RunFixedSteps();
  void ResumeRoutines(bool endOfFrame, bool fixedStep);
  void CompactRoutines();
  RoutineSlot* FindRoutine(RoutineId id) const;
  void FlushDestroyed();
  void DeleteTrees(const std::vector<Object*>& roots);
  void EndLife(Object& root, std::vector<Object*>& doomed);
  void ForgetDoomed(const std::vector<Object*>& doomed);
  // Builds the held contents of the tree's objects that show once top is live; true when any were built.
  bool BuildShownContents(const std::vector<Object*>& tree, const Object& top);
  // The tree under top with the held contents that show built into it; true when any were.
  bool CollectShownTree(Object& top, std::vector<Object*>& tree);
  void Wake(Object& object);        // creation and enable handlers of one object
  void GoDormant(Object& object);   // disable handlers of one object
  void CollectTree(Object& root, std::vector<Object*>& out);
  void DestroyEverything(bool keepPersistent);

  ProjectSettings settings_;
  // Declared early so it goes last: every object is given back before it.
  SlotPool<Object> objectStore_;
  Registry registry_;
  Time time_;
  Random random_{20261224u};  // a fixed seed: headless runs repeat exactly
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PrefabCache> prefabs_;

  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, EngineService*> serviceByType_;
  struct LoaderEntry {
    AssetLoader load;
    AssetKeep keep = AssetKeep::WhileUsed;
  };
  struct CachedAsset {
    std::shared_ptr<void> asset;
    AssetKeep keep = AssetKeep::WhileUsed;
  };
  std::unordered_map<std::type_index, LoaderEntry> assetLoaders_;
  std::unordered_map<std::string, CachedAsset> assetCache_;

  std::vector<Object*> ordered_;           // every object, creation order
  mutable LabelIndex byName_{LabelIndex::Label::Name};
  mutable LabelIndex byTag_{LabelIndex::Label::Tag};
  std::vector<Behaviour*> behaviours_;     // live behaviours, in the order they went live
  // The live behaviours with code of their own for each pass, in the same order.
  std::vector<Behaviour*> fixedUpdaters_;
  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<Object*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  // Each behaviour's routines, so stopping them on disable or destruction does
  // not walk every routine of the scene.
  std::unordered_map<const Behaviour*, std::vector<RoutineSlot*>> routinesByOwner_;
  RoutineId nextRoutineId_ = 1;
  std::uint64_t nextSerial_ = 1;
  bool appPaused_ = false;
  bool quitRequested_ = false;
};

}  // namespace stuntline
