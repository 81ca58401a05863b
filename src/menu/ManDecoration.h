#pragma once
// The rider's four texture slots in the shop: T-shirt, boots, pants, and the
// one sold under the helmet tab (gloves and helmet).
#include "menu/ShopSlot.h"
#include "platform/core/Behaviour.h"

namespace stuntline {

class ManDecoration : public Behaviour {
 public:
  static Ref<ManDecoration> Instance;  // the home scene's, set at set-up

  ShopSlot::Textures ManTshart;
  ShopSlot::Textures ManBoot;
  ShopSlot::Textures ManPant;
  ShopSlot::Textures ManGlose;
  AssetRef<Material> Tshrt;
  AssetRef<Material> Boot;
  AssetRef<Material> Pant;
  AssetRef<Material> Glose;

  void Start() override;

  /// Put the four saved textures back on the materials.
  void ApplySaved();
  void setTshrt(int no);
  void setBoot(int no);
  void setPant(int no);
  void setGlose(int no);
  void HideButton();
};

}  // namespace stuntline
