#pragma once
// A cylinder collider along one of the object's axes: the shape of a wheel.
#include "platform/physics/Collider.h"

namespace stuntline {

class CylinderCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Full length along the axis (a wheel's width).
  float height() const { return height_; }
  void SetHeight(float height);
  /// Axis of the cylinder: 0 = x, 1 = y, 2 = z (a bike wheel turns about z).
  int axis() const { return axis_; }
  void SetAxis(int axis);

 protected:
  Vec3 LocalHalfExtents() const override;
  Quat ShapeRotation() const override;
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  float radius_ = 0.5f;
  float height_ = 0.2f;
  int axis_ = 2;
};

}  // namespace stuntline
