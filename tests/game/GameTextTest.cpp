// The string table: the shipped English texts as the game shows them, the
// language chosen from the system's list with English standing in, and a
// missing or broken table as one log line with the keys showing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "state/GameText.h"

namespace stuntline {
namespace {

namespace fs = std::filesystem;
const fs::path kShipped = fs::path(STUNTLINE_ASSET_DIR) / "strings";

class GameTextTest : public ::testing::Test {
 protected:
  // GameText holds one table for the whole process, and the tests here load a missing folder and a
  // temporary one. Putting the shipped English back keeps later tests independent of the order
  // they run in.
  void TearDown() override { GameText::Load(kShipped, {"en"}); }
};

TEST_F(GameTextTest, TheShippedTableGivesTheGamesTextsWithTheirValuesFilledIn) {
  GameText::Load(kShipped, {"en"});
  ASSERT_EQ(GameText::language(), "en");
  // The texts are compared character for character, line breaks and trailing spaces included, so
  // an edit to a shipped string has to be made here too. Arguments are passed already formatted,
  // as with "01:05".
  const struct {
    const char* key;
    std::initializer_list<std::string> args;
    const char* text;
  } cases[] = {
      {"airTime", {"3"}, "Air Time : 3"},
      {"backFlip", {}, "Back Flip\n+1"},
      {"frontFlip", {}, "Front Flip\n+1"},
      {"courseTime", {"65"}, "Time: 65 Seconds"},
      {"courseStars", {"3"}, "Collect 3 Star"},
      {"courseNumber", {"12"}, "Level 12"},
      {"pickedStars", {"2", "3"}, "Pick 2/3 Star"},
      {"passTime", {"01:05", "01:10"}, "Pass Time 01:05/01:10"},
      {"achievementFlyingAir", {}, "Congratulations! \n you have unlocked BestAirTime Achivement"},
      {"achievementSkilledBackFlipper", {}, "Congratulations! \nyou have unlocked Skilled Back Flipper Achivement"},
      {"achievementSkilledFrontFlipper", {}, "Congratulations! \nyou have unlocked Skilled Front Flipper Achivement"},
      {"achievementGetJackpot", {}, "Congratulations! \nyou have unlocked Get Jackpot Achivement"},
      {"achievementKingOfFlip", {}, "Congratulations! \nyou have unlocked King of Flip Achivement"},
      {"achievementNoviceWheelie", {}, "Congratulations! \nyou have unlocked Novice Wheelie Achivement"},
      {"achievementDoubleJackpot", {}, "Congratulations! \nyou have unlocked Double Jackpot Achivement"},
      {"achievementMaster", {}, "Congratulations! \nyou have unlocked Master Achivement"},
      {"messageNotEnoughCoinForProduct", {}, "Not enough Coin for Buy this Product"},
      {"messageNotEnoughCoinForColor", {}, "Not enough Coin for Set Color"},
      {"messageWatchVideo", {}, "watch video & get 500 Coin "},
      {"messageNoInternet", {}, "No Internet Connection Check Your Internet Connection"},
      {"messageSlowInternet", {}, "Your internet connection is slow "},
      {"buttonOk", {}, "Ok"},
      {"buttonWatch", {}, "Watch"},
      {"buttonOkay", {}, "Okay"},
      {"buttonRetry", {}, "Retry"},
      {"buttonClose", {}, "Close"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameText::Get(c.key, c.args), c.text) << c.key;
  // The built-in table standing in for a missing one is the shipped one, every key of it.
  std::ifstream in(kShipped / "en.json");
  // The empty braces make a default iterator, which marks the end of the stream, so this reads the
  // whole file.
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  std::string error;
  const auto shipped = GameText::Parse(text, "en.json", error);
  // This has to stop the test on failure, because the next line dereferences the result.
  ASSERT_TRUE(shipped) << error;
  EXPECT_EQ(GameText::BuiltIn(), *shipped);
  // No such folder exists, so this load falls back on the built-in table. The same cases must then
  // pass unchanged.
  GameText::Load(fs::path(STUNTLINE_ASSET_DIR) / "no-strings-here", {"en"});
  for (const auto& c : cases) EXPECT_EQ(GameText::Get(c.key, c.args), c.text) << c.key;
}

TEST_F(GameTextTest, TheFirstShippedPreferredLanguageIsUsedAndEnglishStandsIn) {
  const fs::path dir = fs::temp_directory_path() / ("stuntline-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // on disk before Load reads them.
  std::ofstream(dir / "en.json") << R"({"version": 1, "strings": {"hello": "Hello {0}"}})";
  std::ofstream(dir / "fr.json") << R"({"version": 1, "strings": {"hello": "Bonjour {0}"}})";
  // This is valid JSON, but the value is a number where a text belongs, which is enough to make
  // the whole table count as broken.
  std::ofstream(dir / "de.json") << R"({"version": 1, "strings": {"hello": 3}})";
  // The wanted languages are tried in order. With pt and fr wanted, pt has no file and fr is
  // taken; with de alone, or with an empty list, English is used.
  const struct {
    std::vector<std::string> languages;
    const char* used;
    const char* text;
  } cases[] = {
      {{"fr", "en"}, "fr", "Bonjour Ana"},
      {{"pt", "fr"}, "fr", "Bonjour Ana"},  // pt is not shipped
      {{"de"}, "en", "Hello Ana"},           // a broken table is skipped
      {{}, "en", "Hello Ana"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.used);
    GameText::Load(dir, c.languages);
    EXPECT_EQ(GameText::language(), c.used);
    EXPECT_EQ(GameText::Get("hello", {"Ana"}), c.text);
  }
  testing::internal::CaptureStderr();
  // An unknown key comes back as its own text. It is asked for twice to show that the second miss
  // is not logged again.
  EXPECT_EQ(GameText::Get("nothing"), "nothing");
  EXPECT_EQ(GameText::Get("nothing"), "nothing");
  const std::string log = testing::internal::GetCapturedStderr();
  // The first and last places the key is found agree when it appears once, but also when it is
  // absent, since both searches then give npos. The next check rules that out.
  EXPECT_EQ(log.find("nothing"), log.rfind("nothing")) << "said once: " << log;
  EXPECT_NE(log.find("nothing"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace stuntline
