#pragma once
// The mesh an object draws with its MeshRenderer.
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace stuntline {

class MeshFilter : public Component {
 public:
  AssetRef<Mesh> mesh;
};

}  // namespace stuntline
