// The course catalogue: what a good file gives, one clear error for each kind
// of broken file, and the built-in targets standing in for a file that cannot be
// read, equal to the ones the game ships with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "platform/core/Engine.h"
#include "state/CourseCatalogue.h"
#include "state/GlobalVariable.h"

namespace stuntline {
namespace {

// Tests that load another catalogue into GlobalVariable load this one again at their end, because
// that state is static and would reach later tests.
const std::filesystem::path kShipped = std::filesystem::path(STUNTLINE_ASSET_DIR) / "courses" / "catalogue.json";

// A catalogue text with every course, course 3 given its own target and course 0 the fields in extra.
std::string Catalogue(int course3Target = 130, const std::string& extra = "") {
  std::string courses;
  // The upper bound is inclusive: courses 0 to 20 give 21 entries.
  for (int n = 0; n <= CourseCatalogue::kLastCourse; ++n) {
    if (n > 0) courses += ",";
    // Each target is 100 + n unless n is 3, so course 4 gets 104. The extra text lands just before
    // the closing brace of course 0, so a text starting with "}, {" ends that entry early and
    // opens a further one, which the brace then closes.
    courses += "{\"number\": " + std::to_string(n) + ", \"scene\": \"" + (n <= 10 ? "Levels" : "Levels1") +
               "\", \"targetTime\": " + std::to_string(n == 3 ? course3Target : 100 + n) + (n == 0 ? extra : "") + "}";
  }
  return "{\"version\": 1, \"courses\": [" + courses + "], \"tracks\": [{\"name\": \"Lab\", \"scene\": \"Lab\"}]}";
}

TEST(CourseCatalogueTest, TheShippedFileReadsAndMatchesTheBuiltInTargets) {
  std::string error;
  const auto shipped = CourseCatalogue::Load(kShipped, error);
  ASSERT_TRUE(shipped) << error;
  const CourseCatalogue builtIn = CourseCatalogue::BuiltIn();
  ASSERT_EQ(shipped->courses().size(), 21u);
  for (const CourseEntry& c : shipped->courses()) {
    SCOPED_TRACE(c.number);
    // An assertion, not an expectation, because the next two lines dereference the result.
    ASSERT_NE(builtIn.Course(c.number), nullptr);
    EXPECT_EQ(builtIn.Course(c.number)->targetTime, c.targetTime);
    EXPECT_EQ(builtIn.Course(c.number)->scene, c.scene);
  }
  EXPECT_EQ(shipped->Course(0)->name, "Tutorial");
  ASSERT_FALSE(shipped->tracks().empty());
  EXPECT_EQ(shipped->tracks()[0].scene, "TestTrack");
}

TEST(CourseCatalogueTest, TheTargetsFollowTheFileAndAnUnreadableOneLeavesTheBuiltInTargets) {
  const auto file = std::filesystem::temp_directory_path() / ("stuntline-courses-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded. The process id in the name keeps parallel test runs from sharing a file.
  std::ofstream(file) << Catalogue(999);
  GlobalVariable::LoadCourses(file);
  EXPECT_EQ(GlobalVariable::CourseTargetTime(3), 999);
  EXPECT_EQ(GlobalVariable::CourseTargetTime(4), 104);
  EXPECT_EQ(GlobalVariable::Courses().tracks().at(0).name, "Lab");

  std::ofstream(file) << "{\"version\": 1, \"courses\": [";  // cut short while being written
  GlobalVariable::LoadCourses(file);
  // The load before this one set the target to 999, so the built-in value shows that a failed load
  // drops the earlier catalogue and does not keep it.
  EXPECT_EQ(GlobalVariable::CourseTargetTime(3), CourseCatalogue::BuiltIn().Course(3)->targetTime);
  std::filesystem::remove(file);
  GlobalVariable::LoadCourses(file);  // and a missing one
  EXPECT_EQ(GlobalVariable::CourseTargetTime(9), CourseCatalogue::BuiltIn().Course(9)->targetTime);
  GlobalVariable::LoadCourses(kShipped);
}

TEST(CourseCatalogueTest, TheGameReadsTheCatalogueOfItsAssetFolderWhenItsEngineIsSetUp) {
  const auto assets = std::filesystem::temp_directory_path() / ("stuntline-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets / "courses");
  std::ofstream(assets / "courses" / "catalogue.json") << Catalogue(777);
  {
    Engine engine(ProjectSettings::Defaults(assets));
    // No explicit LoadCourses call is made here: registering the game classes has to read the
    // catalogue from the engine's asset folder. The inner scope ends the engine before that folder
    // is deleted.
    RegisterGameClasses(engine);
    EXPECT_EQ(GlobalVariable::CourseTargetTime(3), 777);
  }
  std::filesystem::remove_all(assets);
  GlobalVariable::LoadCourses(kShipped);
}

// One broken text with the fragments its error must contain; the name becomes part of the test's
// name, so it holds letters only.
struct BrokenCase {
  const char* name;
  std::string text;
  std::vector<const char*> mustName;  // pieces the one error line must hold
};

class BrokenCatalogueTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCatalogueTest, FailsWithOneClearError) {
  std::string error;
  // Parse works on text alone, and the file name passed in is there to be quoted in the error.
  EXPECT_FALSE(CourseCatalogue::Parse(GetParam().text, "catalogue.json", error));
  EXPECT_NE(error.find("catalogue.json"), std::string::npos) << error;
  for (const char* piece : GetParam().mustName) EXPECT_NE(error.find(piece), std::string::npos) << error;
}

// Cuts from the opening brace of the entry through its closing brace and the comma after it, hence
// the + 2. The last course has no comma after it, so n must be below kLastCourse. The comma in the
// search text keeps 1 from matching 10.
std::string WithoutCourse(int n) {
  std::string text = Catalogue();
  const std::string entry = "{\"number\": " + std::to_string(n) + ",";
  const auto at = text.find(entry);
  const auto end = text.find('}', at);
  return text.erase(at, end - at + 2);
}

// Changes the first match only, which is why a replaced scene or target shows up as courses[0]. If
// nothing matches, the text comes back unchanged and still parses, so the test that expects a
// failure reports it.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The cases mostly break one thing in an otherwise good catalogue. The CourseTwice entry adds a
// second course 5 through the extra text, NumberOutOfRange uses 21 as the first number past the
// last course, and Catalogue(0) gives course 3 a target of zero.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenCatalogueTest,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"version\": 1, \"courses\": [", {}},
        BrokenCase{"NoVersion", "{\"courses\": []}", {"version"}},
        BrokenCase{"CourseMissing", WithoutCourse(7), {"course 7 missing"}},
        BrokenCase{"CourseTwice", Catalogue(130, "}, {\"number\": 5, \"scene\": \"Levels\", \"targetTime\": 9"),
                   {"course 5 listed twice"}},
        BrokenCase{"NumberOutOfRange", Catalogue(130, "}, {\"number\": 21, \"scene\": \"Levels\", \"targetTime\": 9"),
                   {"number", "21"}},
        BrokenCase{"TargetNotPositive", Catalogue(0), {"courses[3]", "targetTime"}},
        BrokenCase{"TargetNotWhole", Replaced(Catalogue(), "\"targetTime\": 100", "\"targetTime\": 6.5"),
                   {"courses[0]", "targetTime"}},
        BrokenCase{"EmptyScene", Replaced(Catalogue(), "\"scene\": \"Levels\"", "\"scene\": \"\""),
                   {"courses[0]", "scene"}},
        BrokenCase{"TrackWithoutName", Replaced(Catalogue(), "{\"name\": \"Lab\", ", "{"), {"tracks[0]", "name"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace stuntline
