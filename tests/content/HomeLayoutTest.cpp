// The home screen on the screens phones and desktops have, from a squarish 4:3
// tablet to a long 20:9 phone: every button and badge of the home panel stays
// whole on the screen and clear of every other one, so no tap lands on the
// wrong button and no caption hides another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using stuntline::test::GameResult;
using stuntline::test::GameRun;

struct Box {
  std::string path;
  float x, y, w, h;
};

// The shown buttons and badges of the home panel, by their place on the screen.
std::vector<Box> HomeBoxes(const GameResult& r) {
  std::vector<Box> boxes;
  for (const auto& o : r.dump["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("HomeCanvas/HomePanel/", 0) != 0 || !o["activeInHierarchy"].get<bool>()) continue;
    const bool badge = o["name"] == "StarBadge" || o["name"] == "CoinBadge";
    bool button = false;
    const nlohmann::json* rect = nullptr;
    for (const auto& c : o["components"]) {
      if (c["type"] == "Button") button = true;
      if (c["type"] == "RectTransform") rect = &c;
    }
    if ((button || badge) && rect) {
      const auto& s = (*rect)["screenRect"];
      boxes.push_back({path, s[0], s[1], s[2], s[3]});
    }
  }
  return boxes;
}

TEST(HomeLayout, ButtonsAndBadgesStayOnScreenAndClearOfEachOtherFromFourByThreeToTwentyByNine) {
  const struct {
    int w, h;
  } screens[] = {{1024, 768}, {1280, 720}, {854, 480}, {1560, 720}, {1600, 720}};
  GameRun game;
  for (const auto& screen : screens) {
    const std::string size = std::to_string(screen.w) + "x" + std::to_string(screen.h);
    SCOPED_TRACE(size);
    const GameResult r = game.Run({"--scene", "Home", "--frames", "3", "--window", size, "--set", "Tutorial=1",
                                   "--dump", game.DumpFile().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<Box> boxes = HomeBoxes(r);
    // Play, shop, settings, trophies, quit, the gift, the two badges and the service buttons.
    ASSERT_GE(boxes.size(), 10u) << "the home panel's buttons were not found";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= screen.w + 0.5f && a.y + a.h <= screen.h + 0.5f)
          << a.path << " leaves the screen";
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& b = boxes[j];
        // A button inside another (a caption's own button) is the same tap target.
        if (b.path.rfind(a.path + "/", 0) == 0 || a.path.rfind(b.path + "/", 0) == 0) continue;
        const float overlapW = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
        const float overlapH = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
        EXPECT_FALSE(overlapW > 1 && overlapH > 1) << a.path << " overlaps " << b.path;
      }
    }
  }
}

}  // namespace
