#pragma once
// Scene loading. A load returns at once; the file is parsed on a worker thread
// and the new scene replaces the running one at the end of a frame. Persistent
// objects stay.
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace stuntline {

class Engine;
struct SceneData;

/// The progress of one scene load.
class LoadOperation {
 public:
  /// 0 when asked, 0.9 once the file is read, 1 once the scene runs.
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  /// True when the load failed (the error was logged; the old scene kept running).
  bool failed() const { return failed_.load(); }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Start loading the scene at a build index.
  std::shared_ptr<LoadOperation> LoadSceneAsync(int buildIndex);
  /// Start loading a scene by name (build list or not: assets/scenes/<name>.scene.json).
  std::shared_ptr<LoadOperation> LoadSceneAsync(std::string_view name);
  /// Load and switch at once (start-up, tests); false when the scene fails.
  bool LoadSceneNow(std::string_view name);
  bool LoadSceneNow(int buildIndex);

  /// Name of the running scene.
  const std::string& ActiveSceneName() const;
  /// Build index of the running scene, -1 for scenes outside the build list.
  int ActiveSceneBuildIndex() const;
  int sceneCountInBuildList() const;
  /// True while a load waits to replace the running scene.
  bool loading() const { return pending_ != nullptr; }

  /// When true (headless runs, tests) a load requested in one frame always
  /// replaces the scene at that frame's end, waiting for the parse if need be.
  void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }

  /// End of frame: swap in a load whose file is ready.
  void SwitchIfReady();
  /// Drop a load in progress (shutdown).
  void CancelPending();

 private:
  struct Pending;
  std::shared_ptr<LoadOperation> Start(std::string name, int buildIndex);
  bool Finish(Pending& pending);

  Engine& engine_;
  std::unique_ptr<Pending> pending_;
  bool deterministic_ = true;
};

}  // namespace stuntline
