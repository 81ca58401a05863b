/*
 * Restores and changes the textures on the bike's materials and sells the items of the shop lists,
 * the rider's too. Texture changes go to ShopSlot with a slot's material, texture list and store
 * key passed together. A purchase starts from the clicked button instead: its parent is the item,
 * the item's parent is the list, and the list's name leads to the key and textures. Start must
 * have set the Instance of the bike or rider script that owns a list before anything in that list
 * can be bought.
 */
#include "menu/BikeDecoration.h"

#include <algorithm>
#include <charconv>

#include "menu/ManDecoration.h"
#include "menu/MessagePanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UiSystem.h"
#include "state/GameText.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<BikeDecoration> BikeDecoration::Instance;

namespace {

// The item names its own number: decimal digits and nothing else.
bool ReadItemNumber(const std::string& name, int& number) {
  // Parsing stops at the first character that is no digit, so the end test rejects "3a", while an
  // empty or overflowing name fails through ec. A name such as "-2" does parse, and the caller's
  // range check turns it away.
  const char* end = name.data() + name.size();
  const auto [at, ec] = std::from_chars(name.data(), end, number);
  return ec == std::errc{} && at == end;
}

// The slot a list sells, by the list panel's name; null for another name.
const ShopSlot::Textures* SlotOf(const std::string& list, const char*& key) {
  const BikeDecoration* bike = BikeDecoration::Instance.Get();
  const ManDecoration* man = ManDecoration::Instance.Get();
  const struct {
    const char* list;
    const char* key;
    const ShopSlot::Textures* textures;
  } slots[] = {
      {"texturePanel", PrefKeys::kBikeTexture, bike ? &bike->BikeTextures : nullptr},
      {"WheelPanel", PrefKeys::kBikewheelTexture, bike ? &bike->BikeWheelTexture : nullptr},
      {"RimPanel", PrefKeys::kBikeRimTexture, bike ? &bike->BikeRimTexture : nullptr},
      {"TorsoPanel", PrefKeys::kManTshrt, man ? &man->ManTshart : nullptr},
      {"BootsPanel", PrefKeys::kManBootTexture, man ? &man->ManBoot : nullptr},
      {"PantsPanel", PrefKeys::kManPantTexture, man ? &man->ManPant : nullptr},
      {"HelmatPanel", PrefKeys::kManGloseTexture, man ? &man->ManGlose : nullptr},
  };
  for (const auto& slot : slots) {
    if (list != slot.list) continue;
    // The key is set even when the owner's Instance is unset and the textures are null, so a
    // caller must judge by the returned pointer and not by the key.
    key = slot.key;
    return slot.textures;
  }
  return nullptr;
}

}  // namespace

void BikeDecoration::Start() {
  Instance = Ref<BikeDecoration>(this);
  ApplySaved();
}

void BikeDecoration::ApplySaved() {
  ShopSlot::ApplySaved(engine(), TextureObject, BikeTextures, PrefKeys::kBikeTexture);
  ShopSlot::ApplySaved(engine(), WheelObject, BikeWheelTexture, PrefKeys::kBikewheelTexture);
  ShopSlot::ApplySaved(engine(), RimObject, BikeRimTexture, PrefKeys::kBikeRimTexture);
}

void BikeDecoration::ChangeBikeTexture(int no) {
  ShopSlot::Select(engine(), TextureObject, BikeTextures, PrefKeys::kBikeTexture, no);
}
void BikeDecoration::ChangeWheelTexture(int no) {
  ShopSlot::Select(engine(), WheelObject, BikeWheelTexture, PrefKeys::kBikewheelTexture, no);
}
void BikeDecoration::ChangeRimtexture(int no) {
  ShopSlot::Select(engine(), RimObject, BikeRimTexture, PrefKeys::kBikeRimTexture, no);
}
void BikeDecoration::HideButton() { ShopSlot::HideBuyButtons(engine()); }

void BikeDecoration::BuyButton(int pri) {
  // Everything is read before anything is written: a bad item costs nothing.
  const UiSystem* ui = engine().Service<UiSystem>();
  // A null at one step carries through to list, so the single test below covers a missing UI,
  // selection, item or list.
  Object* buy = ui ? ui->selectedObject() : nullptr;
  Object* item = buy ? buy->parent() : nullptr;
  Object* list = item ? item->parent() : nullptr;
  if (!list) {
    LogWarning("shop", "a buy button outside a shop list was clicked");
    return;
  }
  int number = 0;
  if (!ReadItemNumber(item->name(), number)) {
    LogWarning("shop", "{}: the item's name is not its number; nothing bought", item->Path());
    return;
  }
  const char* key = nullptr;
  const ShopSlot::Textures* textures = SlotOf(list->name(), key);
  // Items count from 1 and textures from 0: item "3" takes texture 2, and item "0" gives -1 and is
  // refused.
  const int no = number - 1;
  if (!textures || no < 0 || static_cast<std::size_t>(no) >= textures->size()) {
    LogWarning("shop", "{}: no texture is sold under this item; nothing bought", item->Path());
    return;
  }
  Preferences* prefs = engine().Service<Preferences>();
  const std::string bought = PrefKeys::ShopItem(list->name(), number);
  // Owned already (a second tap, an item owned from the start): choose it, charge nothing.
  const bool owned = (prefs && prefs->GetInt(bought, 0) == 1) || ShopSlot::Owned(item);
  // A balance equal to the price is enough, and an owned item skips the test, so it can be chosen
  // again with no coins left.
  if (!owned && GlobalVariable::Coin < pri) {
    if (MessagePanel* panel = MessagePanel::Instance.Get())
      panel->Show(GameText::Get("shopNoCoinsItem"), GameText::Get("buttonOk"), [panel] { panel->Close(); });
    return;
  }
  // The bought flag is filed under the item's own number, the slot's choice as the texture index:
  // buying item "3" flags 3 and stores 2.
  if (prefs) {
    if (!owned) prefs->SetInt(bought, 1);
    prefs->SetInt(key, no);
  }
  if (!owned) {
    // A negative price counts as 0, so a purchase never adds coins; 120 coins less a price of 50
    // leave 70. CoinBalance labels notice the change in their next Update.
    GlobalVariable::Coin = std::max(0, GlobalVariable::Coin - std::max(0, pri));
    ShopSlot::ShowBalance();
  }
  ShopSlot::MarkOwned(*item);
}

}  // namespace stuntline
