/*
 * Joins the engine's render list while enabled, and works out which way its light travels.
 */
#include "platform/render/Light.h"

#include "platform/core/Object.h"
#include "platform/render/RenderList.h"

namespace stuntline {

Vec3 Light::Direction() const {
  const Mat4 world = object().renderLocalToWorld();
  const Vec3 forward{world[2]};
  // A zero scale leaves no forward to normalise, so straight down stands in.
  return glm::dot(forward, forward) > 0.0f ? glm::normalize(forward) : Vec3{0.0f, -1.0f, 0.0f};
}

void Light::OnEnable() {
  if (RenderList* list = RenderList::Of(engine())) list->Add(*this);
}

void Light::OnDisable() {
  if (RenderList* list = RenderList::Of(engine())) list->Remove(*this);
}

}  // namespace stuntline
