/*
 * Dresses the rider from the saved choices and passes new ones on to ShopSlot. Start publishes
 * Instance, through which a purchase in BikeDecoration finds the rider's texture lists. Each
 * setter hands over a material, a texture list and a store key that must belong to the same slot,
 * or a choice for one would act on another.
 */
#include "menu/ManDecoration.h"

#include "state/PrefKeys.h"

namespace stuntline {

Ref<ManDecoration> ManDecoration::Instance;

void ManDecoration::Start() {
  Instance = Ref<ManDecoration>(this);
  ApplySaved();
}

void ManDecoration::ApplySaved() {
  ShopSlot::ApplySaved(engine(), Tshrt, ManTshart, PrefKeys::kManTshrt);
  ShopSlot::ApplySaved(engine(), Boot, ManBoot, PrefKeys::kManBootTexture);
  ShopSlot::ApplySaved(engine(), Pant, ManPant, PrefKeys::kManPantTexture);
  ShopSlot::ApplySaved(engine(), Glose, ManGlose, PrefKeys::kManGloseTexture);
}

void ManDecoration::setTshrt(int no) { ShopSlot::Select(engine(), Tshrt, ManTshart, PrefKeys::kManTshrt, no); }
void ManDecoration::setBoot(int no) { ShopSlot::Select(engine(), Boot, ManBoot, PrefKeys::kManBootTexture, no); }
void ManDecoration::setPant(int no) { ShopSlot::Select(engine(), Pant, ManPant, PrefKeys::kManPantTexture, no); }
void ManDecoration::setGlose(int no) { ShopSlot::Select(engine(), Glose, ManGlose, PrefKeys::kManGloseTexture, no); }
void ManDecoration::HideButton() { ShopSlot::HideBuyButtons(engine()); }

}  // namespace stuntline
