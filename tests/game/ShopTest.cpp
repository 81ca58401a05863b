// The shop as the player meets it: choosing, previewing and buying looks, the
// saved looks coming back, and the paint colour with its saved form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MenuTestKit.h"
#include "menu/BikeChange.h"
#include "menu/BikeColorPicker.h"
#include "menu/BikeDecoration.h"
#include "menu/ManDecoration.h"
#include "menu/ObjectColor.h"
#include "menu/UIManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiSystem.h"
#include "state/GlobalVariable.h"

namespace stuntline::test {
namespace {

// Plays the shop by building its menu, lists, materials and picker in code, tapping items, and
// reading back coins, preferences, labels and worn textures. MakeShop assembles the scene in
// MenuFixture's engine, and its child order matters because the tests reach panels and buttons by
// index. Select and Buy first set the UI system's selected object and then call the decoration,
// which works on the tapped item. Saved looks and paint must be in the preferences before
// MakeShop, whose closing frame puts them on the materials.
constexpr int kItems = 3;

AssetRef<Material> MakeMaterial(const std::string& name) {
  AssetRef<Material> m{name, std::make_shared<Material>()};
  m->name = name;
  return m;
}

class ShopTest : public MenuFixture {
 protected:
  ShopTest() { ui = &engine->AddService<UiSystem>(); }

  // A texture per item: "look0", "look1", ... (the path is what the tests read back).
  ShopSlot::Textures Looks() {
    // The cell count runs from 1 to 3, giving each look its own path and so its own texture.
    ShopSlot::Textures looks;
    for (int n = 0; n < kItems; ++n)
      looks.push_back(engine->LoadAsset<Texture>("generated:checker?size=4&cells=" + std::to_string(n + 1)));
    return looks;
  }
  // A list as the scene holds it: child 0 no item, then items "1".."3"; item 1 owned from the start.
  Object& MakeList(Object& parent, const std::string& name) {
    Object& list = engine->CreateObject(name, &parent);
    engine->CreateObject("Title", &list);
    // Counting from 1 keeps an item's name equal to its child index, since the title holds index
    // 0. Inside an item the order is label, swatch, buy button, with the icon under the label;
    // Label, BuyShown and Buy depend on it.
    for (int k = 1; k <= kItems; ++k) {
      Object& item = engine->CreateObject(std::to_string(k), &list);
      item.AddComponent<ListBox>();
      Object& price = engine->CreateObject("Label", &item);
      // Item 1 starts with the owned caption and no stored key. The others show a price, which a
      // purchase replaces with "Use".
      price.AddComponent<Text>()->SetText(k == 1 ? "Use" : "500");
      engine->CreateObject("Icon", &price);
      engine->CreateObject("Swatch", &item);
      engine->CreateObject("Buy", &item).SetActive(false);
    }
    list.AddComponent<BikeChange>();
    return list;
  }
  // The home scene's shop: the menu with its coin label, the slots, the lists, the paint picker.
  void MakeShop() {
    MakeMessagePanel();
    Object& root = engine->CreateObject("HomeCanvas");
    // BikeShowroom and RiderShowroom must stay at indexes 3 and 4: the picker and both lists are
    // attached through those numbers below.
    for (const char* child : {"HomePanel", "One", "Two", "BikeShowroom", "RiderShowroom"})
      engine->CreateObject(child, &root);
    menu = root.AddComponent<UIManager>();
    menu->Coin = Ref<Text>(engine->CreateObject("Coin", &root).AddComponent<Text>());
    Object& shop = engine->CreateObject("Shop");
    bike = shop.AddComponent<BikeDecoration>();
    // The three bike slots share one list of looks, so a look number means the same texture on
    // frame, wheel and rim.
    bike->BikeTextures = bike->BikeWheelTexture = bike->BikeRimTexture = Looks();
    bike->TextureObject = MakeMaterial("TextureObject");
    bike->WheelObject = MakeMaterial("WheelObject");
    bike->RimObject = MakeMaterial("RimObject");
    man = shop.AddComponent<ManDecoration>();
    man->ManTshart = man->ManBoot = man->ManPant = man->ManGlose = Looks();
    man->Tshrt = MakeMaterial("Tshrt");
    man->Boot = MakeMaterial("Boot");
    man->Pant = MakeMaterial("Pant");
    man->Glose = MakeMaterial("Glose");
    paint = MakeMaterial("BikeColor");
    Object& pickerObject = engine->CreateObject("Picker", root.GetChild(3));
    picker = pickerObject.AddComponent<ColorPicker>();
    auto* additions = shop.AddComponent<BikeColorPicker>();
    // The picker component and the fixture hold the same material, which lets the tests see a new
    // colour through paint.
    additions->BikeColorM = {paint};
    additions->Picker = Ref<ColorPicker>(picker);
    MakeList(*root.GetChild(3), "texturePanel");
    MakeList(*root.GetChild(4), "HelmatPanel");
    Frames(1);
  }
  Object& Item(const char* list, int k) { return *engine->Find(list)->GetChild(k); }
  std::string Label(const char* list, int k) { return Item(list, k).GetChild(0)->GetComponent<Text>()->GetText(); }
  bool BuyShown(const char* list, int k) { return Item(list, k).GetChild(2)->activeSelf(); }
  // The look number a material wears (-1 for none of the list's).
  int Worn(const AssetRef<Material>& m) {
    // Textures are compared by identity, and against the bike's list even for the rider's
    // materials. That works only while loading the same path twice gives the same texture, because
    // the rider's looks come from a second call to Looks.
    for (int n = 0; n < kItems; ++n)
      if (m->mainTexture.get() == bike->BikeTextures[static_cast<std::size_t>(n)].get()) return n;
    return -1;
  }
  void Tap(Object& o) { ui->SetSelectedObject(&o); }
  void Select(int no) {
    // Looks count from 0 and items from 1, so look 2 belongs to item "3".
    Tap(Item("texturePanel", no + 1));
    bike->ChangeBikeTexture(no);
  }
  void Buy(const char* list, int k, int price) {
    // The buy button itself is tapped, not the item, and the price comes from the caller instead
    // of the label.
    Tap(*Item(list, k).GetChild(2));
    bike->BuyButton(price);
  }

  UiSystem* ui = nullptr;
  UIManager* menu = nullptr;
  BikeDecoration* bike = nullptr;
  ManDecoration* man = nullptr;
  ColorPicker* picker = nullptr;
  AssetRef<Material> paint;
};

TEST_F(ShopTest, SelectPreviewsAndBuyingWithExactlyThePriceOwnsTheItemWhileOneCoinLessChangesNothing) {
  // 500 meets the price exactly and 499 misses it by one, which pins the comparison at its edge.
  for (const int coins : {500, 499}) {
    SCOPED_TRACE(coins);
    // Each pass starts over. Clearing preferences and messages drops the last purchase, and
    // loading Home removes the old shop, so that looking up "texturePanel" by name cannot meet the
    // previous pass's list.
    prefs->DeleteAll();
    MessagePanel::shownMessages.clear();
    engine->scenes().LoadSceneNow("Home");
    MakeShop();
    GlobalVariable::Coin = coins;

    Select(2);  // not owned: a preview and its buy button only
    EXPECT_EQ(Worn(bike->TextureObject), 2);
    EXPECT_TRUE(BuyShown("texturePanel", 3));
    Select(1);  // another item hides that button again
    EXPECT_FALSE(BuyShown("texturePanel", 3));
    EXPECT_TRUE(BuyShown("texturePanel", 2));
    Select(2);
    // Three previews have happened by now, and none may have written the slot's key.
    EXPECT_FALSE(prefs->HasKey("BikeTexture"));

    // Read before buying, because a refused purchase must leave this text as it was.
    const std::string coinLabel = menu->Coin->GetText();
    Buy("texturePanel", 3, 500);
    const bool bought = coins >= 500;
    EXPECT_EQ(GlobalVariable::Coin, bought ? 0 : coins);
    // Two keys record a purchase: the list's name plus the item number marks ownership, and the
    // slot's key holds the look in use. Item 3 therefore sets "texturePanel3" to 1 and
    // "BikeTexture" to 2.
    EXPECT_EQ(prefs->GetInt("texturePanel3"), bought ? 1 : 0);
    EXPECT_EQ(prefs->GetInt("BikeTexture", -1), bought ? 2 : -1);
    EXPECT_EQ(Label("texturePanel", 3), bought ? "Use" : "500");
    EXPECT_EQ(Item("texturePanel", 3).ChildByIndexPath("0/0")->activeSelf(), !bought);
    EXPECT_EQ(BuyShown("texturePanel", 3), !bought);
    EXPECT_EQ(menu->Coin->GetText(), bought ? "0" : coinLabel);
    ASSERT_EQ(MessagePanel::shownMessages.size(), bought ? 0u : 1u);
    if (!bought) {
      EXPECT_EQ(MessagePanel::shownMessages[0].message, "Not enough Coin for Buy this Product");
      EXPECT_EQ(MessagePanel::shownMessages[0].okayText, "Ok");
    }
    EXPECT_EQ(Worn(bike->TextureObject), 2);  // the preview stays either way

    // Owned items are chosen again for nothing.
    GlobalVariable::Coin = 7;
    Select(0);
    EXPECT_EQ(prefs->GetInt("BikeTexture", -1), 0);
    Select(2);
    // After the refused purchase item 3 is still not owned, so selecting it only previews and the
    // saved look stays at 0. The 7 coins would reveal a charge in either pass.
    EXPECT_EQ(prefs->GetInt("BikeTexture", -1), bought ? 2 : 0);
    EXPECT_EQ(GlobalVariable::Coin, 7);
  }
}

TEST_F(ShopTest, BuyButtonReadsTheItemBeforeWritingAndNeverChargesTwice) {
  MakeShop();
  struct Case {
    const char* what;
    const char* rename;  // the item's name, when the scene got it wrong
    const char* list;
    int item, price;
    int coinsAfter;
    const char* slotKey;
    int savedAs;  // -1: nothing saved
  };
  // The rows run in order and share one shop, one balance and one set of preferences. The first
  // four must leave 1000 coins, the rider's item costs 300 once, and its repeat still finds 700.
  // The name "2b" catches a reader that stops at the first letter and would sell item 2, while "9"
  // is a proper number with no look behind it.
  const Case cases[] = {
      {"not a number", "Item", "texturePanel", 2, 100, 1000, "BikeTexture", -1},
      {"a number and more", "2b", "texturePanel", 2, 100, 1000, "BikeTexture", -1},
      {"no texture under the number", "9", "texturePanel", 2, 100, 1000, "BikeTexture", -1},
      {"owned from the start", nullptr, "texturePanel", 1, 100, 1000, "BikeTexture", 0},
      {"the rider's list", nullptr, "HelmatPanel", 3, 300, 700, "ManGloseTexture", 2},
      {"a second tap", nullptr, "HelmatPanel", 3, 300, 700, "ManGloseTexture", 2},
  };
  GlobalVariable::Coin = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counting the keys catches a new entry under any name, where the check on slotKey alone would
    // miss a stray ownership key.
    const std::size_t keys = prefs->Snapshot().size();
    if (c.rename) Item(c.list, c.item).SetName(c.rename);
    Tap(*Item(c.list, c.item).GetChild(2));
    bike->BuyButton(c.price);
    EXPECT_EQ(GlobalVariable::Coin, c.coinsAfter);
    EXPECT_EQ(prefs->GetInt(c.slotKey, -1), c.savedAs);
    if (c.savedAs < 0) {
      EXPECT_EQ(prefs->Snapshot().size(), keys);
    }
    // Puts the item's own number back, so the next row starts from a correctly named list.
    if (c.rename) Item(c.list, c.item).SetName(std::to_string(c.item));
  }
  EXPECT_EQ(prefs->GetInt("HelmatPanel3"), 1);
  EXPECT_EQ(Label("HelmatPanel", 3), "Use");
}

TEST_F(ShopTest, SavedLooksComeBackAfterAPreviewAndAfterARestart) {
  prefs->SetInt("BikeTexture", 2);
  prefs->SetInt("BikewheelTexture", 1);
  prefs->SetInt("BikeRimTexture", 9);  // outside the list: the first look, and the key stays
  prefs->SetInt("ManPantTexture", 1);
  prefs->SetInt("texturePanel2", 1);
  MakeShop();
  // One digit each for frame, wheel, rim, shirt and trousers, in that order. A look outside the
  // list would show as "-1" and spoil the match.
  const auto worn = [&] {
    return std::to_string(Worn(bike->TextureObject)) + std::to_string(Worn(bike->WheelObject)) +
           std::to_string(Worn(bike->RimObject)) + std::to_string(Worn(man->Tshrt)) +
           std::to_string(Worn(man->Pant));
  };
  // Frame 2, wheel 1 and trousers 1 are as saved; the rim's 9 falls back to 0, and the shirt has
  // nothing saved and also wears 0.
  EXPECT_EQ(worn(), "21001");
  EXPECT_EQ(prefs->GetInt("BikeRimTexture"), 9);
  EXPECT_EQ(Label("texturePanel", 2), "Use");  // bought in an earlier run, found by child index
  EXPECT_EQ(Label("texturePanel", 3), "500");

  Select(0);  // owned: saved
  // Item 3 stays the tapped object for both calls below. It is not owned, so the rim and the shirt
  // are only previewed, whatever look number is passed.
  Tap(Item("texturePanel", 3));
  bike->ChangeRimtexture(1);  // a preview only
  man->setTshrt(2);
  EXPECT_EQ(worn(), "01121");
  menu->BikeSelection();
  EXPECT_EQ(menu->camPos, 1);
  menu->BackToHome();
  EXPECT_EQ(menu->camPos, 0);
  // Going home undoes the previews: rim and shirt return to 0, while the frame keeps the 0 that
  // was saved by choosing an owned item.
  EXPECT_EQ(worn(), "01001");
  EXPECT_FALSE(menu->object().GetChild(3)->activeSelf());
}

TEST_F(ShopTest, PaintCostsTwoHundredFiftyEachTimeAndAPreviewStaysWithoutTheCoins) {
  MakeShop();
  EXPECT_EQ(paint->color, (Color{1, 1, 1, 1}));  // nothing saved: white
  // Exactly enough, one coin short, and the same colour paid for twice: 500 - 2 * 250 leaves 0.
  const struct {
    int coins;
    int times;
    int coinsAfter;
    bool saved;
  } cases[] = {{250, 1, 0, true}, {249, 1, 249, false}, {500, 2, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // With the key gone, reading "none" later means that this pass saved nothing.
    prefs->DeleteKey("BikeColor");
    MessagePanel::shownMessages.clear();
    const Color chosen{1, 0, 0.5f, 1};
    picker->SetColor(chosen);
    EXPECT_EQ(paint->color, chosen);  // painted at once, before paying
    EXPECT_EQ(BikeColorPicker::GetColorName, chosen);
    GlobalVariable::Coin = c.coins;
    for (int i = 0; i < c.times; ++i) menu->SetBikeColor();
    EXPECT_EQ(GlobalVariable::Coin, c.coinsAfter);
    // Only red, green and blue are stored; the alpha of 1 is left out.
    EXPECT_EQ(prefs->GetString("BikeColor", "none"), c.saved ? "1 0 0.5" : "none");
    EXPECT_EQ(paint->color, chosen);
    ASSERT_EQ(MessagePanel::shownMessages.size(), c.saved ? 0u : 1u);
    if (!c.saved) {
      EXPECT_EQ(MessagePanel::shownMessages[0].message, "Not enough Coin for Set Color");
    }
    // Moves the colour away between passes, so the next check for immediate painting cannot
    // succeed on what this pass left behind.
    picker->SetColor(Color{0, 0, 0, 1});
  }
}

TEST_F(ShopTest, SavedPaintIsReadWithEitherDecimalMarkAndAnythingElsePaintsWhite) {
  const Color white{1, 1, 1, 1};
  // Blanks separate the numbers, so a comma can stand for the decimal point: "0,25 0.5 1" reads as
  // 0.25, 0.5, 1. Numbers outside 0 to 1 are clamped, turning "2 -1 0.5" into 1, 0, 0.5, and a
  // fourth number is ignored. Too few numbers, trailing letters, nan or a value too large for a
  // float give up the whole text and paint white, so "1e99 0 0" is not clamped to red.
  const struct {
    const char* saved;
    Color read;
  } cases[] = {
      {"1 0 0.5", {1, 0, 0.5f, 1}},     {"0,25 0.5 1", {0.25f, 0.5f, 1, 1}}, {"  0.2   0.4 0.6", {0.2f, 0.4f, 0.6f, 1}},
      {"2 -1 0.5", {1, 0, 0.5f, 1}},    {"0.1 0.2 0.3 0.4", {0.1f, 0.2f, 0.3f, 1}},
      {"1 1", white},                   {"", white},                        {"red green blue", white},
      {"nan 0 0", white},               {"0.5 0.5 0.5x", white},            {"1e99 0 0", white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    EXPECT_EQ(BikeColorPicker::ParseColorText(c.saved), c.read);
  }
  // Written in the fewest digits that read back to the very same numbers.
  for (const Color c : {Color{1, 0, 0.5f, 1}, Color{0.1f, 1.0f / 3, 0.7f, 1}, Color{1e-7f, 0.999999f, 0.30000001f, 1}}) {
    const std::string text = BikeColorPicker::ColorText(c);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    // One third has no short decimal form, so writing a small fixed number of digits would fail
    // this comparison.
    EXPECT_EQ(BikeColorPicker::ParseColorText(text), c) << text;
  }
  EXPECT_EQ(BikeColorPicker::ColorText(Color{1, 0, 0.5f, 1}), "1 0 0.5");

  // The saved paint is on the bike from the set-up.
  prefs->SetString("BikeColor", "0 0,5 1");
  MakeShop();
  EXPECT_EQ(paint->color, (Color{0, 0.5f, 1, 1}));
  // The picker takes the saved colour as well, so it agrees with the paint from the start.
  EXPECT_EQ(picker->GetColor(), (Color{0, 0.5f, 1, 1}));
}

TEST_F(ShopTest, ObjectColorPaintsOnlyTheBikePaint) {
  // A material counts as bike paint with or without the " (Instance)" suffix. BikeChrome shares
  // the first four letters, which catches a match that is too loose.
  const struct {
    const char* material;
    bool painted;
  } meshes[] = {{"BikeColor", true}, {"BikeColor (Instance)", true}, {"BikeChrome", false}};
  const Color red{1, 0, 0, 1};
  for (const auto& m : meshes) {
    SCOPED_TRACE(m.material);
    Object& mesh = engine->CreateObject("Tank");
    mesh.AddComponent<MeshRenderer>()->material = MakeMaterial(m.material);
    auto* colour = mesh.AddComponent<ObjectColor>();
    Frames(1);
    // Earlier meshes are not removed between passes, so this also shows that the handle moves on
    // to the newest component.
    EXPECT_EQ(ObjectColor::insatnce.Get(), colour);
    colour->OnSetColor(red);
    // For the chrome the colour read back must not be red, which shows that the call left it
    // alone.
    EXPECT_EQ(colour->OnGetColor() == red, m.painted);
  }
}

}  // namespace
}  // namespace stuntline::test
