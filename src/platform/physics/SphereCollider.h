#pragma once
// A sphere collider.
#include "platform/physics/Collider.h"

namespace stuntline {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  Vec3 WorldExtents(const glm::mat3& rotation, Vec3 scale) const override;
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;

 private:
  /// Radius of the shape as built for a world scale: a sphere stays round, the largest scale wins.
  float ScaledRadius(Vec3 scale) const;
  friend void RegisterPhysicsClasses(Registry& registry);
  float radius_ = 0.5f;
};

}  // namespace stuntline
