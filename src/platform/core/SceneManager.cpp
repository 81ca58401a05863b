/*
 * Loads scenes in two halves: a worker thread parses the file, and the calling thread later builds
 * the objects and swaps the scene in. Both LoadSceneAsync overloads lead to Start, which fills
 * pending_, the single slot for a load under way. SwitchIfReady or LoadSceneNow then empties the
 * slot and hands the load to Finish, while CancelPending drops it. The caller follows along
 * through a shared LoadOperation, whose progress the worker also writes.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"

namespace stuntline {

// The worker keeps a raw pointer to this struct, so it must stay at one address; moving the
// unique_ptr that owns it is fine.
struct SceneManager::Pending {
  std::shared_ptr<LoadOperation> op;
  std::string name;
  int buildIndex = -1;
  std::future<std::shared_ptr<const SceneData>> parse;
  std::string error;  // written by the worker before the future is ready
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() { CancelPending(); }

std::shared_ptr<LoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const auto& list = engine_.settings().buildList;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    LogError("core", "no scene at build index {} (the build list has {})", buildIndex, list.size());
    // Already failed and done, so the caller can poll it like any other operation.
    auto op = std::make_shared<LoadOperation>();
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  return Start(list[buildIndex], buildIndex);
}

std::shared_ptr<LoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return Start(std::string(name), engine_.settings().BuildIndexOf(name));
}

std::shared_ptr<LoadOperation> SceneManager::Start(std::string name, int buildIndex) {
  if (pending_) {
    // The later request wins, as two loads in a row would end in the second scene.
    LogInfo("core", "load of {} replaced by {}", pending_->name, name);
    CancelPending();
  }
  auto pending = std::make_unique<Pending>();
  pending->op = std::make_shared<LoadOperation>();
  pending->op->sceneName_ = name;
  pending->name = name;
  pending->buildIndex = buildIndex;
  const auto file = engine_.settings().ScenePath(name);
  Pending* raw = pending.get();
  const Registry& registry = engine_.registry();
  const ProjectSettings& settings = engine_.settings();
  PrefabCache& prefabs = engine_.prefabs();
  pending->parse = std::async(std::launch::async, [raw, file, &registry, &settings, &prefabs] {
    auto data = SceneFile::Parse(file, registry, settings, prefabs, raw->error);
    raw->op->progress_ = 0.9f;
    return data;
  });
  pending_ = std::move(pending);
  return pending_->op;
}

bool SceneManager::Finish(Pending& p) {
  // Blocks until the worker returns; p.error may be read after this, not before.
  auto data = p.parse.get();
  std::vector<Object*> roots;
  std::string error = p.error;
  // Clearing data sends a build error down the same path as a parse error, before any swap.
  if (data && !SceneFile::Build(*data, engine_, roots, error)) data.reset();
  if (!data) {
    LogError("core", "scene {} not loaded: {}", p.name, error);
    p.op->failed_ = true;
    p.op->done_ = true;
    return false;
  }
  auto scene = std::make_unique<Scene>();
  scene->name = p.name;
  scene->buildIndex = p.buildIndex;
  scene->file = engine_.settings().ScenePath(p.name);
  engine_.SwapScene(std::move(scene), roots);
  p.op->progress_ = 1.0f;
  p.op->done_ = true;
  return true;
}

void SceneManager::SwitchIfReady() {
  if (!pending_) return;
  // Deterministic mode skips this test, and get() in Finish waits instead.
  if (!deterministic_ && pending_->parse.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // Emptied first, so a load requested during Finish would take the slot instead of cancelling
  // this one.
  auto p = std::move(pending_);
  Finish(*p);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  LoadSceneAsync(name);
  auto p = std::move(pending_);
  return Finish(*p);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
  auto op = LoadSceneAsync(buildIndex);
  if (!pending_) return false;
  auto p = std::move(pending_);
  return Finish(*p);
}

void SceneManager::CancelPending() {
  if (!pending_) return;
  // The worker writes into *pending_, so it must end before the reset below frees it.
  if (pending_->parse.valid()) pending_->parse.wait();
  pending_->op->failed_ = true;
  pending_->op->done_ = true;
  pending_.reset();
}

const std::string& SceneManager::ActiveSceneName() const { return engine_.activeScene().name; }

int SceneManager::ActiveSceneBuildIndex() const { return engine_.activeScene().buildIndex; }

int SceneManager::sceneCountInBuildList() const { return static_cast<int>(engine_.settings().buildList.size()); }

}  // namespace stuntline
