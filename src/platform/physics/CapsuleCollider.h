#pragma once
// A capsule collider: a cylinder with half spheres on its ends, along one of the object's axes.
#include "platform/physics/AxialCollider.h"

namespace stuntline {

class CapsuleCollider : public AxialCollider {
 public:
  CapsuleCollider() : AxialCollider(2.0f, 1) {}
  /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
  int direction() const { return axisIndex(); }
  void SetDirection(int axis) { SetAxisIndex(axis); }

 protected:
  bool roundEnds() const override { return true; }
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;
};

}  // namespace stuntline
