#pragma once
// A scene object: name, tag, layer, active flag, a transform in a parent/child
// tree and a list of components. Objects are created, cloned and destroyed
// through the Engine, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace stuntline {

class Engine;
class Scene;
struct PendingContent;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  /// The engine that owns this object.
  Engine& engine() const { return *engine_; }
  /// The scene the object belongs to (null once it was made persistent).
  Scene* scene() const { return scene_; }
  /// True when the object (its root) survives scene loads.
  bool persistent() const;

  /// The object's name (look-ups by name and paths use it).
  const std::string& name() const { return name_; }
  /// Rename; Engine::Find sees the new name at once.
  void SetName(std::string name);
  /// The object's tag, "Untagged" unless set.
  const std::string& tag() const { return tag_; }
  /// Re-tag; the look-ups by tag see the new tag at once.
  void SetTag(std::string tag);
  /// Layer number, 0 to 31 (names in the project settings).
  int layer = 0;

  // Activation.
  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Set the own active flag; the engine runs creation, enable and disable handlers.
  void SetActive(bool active);
  /// True once Destroy was called on this object or a parent.
  bool destroyPending() const { return destroyPending_; }
  /// Creation order: an object made later has a higher number.
  std::uint64_t serial() const { return serial_; }
  /// True while the object holds contents of its scene file still to be built:
  /// they are read and built the first time it shows (see SceneFile).
  bool contentPending() const { return pendingContent_ != nullptr; }
  /// Keep contents to build the first time the object shows (scene loader).
  void HoldContent(std::shared_ptr<const PendingContent> content) { pendingContent_ = std::move(content); }

  // Transform.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    TransformChanged();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    TransformChanged();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    TransformChanged();
  }
  /// Local rotation as Euler degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = EulerDegrees(degrees);
    TransformChanged();
  }

  /// World position.
  Vec3 position() const;
  /// World rotation.
  Quat rotation() const;
  /// World rotation as Euler degrees, each in [0, 360).
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  /// Product of the scales up the parent chain (exact for unrotated, uniform scales).
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
  /// Move by a world offset.
  void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
  /// Object-to-world matrix.
  Mat4 localToWorld() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  /// Pose to draw this frame when it differs from the stepped pose (physics interpolation).
  void SetRenderPose(Vec3 worldPosition, Quat worldRotation) {
    hasRenderPose_ = true;
    renderPosition_ = worldPosition;
    renderRotation_ = worldRotation;
  }
  void ClearRenderPose() { hasRenderPose_ = false; }
  /// Object-to-world matrix as drawn: localToWorld with interpolated poses where set.
  Mat4 renderLocalToWorld() const;
  /// The same from the parent's drawn matrix, for walking a tree once (a root ignores it).
  Mat4 renderLocalToWorld(const Mat4& parentDrawn) const;
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  /// Told each time the object's local position, rotation or scale or its parent is set, so that
  /// a service can follow the few objects that move instead of re-reading all of them.
  class TransformWatcher {
   public:
    virtual void TransformChanged(Object& object) = 0;

   protected:
    ~TransformWatcher() = default;
  };
  /// One watcher an object (null: none).
  void SetTransformWatcher(TransformWatcher* watcher) { transformWatcher_ = watcher; }
  TransformWatcher* transformWatcher() const { return transformWatcher_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  /// The top of this object's tree.
  Object& root();
  /// Re-parent; keepWorldPose keeps the world position and rotation.
  void SetParent(Object* parent, bool keepWorldPose = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child by index, or null when out of range.
  Object* GetChild(int index) const;
  const std::vector<Object*>& children() const { return children_; }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  /// Follow a child-index path "p1/p2/.../pn"; null when a step does not exist.
  Object* ChildByIndexPath(std::string_view path) const;
  /// Follow a path of child names "a/b/c"; null when a step does not exist.
  Object* Find(std::string_view namePath) const;
  /// True when this object is other or lies below it.
  bool IsChildOf(const Object& other) const;
  /// Names from the scene root down to this object, "Root/Child/Leaf".
  std::string Path() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// Add a component built elsewhere (the scene loader, the registry). A second
  /// component of a one-per-object class is refused with one log line, and the
  /// one already on the object is returned.
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// First T on this object or below it (active objects only unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// First T on this object or above it.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Lifetime& LifetimeToken() { return life_; }
  const Lifetime& LifetimeToken() const { return life_; }

 private:
  friend class Engine;
  friend class LabelIndex;
  struct LabelLinks {
    Object* prev = nullptr;
    Object* next = nullptr;
  };
  explicit Object(Engine& engine) : engine_(&engine) {}
  void AttachComponent(Component& c);
  void TransformChanged() {
    if (transformWatcher_) transformWatcher_->TransformChanged(*this);
  }
  void SetActiveInHierarchy(bool active) {
    activeInHierarchy_ = active;
    for (auto& c : components_) c->objectActive_ = active;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  // What a look-up and a frame's pass read (with the public layer, the first
  // 64 bytes: an object's slot starts on a cache line) comes first.
  Engine* engine_;
  std::string name_;
  Lifetime life_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the engine once the object is live
  bool destroyPending_ = false;
  bool live_ = false;  // the engine has announced the object (it may run handlers)
  bool dontDestroyOnLoad_ = false;
  bool hasRenderPose_ = false;
  std::uint64_t serial_ = 0;  // creation order
  LabelLinks labelLinks_[2];  // the name's and the tag's list (LabelIndex)
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  TransformWatcher* transformWatcher_ = nullptr;
  Vec3 renderPosition_{0.0f};
  Quat renderRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::shared_ptr<const PendingContent> pendingContent_;
};

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  // A second component of a one-per-object class is refused: the one already there comes back.
  return dynamic_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyPending_)
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyPending_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (T* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Object* child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace stuntline
