#include "menu/ObjectColor.h"

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace stuntline {

Ref<ObjectColor> ObjectColor::insatnce;

namespace {

// The paint is one material shared by every bike, so it goes by its own name; the
// name an instanced copy would carry is taken too.
bool IsPaint(const Material& material) {
  return material.name == "BikeColor" || material.name == "BikeColor (Instance)";
}

}  // namespace

void ObjectColor::Start() { insatnce = Ref<ObjectColor>(this); }

void ObjectColor::OnSetColor(Color color) {
  const MeshRenderer* renderer = object().GetComponent<MeshRenderer>();
  if (renderer && renderer->material && IsPaint(*renderer->material.get())) renderer->material->color = color;
}

Color ObjectColor::OnGetColor() const {
  const MeshRenderer* renderer = object().GetComponent<MeshRenderer>();
  return renderer && renderer->material ? renderer->material->color : Color{1, 1, 1, 1};
}

}  // namespace stuntline
