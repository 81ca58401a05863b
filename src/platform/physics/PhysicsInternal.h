#pragma once
// Inside the physics module only: the Bullet side of bodies, colliders and
// joints, and conversions between the engine's maths and Bullet's.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace stuntline {
class Collider;
class Joint;
class RigidBody;
}  // namespace stuntline

namespace stuntline::physics_detail {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// A position and rotation; compared exactly to notice moves made by code.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const Pose& o) const {
    return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
           rotation.z == o.rotation.z && rotation.w == o.rotation.w;
  }
  bool operator!=(const Pose& o) const { return !(*this == o); }
};
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

struct PoseScale {
  Pose pose;
  Vec3 scale{1.0f};
};
/// World pose and scale of an object, walking up its parents.
PoseScale WorldPoseScale(const Object& object);
inline Pose WorldPose(const Object& object) { return WorldPoseScale(object).pose; }

/// A built shape with whatever it needs to stay alive.
struct ShapeBuild {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  float volume = 0.0f;
  /// Input: a triangle mesh may be used (static and trigger colliders); otherwise its hull.
  bool allowTriangles = true;
};

/// A short list kept in place: a collider's line of parents is mostly one or two objects long,
/// and a large scene has a line for each of its colliders.
template <class T, std::size_t N>
class InlineList {
 public:
  class Iterator {
   public:
    Iterator(const InlineList* list, std::size_t at) : list_(list), at_(at) {}
    T operator*() const { return (*list_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    const InlineList* list_;
    std::size_t at_;
  };

  void clear() {
    size_ = 0;
    more_.clear();
  }
  void push_back(T value) {
    if (size_ < N)
      first_[size_] = value;
    else
      more_.push_back(value);
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T operator[](std::size_t i) const { return i < N ? first_[i] : more_[i - N]; }
  T front() const { return (*this)[0]; }
  T back() const { return (*this)[size_ - 1]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

 private:
  T first_[N] = {};
  std::size_t size_ = 0;
  std::vector<T> more_;
};

struct BodyState;
struct ColliderState;
class WorldCore;

/// A body's shape: Bullet's compound, whose box can also be widened from outside (a child added
/// and taken away again leaves its box behind, as Bullet's own removal does).
class CompoundShape : public btCompoundShape {
 public:
  using btCompoundShape::btCompoundShape;
  /// From this many children, AddChildren keeps the children's tree shallow.
  static constexpr int kShallowTree = 256;
  /// Add children in their order, as addChildShape would one by one; from kShallowTree of them,
  /// their boxes go into the children's tree in an order that keeps it shallow.
  void AddChildren(int count, const btTransform* frames, btCollisionShape* const* shapes);
  void Widen(const btVector3& lo, const btVector3& hi) {
    for (int i = 0; i < 3; ++i) {
      if (m_localAabbMin[i] > lo[i]) m_localAabbMin[i] = lo[i];
      if (m_localAabbMax[i] < hi[i]) m_localAabbMax[i] = hi[i];
    }
  }
};

/// What a Bullet collision object stands for (its user pointer).
struct Handle {
  WorldCore* world = nullptr;
  BodyState* body = nullptr;          // a rigid body's compound
  ColliderState* collider = nullptr;  // a collider with its own object (static solid or trigger)
};

struct ColliderState {
  Collider* collider = nullptr;
  WorldCore* world = nullptr;
  ShapeBuild build;
  /// Centre and axis turn of the shape relative to its object, scaled.
  btTransform localFrame = btTransform::getIdentity();
  std::uint64_t serial = 0;  // the collider's
  std::uint32_t slot = 0;    // place in the world's list
  /// Objects from the collider's object up to its body's object (or to the root).
  InlineList<const Object*, 2> chain;
  BodyState* owner = nullptr;
  std::optional<btCollisionObject> object;  // static solids and triggers
  Handle handle;
  int childIndex = -1;                         // place in the owner's compound
  btTransform frameInBody = btTransform::getIdentity();  // child: shape frame in the body object's frame
  Pose lastPose;  // own object: world pose applied; child: pose relative to the body object
  /// Own object: the objects from the collider's up to the root, whose moves it is told of.
  InlineList<Object*, 2> watched;
  // The other colliders on the same object, while watched.
  ColliderState* nextOnObject = nullptr;
  ColliderState* previousOnObject = nullptr;
  int layer = 0;
  bool trigger = false;
  bool moved = false;  // own object: told of a move since the last step
  bool dynamicOwner() const;
};

struct JointState {
  Joint* joint = nullptr;
  std::uint64_t order = 0;  // creation order: constraints are built and removed in it
  std::unique_ptr<btTypedConstraint> constraint;
  BodyState* a = nullptr;
  BodyState* b = nullptr;  // null: held to the world
  btTransform frameObjectA = btTransform::getIdentity();
  btTransform frameObjectB = btTransform::getIdentity();  // in B's object frame, or the world's
};

struct BodyState {
  RigidBody* body = nullptr;
  // Inside the state rather than blocks of their own: a body's passes read them together.
  std::optional<CompoundShape> compound;
  std::optional<btRigidBody> rigid;
  Handle handle;
  std::vector<ColliderState*> children;  // solid colliders, in creation order
  std::vector<ColliderState*> attached;  // colliders with their own object that move with it (triggers)
  std::vector<JointState*> joints;
  std::size_t slot = 0;  // place in the world's list
  Vec3 com{0.0f};
  Vec3 naturalCom{0.0f};
  Vec3 inertia{1.0f};
  Pose written;   // object pose after the last write or sync
  Pose previous;  // object pose one step earlier (drawing interpolates)
  Pose current;
  Vec3 preStepVelocity{0.0f};
  bool kinematic = false;
  bool inWorld = false;
  bool renderPoseSet = false;
  int depth = 0;
};

inline bool ColliderState::dynamicOwner() const { return owner && !owner->kinematic; }

/// What a joint type needs to make its constraint.
struct JointBuild {
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;  // the fixed body when held to the world
  btTransform frameA;        // in A's centre-of-mass frame
  btTransform frameB;
  float fixedDeltaTime = 0.02f;
  std::unique_ptr<btTypedConstraint> constraint;
};

/// Bullet's world, with a body's removal found at once instead of searched for; what is left and
/// its order are Bullet's own (the last body takes the removed one's place).
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  // A body's place in the moving bodies' list is kept in its third user index.
  void NoteAdded(btRigidBody* body);
};

/// Basis whose column `slot` is the axis (normalised), the next column as close to hint as possible.
btMatrix3x3 AxisBasis(Vec3 axis, Vec3 hint, int slot);

}  // namespace stuntline::physics_detail
