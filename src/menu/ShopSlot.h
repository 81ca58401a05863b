#pragma once
// What the shop's seven texture slots have in common: a shared material, the
// textures it can wear and the preference key of the chosen one; and the items
// of the shop lists. An item's child 0 is its label ("Use" once owned), the
// label's child 0 its icon, its child 2 its buy button.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace stuntline {

class Engine;
class Object;

class ShopSlot {
 public:
  static constexpr const char* kUse = "Use";
  static constexpr int kLabelChild = 0;
  static constexpr int kBuyChild = 2;

  using Textures = std::vector<AssetRef<Texture>>;

  /// The saved texture number under key; one outside the list is read as 0
  /// (logged) and the key is left as it is.
  static int SavedIndex(const Engine& engine, const std::string& key, const Textures& textures);
  /// Put the saved texture on the material.
  static void ApplySaved(const Engine& engine, const AssetRef<Material>& material, const Textures& textures,
                         const std::string& key);
  /// Select item no of a slot: preview it, hide every buy button, then save it when
  /// the clicked item is owned or show the clicked item's buy button.
  static void Select(Engine& engine, const AssetRef<Material>& material, const Textures& textures,
                     const std::string& key, int no);
  /// Hide the buy button of every list item in the scene.
  static void HideBuyButtons(const Engine& engine);
  /// True when the item's label reads "Use".
  static bool Owned(const Object* item);
  /// Mark an item owned: "Use" on its label, its icon and buy button hidden.
  static void MarkOwned(Object& item);
  /// Write the balance in the home coin label.
  static void ShowBalance();
};

}  // namespace stuntline
