#pragma once
// Draws its object's mesh (from a MeshFilter or ProceduralMesh on the same
// object) with a shared material named in the scene: "material": "BikePaint".
// Switching the component off hides the object.
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace stuntline {

class MeshFilter;

class MeshRenderer : public Component {
 public:
  /// The material, by name; a missing one draws plain white.
  AssetRef<Material> material;
  bool castShadows = true;
  bool receiveShadows = true;

  /// The MeshFilter on the same object, or null; once found it is kept until it is destroyed.
  const MeshFilter* filter() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable Ref<const MeshFilter> filter_;
};

}  // namespace stuntline
