#pragma once
// A sphere collider.
#include "platform/physics/Collider.h"

namespace stuntline {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  Vec3 LocalHalfExtents() const override { return Vec3(radius_); }
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  float radius_ = 0.5f;
};

}  // namespace stuntline
