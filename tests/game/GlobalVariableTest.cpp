// The game-wide values: creation loads the balance, and the balance reaches
// the store once a second of game time, on pause and on quit; the course
// targets come from the course catalogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameClasses.h"
#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {
namespace {

class GlobalVariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    engine = std::make_unique<Engine>(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
    engine->registry().Class<GlobalVariable>("GlobalVariable");
    prefs = &engine->AddService<Preferences>(Preferences::InMemory());
    prefs->SetInt(PrefKeys::kCoin, 1200);
    GlobalVariable::SelectedLevel = 5;
    GlobalVariable::PlayerLife = 2;
    engine->CreateObject("GlobalVariable").AddComponent<GlobalVariable>();
  }
  void Frames(int n, double dt = 0.125) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
};

TEST_F(GlobalVariableTest, CreationLoadsTheBalanceAndResetsTheRunValues) {
  EXPECT_EQ(GlobalVariable::Coin, 1200);
  EXPECT_EQ(GlobalVariable::SelectedLevel, 0);
  EXPECT_EQ(GlobalVariable::TotalStar, 0);
  EXPECT_EQ(GlobalVariable::PlayerLife, 2);  // left as it was
  EXPECT_TRUE(engine->Find("GlobalVariable")->persistent());
}

TEST_F(GlobalVariableTest, TheBalanceReachesTheStoreEverySecondOfGameTime) {
  Frames(1);
  GlobalVariable::Coin = 3200;  // a finish that paid 2000
  Frames(7);
  EXPECT_EQ(prefs->GetInt(PrefKeys::kCoin), 1200);
  Frames(1);  // one second after the first write
  EXPECT_EQ(prefs->GetInt(PrefKeys::kCoin), 3200);

  // Paused: game time stands still, so the routine writes nothing...
  engine->time().timeScale = 0;
  GlobalVariable::Coin = 100;
  Frames(40);
  EXPECT_EQ(prefs->GetInt(PrefKeys::kCoin), 3200);
  // ...but the app going to the background does.
  engine->SetAppPaused(true);
  EXPECT_EQ(prefs->GetInt(PrefKeys::kCoin), 100);
}

TEST(GlobalVariableQuitTest, QuittingWritesTheLastChangeToTheFile) {
  const auto file = std::filesystem::temp_directory_path() / ("stuntline-gv-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  {
    Engine engine(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
    engine.AddService<Preferences>(Preferences::Open(file));
    engine.CreateObject("GlobalVariable").AddComponent<GlobalVariable>();
    engine.Frame(0.125);
    GlobalVariable::Coin = 4321;  // changed less than a second before quitting
    engine.Frame(0.125);
  }
  EXPECT_EQ(Preferences::Open(file)->GetInt(PrefKeys::kCoin), 4321);
  std::filesystem::remove(file);
}

// The targets come from the shipped catalogue, read as the game reads it at start.
TEST(CourseTargetTest, TargetTimesAreTheCatalogueFiles) {
  const auto file = std::filesystem::path(STUNTLINE_ASSET_DIR) / "courses" / "catalogue.json";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  const auto catalogue = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(catalogue.is_object() && catalogue.contains("courses")) << file;
  Engine engine(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
  RegisterGameClasses(engine);
  int checked = 0;
  for (const auto& course : catalogue["courses"]) {
    const int number = course["number"].get<int>();
    EXPECT_EQ(GlobalVariable::CourseTargetTime(number), course["targetTime"].get<int>()) << "course " << number;
    ++checked;
  }
  EXPECT_EQ(checked, 21) << "the tutorial and courses 1 to 20";
  EXPECT_EQ(GlobalVariable::CourseTargetTime(21), -1);
  EXPECT_EQ(GlobalVariable::CourseTargetTime(-1), -1);
}

}  // namespace
}  // namespace stuntline
