#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneManager.h"

namespace stuntline {

struct Engine::RoutineSlot {
  RoutineId id = 0;
  Behaviour* owner = nullptr;
  Ref<Behaviour> ownerRef;
  Routine routine;
  double resumeAt = 0;
  std::int64_t waitFrame = 0;
  bool stopped = false;
};

Engine::Engine(ProjectSettings settings)
    : settings_(std::move(settings)),
      activeScene_(std::make_unique<Scene>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      prefabs_(std::make_unique<PrefabCache>()) {
  time_.fixedDeltaTime = settings_.fixedDeltaTime;
  time_.maxFixedStepsPerFrame = settings_.maxFixedStepsPerFrame;
  activeScene_->name = "Empty";
}

Engine::~Engine() {
  scenes_->CancelPending();
  for (std::size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b->isActiveAndEnabled()) b->OnApplicationQuit();
  DestroyEverything(false);
  // Dormant trees (never announced) and whatever destruction handlers kept
  // making go without handlers.
  std::vector<Object*> rest;
  for (Object* o : ordered_)
    if (!o->parent_) rest.push_back(o);
  DeleteTrees(rest);
  routinesByOwner_.clear();
  routines_.clear();
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->Shutdown();
  while (!services_.empty()) services_.pop_back();  // last added goes first
}

EngineService& Engine::AddService(std::type_index type, std::unique_ptr<EngineService> service) {
  EngineService& s = *service;
  services_.push_back(std::move(service));
  serviceByType_[type] = &s;
  s.Attach(*this);
  return s;
}

std::shared_ptr<void> Engine::LoadAsset(std::type_index type, const std::string& path, std::string& error) {
  auto loader = assetLoaders_.find(type);
  if (loader == assetLoaders_.end() || path.empty()) return nullptr;
  const std::string key = std::string(type.name()) + '\n' + path;
  if (auto hit = assetCache_.find(key); hit != assetCache_.end()) return hit->second.asset;
  auto asset = loader->second.load(*this, AssetPath(path), error);
  if (asset) assetCache_[key] = CachedAsset{asset, loader->second.keep};
  return asset;
}

void Engine::LogAssetError(const std::string& path, const std::string& error) {
  LogWarning("asset", "{}: {}", path, error);
}

std::shared_ptr<const PrefabData> Engine::LoadPrefab(const std::string& name, std::string& error) {
  return prefabs_->Get(name, registry_, settings_, error);
}

// ---------------------------------------------------------------- objects

Object& Engine::CreateDormant(std::string name, Object* parent) {
  // Object's constructor is private to keep every object owned here.
  Object& o = *::new (objectStore_.Take()) Object(*this);
  o.name_ = std::move(name);
  o.serial_ = nextSerial_++;
  o.scene_ = activeScene_.get();
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.scene_ = parent->scene_;
  }
  ordered_.push_back(&o);
  byName_.Add(o);
  byTag_.Add(o);
  return o;
}

Object* Engine::FirstLabelled(LabelIndex& index, std::string_view label) const {
  if (!index.built()) index.Build(ordered_);
  return index.First(label);
}

void Engine::ForgetLabels(LabelIndex& index, const std::vector<Object*>& doomed) {
  if (!index.built()) return;
  if (doomed.size() * 4 >= ordered_.size()) {
    index.Clear();
    return;
  }
  for (Object* o : doomed) index.Remove(*o, index.LabelOf(*o));
}

void Engine::Relabelled(Object& o, const std::string* oldName, const std::string* oldTag) {
  if (oldName) {
    byName_.Remove(o, *oldName);
    byName_.Add(o);
  }
  if (oldTag) {
    byTag_.Remove(o, *oldTag);
    byTag_.Add(o);
  }
}

Object& Engine::CreateObject(std::string name, Object* parent) {
  Object& o = CreateDormant(std::move(name), parent);
  Announce(o);
  return o;
}

void Engine::CollectTree(Object& root, std::vector<Object*>& out) {
  out.push_back(&root);
  for (Object* c : root.children_) CollectTree(*c, out);
}

bool Engine::CollectShownTree(Object& top, std::vector<Object*>& tree) {
  CollectTree(top, tree);
  if (!BuildShownContents(tree, top)) return false;
  tree.clear();
  CollectTree(top, tree);
  return true;
}

bool Engine::BuildShownContents(const std::vector<Object*>& tree, const Object& top) {
  // An object shows when it and each parent up to the top are active, and the top's parent is.
  auto shows = [&top](const Object& o) {
    for (const Object* p = &o;; p = p->parent_) {
      if (!p->activeSelf_) return false;
      if (p == &top) return !p->parent_ || p->parent_->activeInHierarchy_;
    }
  };
  bool built = false;
  for (Object* o : tree) {
    if (!o->pendingContent_ || !shows(*o)) continue;
    const std::shared_ptr<const PendingContent> content = std::move(o->pendingContent_);
    o->pendingContent_.reset();
    std::string error;
    if (SceneFile::BuildPending(*content, *this, *o, error)) built = true;
    else LogError("core", "{}", error);
  }
  return built;
}

void Engine::GoLiveDormant(const std::vector<Object*>& tree) {
  for (Object* o : tree) {
    if (o->live_) continue;
    o->live_ = true;
    for (auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) GoLive(*b);
  }
}

void Engine::Announce(Object& root) {
  std::vector<Object*> tree;
  CollectShownTree(root, tree);
  GoLiveDormant(tree);
  for (Object* o : tree) o->SetActiveInHierarchy(o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_));
  // Creation handlers run parent first, components in order; a handler may
  // deactivate or destroy what follows, so each object is checked as we go.
  for (Object* o : tree)
    if (o->activeInHierarchy_ && !o->destroyPending_) Wake(*o);
}

void Engine::Wake(Object& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->destroyPending_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!o.activeInHierarchy_) return;
    if (c->enabled_ && !c->live_ && !c->destroyPending_) {
      c->live_ = true;
      c->OnEnable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->started_ && !b->startPending_) {
      b->startPending_ = true;
      pendingStarts_.push_back(b);
    }
    if (!o.activeInHierarchy_) return;
  }
}

void Engine::GoDormant(Object& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(*b);
  }
}

void Engine::ComponentAdded(Component& c) {
  Object& o = c.object();
  if (!o.live_) return;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) GoLive(*b);
  if (!o.activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  if (o.activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyPending_) {
    c.live_ = true;
    c.OnEnable();
  }
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_ && !b->startPending_) {
    b->startPending_ = true;
    pendingStarts_.push_back(b);
  }
}

void Engine::ActiveChanged(Object& changed) {
  if (!changed.live_) return;
  std::vector<Object*> tree;
  // Contents just built go live as an announced tree's do; they wake below with the rest.
  if (CollectShownTree(changed, tree)) GoLiveDormant(tree);
  std::vector<Object*> woke, slept;
  for (Object* o : tree) {
    const bool now = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    if (now == o->activeInHierarchy_) continue;
    o->SetActiveInHierarchy(now);
    (now ? woke : slept).push_back(o);
  }
  for (Object* o : slept) GoDormant(*o);
  for (Object* o : woke)
    if (o->activeInHierarchy_ && !o->destroyPending_) Wake(*o);
}

void Engine::EnabledChanged(Component& c) {
  Object& o = c.object();
  if (!o.live_ || !o.activeInHierarchy_ || c.destroyPending_) return;
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    c.OnEnable();
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_ && !b->startPending_) {
      b->startPending_ = true;
      pendingStarts_.push_back(b);
    }
  } else if (!c.enabled_ && c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
}

Object& Engine::CloneDormant(const Object& original, Object* parent) {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
  std::vector<std::pair<const Component*, Component*>> pairs;

  std::function<Object&(const Object&, Object*)> copyTree = [&](const Object& from, Object* under) -> Object& {
    Object& to = CreateDormant(from.name_, under);
    to.SetTag(from.tag_);
    to.layer = from.layer;
    to.activeSelf_ = from.activeSelf_;
    to.pendingContent_ = from.pendingContent_;
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    objects[&from] = &to;
    for (const auto& c : from.components_) {
      if (c->destroyPending_) continue;
      const ClassInfo* info = c->classInfo();
      std::unique_ptr<Component> copy = info ? registry_.Create(*info) : nullptr;
      if (!copy) {
        LogError("core", "cannot clone component {} on {}: class not registered", c->className(), from.Path());
        continue;
      }
      copy->enabled_ = c->enabled_;
      Component* raw = to.AddComponent(std::move(copy));
      components[c.get()] = raw;
      pairs.emplace_back(c.get(), raw);
    }
    for (const Object* child : from.children_)
      if (!child->destroyPending_) copyTree(*child, &to);
    return to;
  };
  Object& root = copyTree(original, parent);
  if (!parent) {
    root.localPosition_ = original.position();
    root.localRotation_ = original.rotation();
    root.localScale_ = original.lossyScale();
  }

  // Copy field values, then point references inside the copied tree at the copies.
  std::function<void(const ValueOps&, void*)> remap = [&](const ValueOps& ops, void* value) {
    switch (ops.kind) {
      case FieldKind::ObjectRef:
        if (auto it = objects.find(ops.refObject(value)); it != objects.end()) ops.setRef(value, it->second, nullptr);
        break;
      case FieldKind::ComponentRef:
        if (auto it = components.find(ops.refComponent(value)); it != components.end())
          ops.setRef(value, nullptr, it->second);
        break;
      case FieldKind::Event:
        for (EventCall& call : static_cast<Event*>(value)->calls)
          if (auto it = components.find(call.target.Get()); it != components.end()) call.target = Ref<Component>(it->second);
        break;
      case FieldKind::List:
        for (std::size_t i = 0, n = ops.size(value); i < n; ++i) remap(*ops.element, ops.at(value, i));
        break;
      default:
        break;
    }
  };
  for (auto [from, to] : pairs)
    for (const FieldInfo& f : to->classInfo()->fields) {
      void* dst = f.address(*to);
      f.ops->copy(dst, f.address(const_cast<Component&>(*from)));
      remap(*f.ops, dst);
    }
  return root;
}

Object& Engine::Instantiate(const Object& original, Object* parent) {
  Object& copy = CloneDormant(original, parent);
  Announce(copy);
  return copy;
}

Object& Engine::Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  // Placed before its creation handlers run, as a spawn point expects.
  Object& copy = CloneDormant(original, parent);
  copy.SetPosition(position);
  copy.SetRotation(rotation);
  Announce(copy);
  return copy;
}

Object* Engine::BuildPrefabDormant(const PrefabRef& prefab, Object* parent) {
  if (!prefab.data) return nullptr;
  std::string error;
  Object* root = SceneFile::BuildPrefab(*prefab.data, *this, parent, error);
  if (!root) LogError("core", "{}", error);
  return root;
}

Object* Engine::Instantiate(const PrefabRef& prefab, Object* parent) {
  Object* root = BuildPrefabDormant(prefab, parent);
  if (root) Announce(*root);
  return root;
}

Object* Engine::Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation, Object* parent) {
  Object* root = BuildPrefabDormant(prefab, parent);
  if (!root) return nullptr;
  root->SetPosition(position);
  root->SetRotation(rotation);
  Announce(*root);
  return root;
}

void Engine::Destroy(Object& object) {
  if (object.destroyPending_) return;
  auto mark = [](auto& self, Object& o) -> void {
    o.destroyPending_ = true;
    for (Object* c : o.children_) self(self, *c);
  };
  mark(mark, object);
  destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  componentDestroyQueue_.push_back(&component);
}

void Engine::DontDestroyOnLoad(Object& object) {
  object.root().dontDestroyOnLoad_ = true;
}

Object* Engine::FindWithTag(std::string_view tag) const {
  for (Object* o = FirstLabelled(byTag_, tag); o; o = byTag_.Next(*o))
    if (Visible(*o, false)) return o;
  return nullptr;
}

std::vector<Object*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* o = FirstLabelled(byTag_, tag); o; o = byTag_.Next(*o))
    if (Visible(*o, false)) out.push_back(o);
  return out;
}

Object* Engine::Find(std::string_view nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  Object* first = FirstLabelled(byName_, nameOrPath.substr(0, slash));
  if (slash == std::string_view::npos) {
    for (Object* o = first; o; o = byName_.Next(*o))
      if (Visible(*o, false)) return o;
    return nullptr;
  }
  for (Object* o = first; o; o = byName_.Next(*o))
    if (!o->parent_ && Visible(*o, false))
      if (Object* hit = o->Find(nameOrPath.substr(slash + 1)); hit && hit->activeInHierarchy_) return hit;
  return nullptr;
}

std::vector<Object*> Engine::RootObjects(bool persistent) const {
  std::vector<Object*> out;
  for (Object* o : ordered_)
    if (!o->parent_ && o->live_ && !o->destroyPending_ && o->dontDestroyOnLoad_ == persistent) out.push_back(o);
  return out;
}

// ---------------------------------------------------------------- destruction

void Engine::FlushDestroyed() {
  // Destruction handlers may destroy more; a few rounds settle it. Each round
  // runs every handler first and then forgets the dead in one pass over each
  // list, so tearing down a scene of many roots stays linear.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    auto components = std::exchange(componentDestroyQueue_, {});
    std::vector<Object*> holders;
    for (Component* c : components) {
      Object& o = c->object();
      if (!o.life_.Alive() || o.destroyPending_) continue;  // goes with its object
      if (c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(*b);
      c->life_.End();
      holders.push_back(&o);
    }
    if (!holders.empty()) {
      std::sort(holders.begin(), holders.end());
      holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
      auto dead = [](const auto* c) { return !c->life_.Alive(); };
      ForgetDeadBehaviours();
      std::erase_if(componentDestroyQueue_, dead);
      for (Object* o : holders) std::erase_if(o->components_, [&](const auto& owned) { return dead(owned.get()); });
    }

    auto roots = std::exchange(destroyQueue_, {});
    std::vector<Object*> doomed;
    std::vector<Object*> tree;  // one root's objects; reused, as a scene switch has many roots
    for (Object* root : roots) {
      if (!root->life_.Alive()) continue;  // went with an earlier root's tree
      tree.clear();
      CollectTree(*root, tree);
      for (Object* o : tree) {
        if (o->live_ && o->activeInHierarchy_) GoDormant(*o);
        for (std::size_t i = 0; i < o->components_.size(); ++i)
          if (Component* c = o->components_[i].get(); c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
          }
      }
      // Handles to the tree read as missing from here on, for the handlers of
      // the roots that follow.
      EndLife(*root, doomed);
    }
    ForgetDoomed(doomed);
  }
}

void Engine::EndLife(Object& root, std::vector<Object*>& doomed) {
  const std::size_t first = doomed.size();
  CollectTree(root, doomed);
  // A part of the tree destroyed on its own earlier in the round is listed already.
  doomed.erase(std::remove_if(doomed.begin() + static_cast<std::ptrdiff_t>(first), doomed.end(),
                              [](const Object* o) { return !o->life_.Alive(); }),
               doomed.end());
  for (std::size_t n = first; n < doomed.size(); ++n) {
    Object* o = doomed[n];
    for (auto& c : o->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopRoutines(*b);
      c->life_.End();
    }
    o->life_.End();
  }
}

void Engine::ForgetDoomed(const std::vector<Object*>& doomed) {
  if (doomed.empty()) return;
  // Every list is filtered once by the ended lifetimes, then the memory goes.
  auto dead = [](const auto* x) { return !x->life_.Alive(); };
  std::vector<Object*> parents;
  for (Object* o : doomed)
    if (o->parent_ && o->parent_->life_.Alive()) parents.push_back(o->parent_);
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Object* p : parents) std::erase_if(p->children_, dead);
  ForgetDeadBehaviours();
  std::erase_if(ordered_, dead);
  std::erase_if(destroyQueue_, dead);
  std::erase_if(componentDestroyQueue_, dead);
  ForgetLabels(byName_, doomed);
  ForgetLabels(byTag_, doomed);
  for (Object* o : doomed) objectStore_.Give(o);
}

void Engine::DeleteTrees(const std::vector<Object*>& roots) {
  std::vector<Object*> doomed;
  for (Object* root : roots) EndLife(*root, doomed);
  ForgetDoomed(doomed);
}

void Engine::DiscardDormant(Object& root) {
  assert(!root.live_);
  DeleteTrees({&root});
}

void Engine::DestroyEverything(bool keepPersistent) {
  for (int round = 0; round < 16; ++round) {
    std::vector<Object*> roots;
    for (Object* o : ordered_)
      if (!o->parent_ && o->live_ && !(keepPersistent && o->dontDestroyOnLoad_)) roots.push_back(o);
    if (roots.empty()) break;
    for (Object* r : roots) Destroy(*r);
    FlushDestroyed();
  }
}

void Engine::SwapScene(std::unique_ptr<Scene> scene, const std::vector<Object*>& roots) {
  // The old scene goes first, with its handlers; the persistent objects stay.
  // A handler of the old scene could reach the new objects through objects().
  const std::vector<Ref<Object>> incoming(roots.begin(), roots.end());
  DestroyEverything(true);
  // What only the cache still holds was the old scene's alone (the persistent
  // objects hold theirs): its memory goes now rather than for the rest of the run.
  std::erase_if(assetCache_, [](const auto& entry) {
    return entry.second.keep == AssetKeep::WhileUsed && entry.second.asset.use_count() == 1;
  });
  for (auto& slot : routines_)
    if (!slot->ownerRef) slot->stopped = true;
  activeScene_ = std::move(scene);
  std::vector<Object*> tree;
  for (const Ref<Object>& r : incoming)
    if (r) {
      tree.clear();
      CollectTree(*r, tree);
      for (Object* o : tree) o->scene_ = activeScene_.get();
    }
  for (auto& s : services_) s->SceneLoaded(*activeScene_);
  for (const Ref<Object>& r : incoming)
    if (r) Announce(*r);
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Behaviour& owner, Routine routine) {
  if (!owner.object().activeInHierarchy()) {
    LogWarning("core", "routine not started: {} is inactive", owner.object().Path());
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->owner = &owner;
  slot->ownerRef = Ref<Behaviour>(&owner);
  slot->routine = std::move(routine);
  RoutineSlot& s = *slot;
  routinesByOwner_[&owner].push_back(&s);
  routines_.push_back(std::move(slot));
  // A routine runs at once up to its first wait.
  if (!s.routine.Resume()) {
    s.stopped = true;
    return s.id;
  }
  s.waitFrame = time_.frames;
  if (s.routine.Wait().kind == RoutineWait::Kind::Seconds) s.resumeAt = time_.scaledTime + s.routine.Wait().seconds;
  return s.id;
}

Engine::RoutineSlot* Engine::FindRoutine(RoutineId id) const {
  // Ids grow with each start and the list keeps its order, so it is sorted by id.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const std::unique_ptr<RoutineSlot>& s, RoutineId wanted) { return s->id < wanted; });
  return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

void Engine::StopRoutine(RoutineId id) {
  if (RoutineSlot* s = FindRoutine(id)) s->stopped = true;
}

void Engine::StopRoutines(const Behaviour& owner) {
  if (auto it = routinesByOwner_.find(&owner); it != routinesByOwner_.end())
    for (RoutineSlot* s : it->second) s->stopped = true;
}

bool Engine::RoutineRunning(RoutineId id) const {
  const RoutineSlot* s = FindRoutine(id);
  return s && !s->stopped && s->ownerRef;
}

int Engine::routineCount() const {
  int n = 0;
  for (const auto& s : routines_) n += !s->stopped && s->ownerRef;
  return n;
}

void Engine::ResumeRoutines(bool endOfFrame, bool fixedStep) {
  // Routines started during this pass already ran to their first wait.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineSlot& s = *routines_[i];
    if (s.stopped) continue;
    Behaviour* owner = s.ownerRef.Get();
    if (!owner || owner->destroyPending_ || !owner->object().activeInHierarchy()) {
      s.stopped = true;
      continue;
    }
    RoutineWait& wait = s.routine.Wait();
    bool due = false;
    switch (wait.kind) {
      case RoutineWait::Kind::EndOfFrame: due = endOfFrame; break;
      case RoutineWait::Kind::FixedStep: due = fixedStep; break;
      case RoutineWait::Kind::NextFrame: due = !endOfFrame && !fixedStep && time_.frames > s.waitFrame; break;
      case RoutineWait::Kind::Seconds:
        due = !endOfFrame && !fixedStep && time_.frames > s.waitFrame && time_.scaledTime >= s.resumeAt;
        break;
      case RoutineWait::Kind::Until:
        due = !endOfFrame && !fixedStep && time_.frames > s.waitFrame && (!wait.condition || wait.condition());
        break;
    }
    if (!due) continue;
    if (!s.routine.Resume()) {
      s.stopped = true;
      continue;
    }
    s.waitFrame = time_.frames;
    if (s.routine.Wait().kind == RoutineWait::Kind::Seconds) s.resumeAt = time_.scaledTime + s.routine.Wait().seconds;
  }
}

void Engine::CompactRoutines() {
  std::erase_if(routines_, [this](const auto& s) {
    if (!s->stopped && s->ownerRef) return false;
    // The owner may be gone: its address is only a key here.
    if (auto it = routinesByOwner_.find(s->owner); it != routinesByOwner_.end()) {
      std::erase(it->second, s.get());
      if (it->second.empty()) routinesByOwner_.erase(it);
    }
    return true;
  });
}

// ---------------------------------------------------------------- the frame

void Engine::GoLive(Behaviour& b) {
  behaviours_.push_back(&b);
  const ClassInfo* info = b.classInfo();
  if (!info || info->ownFixedUpdate) fixedUpdaters_.push_back(&b);
  if (!info || info->ownUpdate) updaters_.push_back(&b);
  if (!info || info->ownLateUpdate) lateUpdaters_.push_back(&b);
}

void Engine::ForgetDeadBehaviours() {
  auto dead = [](const Behaviour* b) { return !b->life_.Alive(); };
  for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &pendingStarts_}) std::erase_if(*list, dead);
}

void Engine::RunPendingStarts() {
  // Starts may create objects whose Starts then run too, before any Update.
  for (int round = 0; round < 8 && !pendingStarts_.empty(); ++round) {
    auto pending = std::exchange(pendingStarts_, {});
    bool ranAny = false;
    for (Behaviour* b : pending) {
      if (!b->startPending_) continue;
      if (!b->isActiveAndEnabled()) {
        pendingStarts_.push_back(b);  // waits for its first activation
        continue;
      }
      b->startPending_ = false;
      b->started_ = true;
      ranAny = true;
      b->Start();
    }
    if (!ranAny) break;
  }
}

void Engine::RunFixedSteps() {
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (time_.fixedAccumulator >= step && steps < time_.maxFixedStepsPerFrame) {
    time_.fixedAccumulator -= step;
    ++steps;
    time_.inFixedStep = true;
    for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i)
      if (Behaviour* b = fixedUpdaters_[i]; b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    for (auto& s : services_) s->FixedStep(time_.fixedDeltaTime);  // physics steps and reports contacts
    time_.fixedTime += step;
    ++time_.fixedSteps;
    ResumeRoutines(false, true);
    time_.inFixedStep = false;
  }
  // A frame too long to catch up on drops the rest instead of spiralling.
  if (time_.fixedAccumulator >= step) time_.fixedAccumulator = std::fmod(time_.fixedAccumulator, step);
}

bool Engine::Frame(double unscaledDt) {
  // 0. Paused (in the background, out of focus, or by a timeline): the ride, the
  //    clocks and the routines stand still, so coming back resumes where it was.
  if (appPaused_) {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->PausedFrame();
    return false;
  }

  // 1. Clocks: real time, then game time scaled by the global time scale.
  unscaledDt = std::max(0.0, unscaledDt);
  time_.unscaledFrameDelta = static_cast<float>(unscaledDt);
  const double scaledDt = unscaledDt * std::max(0.0f, time_.timeScale);
  time_.frameDelta = static_cast<float>(scaledDt);
  time_.realTime += unscaledDt;
  time_.scaledTime += scaledDt;
  time_.fixedAccumulator += scaledDt;

  // 2. Services: poll devices, route pointer events and then keys to the UI
  //    (clicks and key presses of on-screen buttons run here).
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->BeginFrame(unscaledDt);

  // 3. Set-up of behaviours that went live since the last frame.
  RunPendingStarts();

  // 4. Fixed physics steps: FixedUpdate handlers, the physics step with its
  //    trigger and collision handlers, then routines waiting for a step.
  RunFixedSteps();
  RunPendingStarts();

  // 5. Per-frame handlers.
  for (std::size_t i = 0; i < updaters_.size(); ++i)
    if (Behaviour* b = updaters_[i]; b->started_ && b->isActiveAndEnabled()) b->Update();

  // 6. Routines: timed waits, next-frame waits and conditions.
  ResumeRoutines(false, false);

  // 7. Late handlers (cameras follow what moved this frame).
  for (std::size_t i = 0; i < lateUpdaters_.size(); ++i)
    if (Behaviour* b = lateUpdaters_[i]; b->started_ && b->isActiveAndEnabled()) b->LateUpdate();

  // 8. Render, with how far the clock is between two physics steps.
  const float alpha = static_cast<float>(std::clamp(time_.fixedAccumulator / time_.fixedDeltaTime, 0.0, 1.0));
  for (auto& s : services_) s->Render(alpha);

  // 9. Routines waiting for the end of the frame.
  ResumeRoutines(true, false);

  // 10. Objects and components destroyed this frame go now.
  FlushDestroyed();
  CompactRoutines();

  // 11. A scene load that is ready replaces the running scene.
  scenes_->SwitchIfReady();

  ++time_.frames;
  // 12. Services finish the frame (the store hands its writes to its writer).
  for (auto& s : services_) s->EndFrame();
  return true;
}

void Engine::SetAppPaused(bool paused) {
  if (paused == appPaused_) return;
  appPaused_ = paused;
  for (auto& s : services_) s->AppPaused(paused);
  for (std::size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

}  // namespace stuntline
