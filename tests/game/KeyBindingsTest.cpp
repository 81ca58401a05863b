// Key bindings: the shipped defaults, what a broken defaults file or a broken
// stored choice falls back to, and the stored choices the input service ends up with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/AssetReader.h"
#include "platform/input/Input.h"
#include "platform/store/Preferences.h"
#include "state/KeyBindings.h"
#include "state/PrefKeys.h"

namespace stuntline {
namespace {

using Names = std::vector<std::string>;

// Checks key bindings at three levels: JSON text parsed into a map from action to key names,
// stored choices split and joined as comma-separated text, and the names a running Input reports
// once stored choices lie over the defaults. The parsing and splitting cases need no engine. The
// last case builds one with in-memory preferences and a headless input, fills the preferences, and
// only then applies the bindings.
const std::filesystem::path kShipped = std::filesystem::path(STUNTLINE_ASSET_DIR) / "input" / "bindings.json";

TEST(KeyBindingsTest, TheShippedDefaultsAreTheBuiltInOnesAndEveryKeyNameIsAKey) {
  std::string text, error;
  ASSERT_TRUE(AssetReader::ReadText(kShipped, text, error)) << error;
  const auto shipped = KeyBindings::Parse(text, kShipped.string(), error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_EQ(*shipped, KeyBindings::BuiltIn());
  EXPECT_EQ(shipped->at("back"), (Names{"Escape", "AC Back"}));
  // Looks each name up in the input's own key table, so a misspelt key in the shipped file fails
  // with its action and name printed.
  for (const auto& [action, names] : *shipped)
    for (const std::string& name : names) EXPECT_NE(Input::KeyFromName(name), KeyCode::Unknown) << action << " " << name;
}

TEST(KeyBindingsTest, ABrokenDefaultsFileIsOneClearErrorAndTheBuiltInKeysStandIn) {
  const struct {
    const char* text;
    const char* names;
  } bad[] = {
      {"{\"version\": 2, \"bindings\": {}}", "\"version\": 1"},
      {"{\"version\": 1}", "\"bindings\""},
      {"{\"version\": 1, \"bindings\": {\"jump\": \"Space\"}}", "\"jump\": expected a list"},
      {"{\"version\": 1, \"bindings\": {\"jump\": [\"Space\", 3]}}", "\"jump\": expected key names"},
      {"{\"version\": 1, \"bindings\": {\"jump\": [\"\"]}}", "\"jump\""},
      {"not json", "bad.json"},
  };
  // Besides the expected fragment, each error has to carry the file label passed to Parse, so a
  // reader knows which file to mend.
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    std::string error;
    EXPECT_FALSE(KeyBindings::Parse(b.text, "bad.json", error));
    EXPECT_NE(error.find(b.names), std::string::npos) << error;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  }
  EXPECT_EQ(KeyBindings::Defaults("/no/such/bindings.json"), KeyBindings::BuiltIn());
}

TEST(KeyBindingsTest, StoredKeyNamesSplitAtCommasAndJoinBack) {
  // Blanks around a name go but the one inside "Left Shift" stays, and empty pieces vanish, so
  // ",,I," yields just I.
  const struct {
    const char* stored;
    Names names;
  } cases[] = {
      {"Up,W", {"Up", "W"}},
      {"Left Shift, Space ", {"Left Shift", "Space"}},
      {",,I,", {"I"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(KeyBindings::Split(c.stored), c.names);
    // The round trip starts from the names, not the stored text, because spacing and stray commas
    // are not kept.
    EXPECT_EQ(KeyBindings::Split(KeyBindings::Join(c.names)), c.names);
  }
}

TEST(KeyBindingsTest, StoredChoicesOverTheDefaultsReachTheInputAndAreKeptUnderTheirOwnKeys) {
  Engine engine(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
  Preferences& prefs = engine.AddService<Preferences>(Preferences::InMemory());
  Input& input = engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  prefs.SetString("bind.accelerate", "I, K");
  prefs.SetString("bind.jump", " , ");  // no key in it: the default stands
  KeyBindings::Apply(engine);
  EXPECT_EQ(input.BoundKeyNames("accelerate"), (Names{"I", "K"}));
  EXPECT_EQ(input.BoundKeyNames("jump"), Names{"Space"});
  EXPECT_EQ(input.BoundKeyNames("brake"), (Names{"Down", "S"}));
  EXPECT_EQ(input.BoundKeyNames(Input::kBackAction), (Names{"Escape", "AC Back"}));

  // Store has to change both the live input and the preferences, with no second Apply in between.
  KeyBindings::Store(engine, "leanBack", {"J"});
  EXPECT_EQ(input.BoundKeyNames("leanBack"), Names{"J"});
  EXPECT_EQ(prefs.GetString(PrefKeys::Binding("leanBack")), "J");
  EXPECT_EQ(prefs.GetString("bind.leanBack"), "J");
}

}  // namespace
}  // namespace stuntline
