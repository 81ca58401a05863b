/*
 * Holds the shared logic of the shop's texture slots as static functions without state of their
 * own. What is worn lives in the material, what is chosen lives in the preferences, and what is
 * owned is read from the item's label. Select therefore previews a texture at once but saves it
 * only for an owned item, and ApplySaved returns the material to the saved choice.
 */
#include "menu/ShopSlot.h"

#include "menu/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/GlobalVariable.h"

namespace stuntline {

namespace {

Text* Label(const Object* item) {
  const Object* label = item ? item->GetChild(ShopSlot::kLabelChild) : nullptr;
  return label ? label->GetComponent<Text>() : nullptr;
}

}  // namespace

int ShopSlot::SavedIndex(const Engine& engine, const std::string& key, const Textures& textures) {
  const Preferences* prefs = engine.Service<Preferences>();
  const int saved = prefs ? prefs->GetInt(key, 0) : 0;
  // With 5 textures, 4 is accepted, while 5 and -1 fall through to 0 with a warning.
  if (saved >= 0 && static_cast<std::size_t>(saved) < textures.size()) return saved;
  // The key stays: a later version with a longer list can still read the player's choice.
  if (saved != 0) LogWarning("shop", "\"{}\" is {}, outside its {} textures; wearing the first", key, saved, textures.size());
  return 0;
}

void ShopSlot::ApplySaved(const Engine& engine, const AssetRef<Material>& material, const Textures& textures,
                          const std::string& key) {
  // SavedIndex gives 0 for an empty list too, so the list must be checked before it is indexed.
  if (!material || textures.empty()) return;
  material->mainTexture = textures[static_cast<std::size_t>(SavedIndex(engine, key, textures))];
}

void ShopSlot::Select(Engine& engine, const AssetRef<Material>& material, const Textures& textures,
                      const std::string& key, int no) {
  if (no < 0 || static_cast<std::size_t>(no) >= textures.size()) {
    LogWarning("shop", "item {} of \"{}\" is outside its {} textures", no, key, textures.size());
    return;
  }
  if (material) material->mainTexture = textures[static_cast<std::size_t>(no)];
  // Hiding them all first leaves at most one buy button showing, that of the item clicked last.
  HideBuyButtons(engine);
  const UiSystem* ui = engine.Service<UiSystem>();
  Object* item = ui ? ui->selectedObject() : nullptr;
  if (!item) return;
  if (Owned(item)) {
    if (Preferences* prefs = engine.Service<Preferences>()) prefs->SetInt(key, no);
    return;
  }
  if (Object* buy = item->GetChild(kBuyChild)) buy->SetActive(true);
}

void ShopSlot::HideBuyButtons(const Engine& engine) {
  for (ListBox* entry : engine.FindObjectsOfType<ListBox>(true))
    if (Object* buy = entry->object().GetChild(kBuyChild)) buy->SetActive(false);
}

bool ShopSlot::Owned(const Object* item) {
  const Text* label = Label(item);
  // The text itself is the ownership flag, so changing or translating kUse in a scene changes what
  // counts as owned.
  return label && label->GetText() == kUse;
}

void ShopSlot::MarkOwned(Object& item) {
  if (Text* label = Label(&item)) {
    label->SetText(kUse);
    if (Object* icon = label->object().GetChild(0)) icon->SetActive(false);
  }
  if (Object* buy = item.GetChild(kBuyChild)) buy->SetActive(false);
}

void ShopSlot::ShowBalance() {
  if (UIManager* menu = UIManager::Instance.Get())
    if (Text* coin = menu->Coin.Get()) coin->SetText(std::to_string(GlobalVariable::Coin));
}

}  // namespace stuntline
