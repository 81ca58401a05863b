#pragma once
// What capsule and cylinder colliders share: a round shape of a radius and a
// length along one of the object's axes.
#include "platform/physics/Collider.h"

namespace stuntline {

class AxialCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Full length along the axis (a capsule's includes both caps).
  float height() const { return height_; }
  void SetHeight(float height);

 protected:
  AxialCollider(float height, int axis) : height_(height), axis_(axis) {}

  /// Axis of the shape: 0 = x, 1 = y, 2 = z.
  int axisIndex() const { return axis_; }
  void SetAxisIndex(int axis);

  /// Radius and half the full length of the shape as built for a world scale.
  struct Extent {
    float radius = 0.0f;
    float halfLength = 0.0f;
  };
  Extent ScaledExtent(Vec3 scale) const;
  /// True when the ends are half spheres inside the length (a capsule), false when flat (a cylinder).
  virtual bool roundEnds() const = 0;

  Vec3 WorldExtents(const glm::mat3& rotation, Vec3 scale) const override;
  Quat ShapeRotation() const override;

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  float radius_ = 0.5f;
  float height_;
  int axis_;
};

}  // namespace stuntline
