#include "menu/BikeChange.h"

#include "menu/ShopSlot.h"
#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"

namespace stuntline {

void BikeChange::Start() {
  const Preferences* prefs = engine().Service<Preferences>();
  if (!prefs) return;
  const Object& list = object();
  for (int i = 0; i < list.childCount(); ++i) {
    // The price icon goes too, so an item bought in an earlier run looks as it did
    // right after the purchase.
    if (prefs->GetInt(PrefKeys::ShopItem(list.name(), i), 0) == 1) ShopSlot::MarkOwned(*list.GetChild(i));
  }
}

}  // namespace stuntline
