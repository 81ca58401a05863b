#include "platform/physics/AxialCollider.h"

#include <algorithm>
#include <cmath>

namespace stuntline {

void AxialCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void AxialCollider::SetHeight(float height) {
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void AxialCollider::SetAxisIndex(int axis) {
  axis = Clamp(axis, 0, 2);
  if (axis == axis_) return;
  axis_ = axis;
  ShapeChanged();
}

AxialCollider::Extent AxialCollider::ScaledExtent(Vec3 scale) const {
  const Vec3 s = glm::abs(scale);
  const int a = Clamp(axis_, 0, 2);
  Extent e;
  // A round shape cannot be squashed: the larger of the two scales across the axis wins.
  e.radius = std::max(std::abs(radius_) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]), 1e-4f);
  const float half = std::abs(height_) * s[a] * 0.5f;
  e.halfLength = roundEnds() ? std::max(half, e.radius) : std::max(half, 1e-4f);
  return e;
}

Vec3 AxialCollider::WorldExtents(const glm::mat3& rotation, Vec3 scale) const {
  const Extent e = ScaledExtent(scale);
  // A capsule is a segment swept by a ball; a cylinder a segment swept by a disc across it.
  const float segment = roundEnds() ? e.halfLength - e.radius : e.halfLength;
  const float disc = roundEnds() ? 0.0f : e.radius;
  const float ball = roundEnds() ? e.radius : 0.0f;
  const Vec3 along = rotation[Clamp(axis_, 0, 2)];
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    const float u = std::min(std::abs(along[i]), 1.0f);
    out[i] = segment * u + disc * std::sqrt(1.0f - u * u) + ball;
  }
  return out;
}

Quat AxialCollider::ShapeRotation() const {
  // The physics shapes run along y: turn y onto the chosen axis.
  if (axis_ == 0) return AngleAxisDegrees(-90.0f, Vec3(0.0f, 0.0f, 1.0f));
  if (axis_ == 2) return AngleAxisDegrees(90.0f, Vec3(1.0f, 0.0f, 0.0f));
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace stuntline
