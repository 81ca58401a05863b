/*
 * Keeps an object's place in the scene tree and derives world poses and path look-ups from it.
 * Only local position, rotation and scale are stored; world values are worked out through the
 * parent chain at each read, so moving a parent needs no update of its children. Setters change
 * the field first and notify afterwards: the transform watcher for poses, the engine for labels,
 * activation and components. Children are plain pointers, while components are owned by their
 * object.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace stuntline {

Object::~Object() = default;

bool Object::persistent() const {
  // The flag counts only on the topmost object; one set further down the tree has no effect here.
  const Object* top = this;
  while (top->parent_) top = top->parent_;
  return top->dontDestroyOnLoad_;
}

void Object::SetName(std::string name) {
  if (name == name_) return;
  // The engine is told after the swap, so it finds the new name on the object and gets the old one
  // by pointer; null stands for the label that did not change.
  std::string old = std::exchange(name_, std::move(name));
  engine_->Relabelled(*this, &old, nullptr);
}

void Object::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  engine_->Relabelled(*this, nullptr, &old);
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Only the own flag changes here; activeInHierarchy_ is left to the engine.
  engine_->ActiveChanged(*this);
}

Vec3 Object::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Object::rotation() const {
  // Normalising at each level keeps rounding errors from building up along a deep chain.
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Object::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Object::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  TransformChanged();
}

void Object::SetRotation(Quat world) {
  world = glm::normalize(world);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
  TransformChanged();
}

Mat4 Object::localToWorld() const {
  const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 Object::renderLocalToWorld() const {
  // An object with its own render pose ignores the parent's matrix, so the climb stops there and
  // an unused identity is passed.
  return renderLocalToWorld(parent_ && !hasRenderPose_ ? parent_->renderLocalToWorld() : Mat4(1.0f));
}

Mat4 Object::renderLocalToWorld(const Mat4& parentDrawn) const {
  // The render pose is already in world space but carries no scale, so the world scale is added
  // and the parent's matrix left out.
  if (hasRenderPose_) return TRS(renderPosition_, renderRotation_, lossyScale());
  const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parentDrawn * local : local;
}

Vec3 Object::TransformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

Object& Object::root() {
  Object* top = this;
  while (top->parent_) top = top->parent_;
  return *top;
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // IsChildOf counts the object itself, so an object cannot become its own parent either.
  assert(!parent || !parent->IsChildOf(*this));
  if (parent && parent->IsChildOf(*this)) return;  // a cycle would lose the tree
  // Read the world pose before unlinking, since these getters go through parent_.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Scale is divided out per axis: world scale 2 under a parent of 4 gives local 0.5. A zero
    // parent axis counts as 1 to avoid dividing by zero.
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    for (int i = 0; i < 3; ++i)
      if (parentScale[i] == 0.0f) parentScale[i] = 1.0f;
    localScale_ = worldScale / parentScale;
  }
  // Needed even after SetPosition and SetRotation have notified: the scale was set later, and
  // without keepWorldPose nothing has notified yet.
  TransformChanged();
  engine_->ActiveChanged(*this);
}

Object* Object::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

int Object::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the removal, so the index is the final place: in A, B, C, moving A to 2 leaves
  // B, C and gives B, C, A; an index of 9 ends there as well.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Object* Object::ChildByIndexPath(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    int index = -1;
    auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
    // The whole step must be a number: "2x", or an empty step as in "1//0", gives null.
    if (ec != std::errc() || end != step.data() + step.size()) return nullptr;
    at = at->GetChild(index);
    if (!at) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

Object* Object::Find(std::string_view namePath) const {
  const Object* at = this;
  while (!namePath.empty()) {
    const auto slash = namePath.find('/');
    const std::string_view step = namePath.substr(0, slash);
    const Object* next = nullptr;
    // Each level takes the first match not awaiting destruction and never goes back: when two
    // children share a name, only the first one's children are searched.
    for (const Object* c : at->children_)
      if (!c->destroyPending_ && c->name_ == step) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    namePath = slash == std::string_view::npos ? std::string_view() : namePath.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

bool Object::IsChildOf(const Object& other) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  raw->objectActive_ = activeInHierarchy_;
  // A component that arrives without its class is looked up by its dynamic type; if none is found,
  // the one-per-object check is skipped.
  if (!raw->class_) raw->class_ = engine_->registry().Find(typeid(*raw));
  // Components awaiting destruction do not count, so a replacement can be added before the old one
  // is gone. On a refusal the new component is destroyed with the parameter.
  if (const ClassInfo* kind = raw->class_ ? raw->class_->OnePerObjectKind() : nullptr)
    for (const auto& c : components_)
      if (!c->destroyPending_ && c->class_ && c->class_->IsA(*kind)) {
        LogError("core", "{}: an object holds one {} at most; another is not added", Path(), kind->name);
        return c.get();
      }
  // The move leaves raw valid, and the component is in the list before the engine hears of it.
  components_.push_back(std::move(component));
  engine_->ComponentAdded(*raw);
  return raw;
}

}  // namespace stuntline
