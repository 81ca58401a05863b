#pragma once
// The base of every collider: a shape on an object. A collider belongs to the
// nearest rigid body on its object or above it; without one it is static.
// Triggers report overlaps and do not push anything.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

namespace stuntline {

class PhysicsWorld;
class RigidBody;
class Registry;
void RegisterPhysicsClasses(Registry& registry);
namespace physics_detail {
class WorldCore;
struct ColliderState;
struct ShapeBuild;
}

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  /// Shape offset in the object's own coordinates.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  /// A trigger reports overlaps and takes no part in contacts.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Friction coefficient of the surface; two surfaces use the mean of theirs.
  float friction() const { return friction_; }
  void SetFriction(float friction) { friction_ = friction; }
  /// Bounciness 0..1; two surfaces use the mean of theirs.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness) { bounciness_ = bounciness; }

  /// World-space box around the shape as it stands now.
  Bounds bounds() const;
  /// The rigid body this collider belongs to, or null when static (or not in a world).
  RigidBody* attachedRigidBody() const;
  /// Order of creation; fixes the order contacts are reported in.
  std::uint64_t serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Half size of the world box around the shape for the object's world rotation and scale; unless
  /// told otherwise, the box around the turned, scaled local box (exact for boxes).
  virtual Vec3 WorldExtents(const glm::mat3& rotation, Vec3 scale) const;
  /// Half size of the shape's box in the object's axes, unscaled (read by the default above).
  virtual Vec3 LocalHalfExtents() const { return Vec3(0.0f); }
  /// Middle of the shape's box in the object's axes, unscaled (off zero only for meshes).
  virtual Vec3 LocalMiddle() const { return Vec3(0.0f); }
  /// Turn of the shape's frame relative to the object (capsule and cylinder axes).
  virtual Quat ShapeRotation() const { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
  /// Build the physics shape for the given world scale.
  virtual void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const = 0;
  /// Tell the world the shape changed (called by setters of derived classes).
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class physics_detail::WorldCore;
  friend void RegisterPhysicsClasses(Registry& registry);

  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  std::uint64_t serial_;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderState* state_ = nullptr;
};

}  // namespace stuntline
