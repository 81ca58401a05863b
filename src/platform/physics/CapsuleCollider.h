#pragma once
// A capsule collider: a cylinder with half spheres on its ends, along one of the object's axes.
#include "platform/physics/Collider.h"

namespace stuntline {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Total length including both caps.
  float height() const { return height_; }
  void SetHeight(float height);
  /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
  int direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  Vec3 LocalHalfExtents() const override;
  Quat ShapeRotation() const override;
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace stuntline
