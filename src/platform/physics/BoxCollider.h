#pragma once
// A box collider.
#include "platform/physics/Collider.h"

namespace stuntline {

class BoxCollider : public Collider {
 public:
  /// Full size along the object's axes.
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);

 protected:
  Vec3 LocalHalfExtents() const override { return size_ * 0.5f; }
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  Vec3 size_{1.0f};
};

}  // namespace stuntline
