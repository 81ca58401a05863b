#pragma once
// The course catalogue, assets/courses/catalogue.json: every course with its
// number, the scene that holds it, its look and its target time, and the
// development tracks outside the numbering.
//
//   {"version": 1,
//    "courses": [{"number": 0, "name": "Tutorial", "scene": "Levels", "targetTime": 65}, ...],
//    "tracks": [{"name": "TestTrack", "scene": "TestTrack", "look": "Meadow"}]}
//
// Courses 0 (the tutorial) to 20 each appear once. A look names a prefab under
// prefabs/looks/; a course gets one once it is built.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stuntline {

struct CourseEntry {
  int number = -1;  // -1 for a track outside the numbering
  std::string name;
  std::string scene;
  std::string look;    // empty while the course has none
  int targetTime = 0;  // whole seconds; finishing within it earns the time star; 0 for a track
};

class CourseCatalogue {
 public:
  static constexpr int kLastCourse = 20;

  /// Parse catalogue text; nullopt with one error line naming label, the entry and the field.
  static std::optional<CourseCatalogue> Parse(std::string_view text, const std::string& label, std::string& error);
  /// Read and parse a catalogue file; the error names the file.
  static std::optional<CourseCatalogue> Load(const std::filesystem::path& file, std::string& error);
  /// The shipped targets, standing in when the file cannot be read.
  static CourseCatalogue BuiltIn();

  /// The course with this number, or null.
  const CourseEntry* Course(int number) const;
  /// Courses by number, 0 to kLastCourse.
  const std::vector<CourseEntry>& courses() const { return courses_; }
  /// Tracks outside the numbering.
  const std::vector<CourseEntry>& tracks() const { return tracks_; }

 private:
  std::vector<CourseEntry> courses_;
  std::vector<CourseEntry> tracks_;
};

}  // namespace stuntline
