#pragma once
// The bike's three texture slots in the shop (body, wheels, rims) and the
// purchase of any shop item, the rider's included. The materials are the
// shared ones the bike wears in every scene, so a choice shows everywhere.
#include <string>
#include <vector>

#include "menu/ShopSlot.h"
#include "platform/core/Behaviour.h"

namespace stuntline {

class BikeDecoration : public Behaviour {
 public:
  static Ref<BikeDecoration> Instance;  // the home scene's, set at set-up

  ShopSlot::Textures BikeTextures;
  ShopSlot::Textures BikeWheelTexture;
  ShopSlot::Textures BikeRimTexture;
  AssetRef<Material> TextureObject;  // the body
  AssetRef<Material> WheelObject;
  AssetRef<Material> RimObject;

  void Start() override;

  /// Put the three saved textures back on the materials.
  void ApplySaved();
  void ChangeBikeTexture(int no);
  void ChangeWheelTexture(int no);
  void ChangeRimtexture(int no);
  /// Buy the item whose buy button was clicked, for pri coins. Nothing changes when
  /// the item's name is not its number, its list is unknown or the number has no
  /// texture; an owned item is chosen again for nothing.
  void BuyButton(int pri);
  void HideButton();
};

}  // namespace stuntline
