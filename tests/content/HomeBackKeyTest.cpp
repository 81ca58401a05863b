// The back key over the home menu's overlay panels, as the real game runs it:
// each panel the home screen opens over itself is closed by the first press,
// with the rate-us panel left shut until the next one, and a panel opened
// after another shows alone.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

using stuntline::test::GameResult;
using stuntline::test::GameRun;

const std::string kHome = "HomeCanvas/HomePanel/";
const std::string kRateUs = "HomeCanvas/RateUsPanel";

// Whether the home canvas's panel of this name is shown, wherever the canvas holds it.
bool PanelShown(const GameResult& r, const std::string& name) {
  bool found = false;
  for (const auto& o : r.dump["objects"])
    if (o["name"] == name && o["path"].get<std::string>().rfind("HomeCanvas/", 0) == 0) {
      found = true;
      if (o["activeInHierarchy"].get<bool>()) return true;
    }
  EXPECT_TRUE(found) << "no panel " << name;
  return false;
}

GameResult RunHome(const GameRun& game, const std::string& timeline) {
  GameResult r = game.Run({"--scene", "Home", "--frame-dt", "0.05", "--seconds", "2", "--dump",
                           game.DumpFile().string(), "--input", game.Write("input.txt", timeline).string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(r.dump.is_object()) << r.output;
  return r;
}

TEST(HomeBackKey, EachOverlayPanelIsClosedByTheFirstPressAndTheRateUsPanelOpensOnlyAtTheNext) {
  const struct {
    const char* button;
    const char* panel;
  } overlays[] = {{"Settings", "SettingsPanel"}, {"Achievements", "AchievementsPanel"},
                  {"ServiceBar/MoreGames", "MoreGamesPanel"}};
  GameRun game;
  for (const auto& o : overlays) {
    SCOPED_TRACE(o.panel);
    const std::string open = "0.2 click " + kHome + o.button + "\n";
    GameResult r = RunHome(game, open);
    ASSERT_TRUE(PanelShown(r, o.panel)) << "the button did not open its panel";

    r = RunHome(game, open + "0.5 back\n");
    EXPECT_FALSE(PanelShown(r, o.panel));
    EXPECT_FALSE(r.Shown(kRateUs)) << "the first press opened the rate-us panel under the open panel";

    r = RunHome(game, open + "0.5 back\n0.8 back\n");
    EXPECT_TRUE(r.Shown(kRateUs));
  }
  // The more-games list put away by the back key stays away when the settings open.
  const GameResult r = RunHome(game, "0.2 click " + kHome + "ServiceBar/MoreGames\n0.5 back\n0.8 click " + kHome +
                                         "Settings\n");
  EXPECT_TRUE(PanelShown(r, "SettingsPanel"));
  EXPECT_FALSE(PanelShown(r, "MoreGamesPanel"));
}

}  // namespace
