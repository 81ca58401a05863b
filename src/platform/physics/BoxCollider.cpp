#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void BoxCollider::SetSize(Vec3 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
  // The margin lies inside the box; thin boxes need a thinner one.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  out.volume = 8.0f * half.x * half.y * half.z;
  out.shape = std::move(box);
}

}  // namespace stuntline
