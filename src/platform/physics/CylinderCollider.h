#pragma once
// A cylinder collider along one of the object's axes: the shape of a wheel.
#include "platform/physics/AxialCollider.h"

namespace stuntline {

class CylinderCollider : public AxialCollider {
 public:
  CylinderCollider() : AxialCollider(0.2f, 2) {}
  /// Axis of the cylinder: 0 = x, 1 = y, 2 = z (a bike wheel turns about z).
  int axis() const { return axisIndex(); }
  void SetAxis(int axis) { SetAxisIndex(axis); }

 protected:
  bool roundEnds() const override { return false; }
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
};

}  // namespace stuntline
