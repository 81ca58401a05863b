// The shop in the real home scene: a look bought with the player's taps is on
// the bike at once, and still owned and worn after the game starts again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;

// A field of the dumped object at path's first component of this type, or null.
const json* Field(const GameResult& r, const std::string& path, const std::string& type, const std::string& field) {
  const json* o = r.Object(path);
  if (!o) return nullptr;
  for (const json& c : (*o)["components"])
    if (c["type"] == type && c.contains(field)) return &c[field];
  return nullptr;
}

TEST(ShopFlow, ALookBoughtInTheShopIsWornAndStaysOwnedAfterARestart) {
  GameRun game;
  const auto run = [&](const std::string& timeline, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--scene", "Home", "--frame-dt", "0.05", "--frames", "60", "--prefs",
                                     game.PrefsFile().string(), "--report", game.ReportFile().string(), "--dump",
                                     game.DumpFile().string(), "--input", game.Write("input.txt", timeline).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    GameResult r = game.Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
  };
  const std::string list = "HomeCanvas/BikeShowroom/texturePanel";
  const std::string openShop = "0.2 click HomeCanvas/HomePanel/Shop\n";
  // Race Stripe, the second look, for exactly its 600 coins.
  GameResult bought = run(openShop + "0.6 click " + list + "/2\n1.0 click " + list + "/2/Buy\n",
                          {"--set", "Coin=600"});
  const json* worn = Field(bought, "Shop", "BikeDecoration", "bodyWorn");
  ASSERT_TRUE(worn) << bought.output;
  EXPECT_EQ(*worn, "shop/Body1.png");
  EXPECT_EQ(bought.report["prefs"]["texturePanel2"]["value"], 1);
  EXPECT_EQ(bought.report["prefs"]["BikeTexture"]["value"], 1);
  EXPECT_EQ(bought.report["statics"]["GlobalVariable"]["Coin"], 0);
  const json* label = Field(bought, list + "/2/Label", "Text", "text");
  ASSERT_TRUE(label);
  EXPECT_EQ(*label, "Use");
  EXPECT_EQ(bought.report["statics"]["BikeColorPicker"]["GetColorName"], json::array({1, 1, 1, 1}));

  GameResult again = run(openShop, {});
  worn = Field(again, "Shop", "BikeDecoration", "bodyWorn");
  ASSERT_TRUE(worn) << again.output;
  EXPECT_EQ(*worn, "shop/Body1.png");
  label = Field(again, list + "/2/Label", "Text", "text");
  ASSERT_TRUE(label);
  EXPECT_EQ(*label, "Use");
  label = Field(again, list + "/3/Label", "Text", "text");
  ASSERT_TRUE(label);
  EXPECT_EQ(*label, "900");
}

TEST(ShopFlow, HoldingTheGripDragsThePickerOffThePointerAndLettingGoLeavesItThere) {
  GameRun game;
  const std::string picker = "HomeCanvas/BikeShowroom/PaintPanel/Picker";
  const auto run = [&](const std::string& timeline) {
    GameResult r = game.Run({"--scene", "Home", "--frames", "90", "--dump", game.DumpFile().string(), "--input",
                             game.Write("input.txt", timeline).string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
  };
  const std::string open = "0.2 click HomeCanvas/HomePanel/Shop\n0.4 click HomeCanvas/BikeShowroom/TabPaint\n";
  const GameResult still = run(open);
  const GameResult dragged = run(open + "0.8 press " + picker + "/Grip\n1.0 release " + picker + "/Grip\n");
  const json* from = Field(still, picker, "RectTransform", "anchoredPosition");
  const json* to = Field(dragged, picker, "RectTransform", "anchoredPosition");
  ASSERT_TRUE(from && to) << dragged.output;
  // The press lands on the grip's centre, 222 left of and 110 above the picker's; the picker's
  // centre then sits 66 right of and 66 above the pointer, in canvas units at 1280x720.
  EXPECT_FLOAT_EQ((*to)[0].get<float>() - (*from)[0].get<float>(), -222 + 66);
  EXPECT_FLOAT_EQ((*to)[1].get<float>() - (*from)[1].get<float>(), 110 + 66);
  const json* moving = Field(dragged, "Shop", "BikeColorPicker", "MoveBool");
  ASSERT_TRUE(moving);
  EXPECT_EQ(*moving, false);
}

}  // namespace
