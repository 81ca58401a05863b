// The services' settings file: keys left out keep their defaults, and a key
// the game does not know or a value of the wrong shape is one error naming
// the file and the key.
#include "platform/core/ServiceSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace stuntline {
namespace {

TEST(ServiceSettingsTest, AFileSetsItsKeysAndTheRestKeepTheirDefaults) {
  std::string error;
  // This text sets only some keys, which is what lets the checks below tell a parsed value from a
  // default. The port in feedBase is deliberate: a host with a port is accepted, while the table
  // in the next test has a path after the host rejected.
  auto s = ServiceSettings::Parse(
      R"({"version": 1, "feedBase": "https://feed.example.org:8443", "tutorialDecision": false,
          "tutorialSteps": 3, "packageId": "org.example.stunt_line2"})",
      "services.json", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->feedBase, "https://feed.example.org:8443");
  EXPECT_EQ(s->packageId, "org.example.stunt_line2");
  EXPECT_FALSE(s->tutorialDecision);
  EXPECT_EQ(s->tutorialSteps, 3);
  // Expected values come from a default-constructed object, so rewording productName or storeBase
  // does not break the test. tutorialDecision needs its own check because the parsed text turned
  // it off.
  const ServiceSettings defaults;
  EXPECT_EQ(s->productName, defaults.productName);
  EXPECT_EQ(s->storeBase, defaults.storeBase);
  EXPECT_TRUE(defaults.tutorialDecision) << "a new player is offered the tutorial";
}

TEST(ServiceSettingsTest, UnknownKeysAndMisshapenValuesAreErrorsNamingFileAndKey) {
  const struct {
    const char* text;
    // The text the error must contain. It is the key at fault, except in the last row: JSON that
    // breaks off has no key to blame, so the file name is expected there.
    const char* named;
  } cases[] = {
      {R"({"version": 1, "feedbase": "https://a.org"})", "feedbase"},
      {R"({"version": 1, "tutorialDecision": "true"})", "tutorialDecision"},
      {R"({"version": 1, "tutorialDecision": 1})", "tutorialDecision"},
      {R"({"version": 1, "tutorialSteps": 0})", "tutorialSteps"},
      {R"({"version": 1, "tutorialSteps": 2.5})", "tutorialSteps"},
      {R"({"version": 1, "feedBase": "https://a.org/feed"})", "feedBase"},  // a path where only a host goes
      {R"({"version": 1, "storeBase": "ftp://a.org"})", "storeBase"},
      {R"({"version": 1, "probeUrl": "https:///nohost"})", "probeUrl"},
      {R"({"version": 1, "packageId": "single"})", "packageId"},
      {R"({"version": 1, "fallbackPackageId": "org..x"})", "fallbackPackageId"},
      {R"({"version": 1, "productName": ""})", "productName"},
      {R"({"version": 1, "developerId": "a\nb"})", "developerId"},
      {R"({"version": 1, "developerId": 7})", "developerId"},
      {R"({"feedBase": "https://a.org"})", "version"},
      {R"([1, 2])", "version"},
      {R"({"version": 1, )", "services.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ServiceSettings::Parse(c.text, "services.json", error));
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(error.rfind("services.json", 0), 0u) << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // The developerId row holds a JSON escape that decodes to a real line break, so a message
    // echoing that value raw would fail here.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(ServiceSettingsTest, OverridesAreCheckedAsTheFileIs) {
  std::string key, value, error;
  // CheckOverride works without a settings object: it splits and checks the argument and fills key
  // and value, which Set then applies. tutorialDecision is true by default, so the false read
  // below shows that Set took effect.
  ASSERT_TRUE(ServiceSettings::CheckOverride("tutorialDecision=false", key, value, error)) << error;
  ServiceSettings s;
  ASSERT_TRUE(s.Set(key, value, error)) << error;
  EXPECT_FALSE(s.tutorialDecision);
  ASSERT_TRUE(ServiceSettings::CheckOverride("probeUrl=http://127.0.0.1:8080/x?y=1", key, value, error)) << error;
  EXPECT_EQ(value, "http://127.0.0.1:8080/x?y=1") << "only the first = splits";
  // In order: no separator, an empty key, an unknown key, a word that is not a boolean, an empty
  // value and a count below the allowed range.
  for (const char* bad : {"noequals", "=true", "decision=true", "tutorialDecision=yes", "feedBase=", "tutorialSteps=-1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ServiceSettings::CheckOverride(bad, key, value, error));
    // An override comes from no file, so its error has to name the option instead.
    EXPECT_NE(error.find("--service"), std::string::npos) << error;
  }
}

TEST(ServiceSettingsTest, AFileThatCannotBeReadLeavesTheDefaults) {
  std::string error;
  // The name must not exist in the temporary folder. Load still returns settings in that case;
  // what it puts in error is left open here.
  auto s = ServiceSettings::Load(std::filesystem::temp_directory_path() / "stuntline-no-such-services.json", error);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->feedBase, ServiceSettings{}.feedBase);
}

TEST(ServiceSettingsTest, TheShippedFileIsValid) {
  const auto file = std::filesystem::path(STUNTLINE_ASSET_DIR) / ServiceSettings::kFile;
  // Checked first, because a missing file would otherwise show up only as a parse error on empty
  // text. The test uses Parse and not Load, since Load falls back to the defaults for a file it
  // cannot read.
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  std::ifstream in(file);
  // The extra parentheses round the first iterator keep this from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto s = ServiceSettings::Parse(text, file.string(), error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->tutorialDecision);
}

}  // namespace
}  // namespace stuntline
