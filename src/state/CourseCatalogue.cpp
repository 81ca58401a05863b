/*
 * Turns catalogue text into a table in which a course's number is its position. Load reads the
 * file and hands the text to Parse, which checks entries through ReadEntry and ReadString and
 * stops at the first fault with one message. Parse fills a local catalogue and returns it only
 * when everything has passed, so a caller never gets a half-read one. BuiltIn makes the same
 * 21-course shape without a file, and Course looks up in either.
 */
#include "state/CourseCatalogue.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/JsonFile.h"

namespace stuntline {

namespace {

using nlohmann::json;

// A string field; required ones must be non-empty.
bool ReadString(const json& entry, const char* key, bool required, std::string& out, std::string& why) {
  // An absent optional key succeeds and leaves out as it was. A key present with an empty text
  // fails even when optional, so a course without a look must omit the key.
  if (!entry.contains(key)) {
    if (required) why = std::string("\"") + key + "\" missing";
    return !required;
  }
  if (!entry[key].is_string() || entry[key].get<std::string>().empty()) {
    why = std::string("\"") + key + "\": expected a non-empty text";
    return false;
  }
  out = entry[key].get<std::string>();
  return true;
}

// numbered is true for courses and false for tracks. A track keeps number -1 and targetTime 0 even
// if its entry gives them, and it needs a name, which a course may omit.
bool ReadEntry(const json& entry, bool numbered, CourseEntry& out, std::string& why) {
  if (!entry.is_object()) {
    why = "expected an object";
    return false;
  }
  if (numbered) {
    if (!entry.contains("number") || !entry["number"].is_number_integer()) {
      why = "\"number\": expected a whole number";
      return false;
    }
    out.number = entry["number"].get<int>();
    // Parse uses the number as an index without a further check, so this range test must come
    // first.
    if (out.number < 0 || out.number > CourseCatalogue::kLastCourse) {
      why = "\"number\": " + std::to_string(out.number) + " is outside 0 to " +
            std::to_string(CourseCatalogue::kLastCourse);
      return false;
    }
    if (!entry.contains("targetTime") || !entry["targetTime"].is_number_integer() ||
        entry["targetTime"].get<int>() <= 0) {
      why = "\"targetTime\": expected whole seconds above 0";
      return false;
    }
    out.targetTime = entry["targetTime"].get<int>();
  }
  // The chain stops at the first failure, so why keeps that field's message.
  return ReadString(entry, "scene", true, out.scene, why) && ReadString(entry, "name", !numbered, out.name, why) &&
         ReadString(entry, "look", false, out.look, why);
}

}  // namespace

std::optional<CourseCatalogue> CourseCatalogue::Parse(std::string_view text, const std::string& label,
                                                      std::string& error) {
  json root;
  if (!JsonFile::Parse(text, label, root, error)) return std::nullopt;
  // With where "courses[3]" the message reads label, "courses[3]", then why; an empty where drops
  // the middle part.
  auto fail = [&](const std::string& where, const std::string& why) {
    error = label + ": " + where + (where.empty() ? "" : ": ") + why;
    return std::nullopt;
  };
  if (!root.is_object() || !root.contains("version") || root["version"] != 1) return fail("", "expected \"version\": 1");
  if (!root.contains("courses") || !root["courses"].is_array()) return fail("", "\"courses\": expected a list");
  CourseCatalogue catalogue;
  // All 21 places exist up front, so the entries may be listed in any order.
  catalogue.courses_.resize(kLastCourse + 1);
  std::vector<bool> seen(kLastCourse + 1, false);
  for (std::size_t i = 0; i < root["courses"].size(); ++i) {
    CourseEntry entry;
    std::string why;
    const std::string where = "courses[" + std::to_string(i) + "]";
    if (!ReadEntry(root["courses"][i], true, entry, why)) return fail(where, why);
    if (seen[entry.number]) return fail(where, "course " + std::to_string(entry.number) + " listed twice");
    seen[entry.number] = true;
    catalogue.courses_[entry.number] = std::move(entry);
  }
  // A list without course 7 gets through the loop above, but its place would hold a default entry
  // with target 0, so the gap is refused here.
  for (int n = 0; n <= kLastCourse; ++n)
    if (!seen[n]) return fail("courses", "course " + std::to_string(n) + " missing");
  if (root.contains("tracks")) {
    if (!root["tracks"].is_array()) return fail("", "\"tracks\": expected a list");
    for (std::size_t i = 0; i < root["tracks"].size(); ++i) {
      CourseEntry entry;
      std::string why;
      if (!ReadEntry(root["tracks"][i], false, entry, why)) return fail("tracks[" + std::to_string(i) + "]", why);
      catalogue.tracks_.push_back(std::move(entry));
    }
  }
  return catalogue;
}

std::optional<CourseCatalogue> CourseCatalogue::Load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!AssetReader::ReadText(file, text, error)) return std::nullopt;
  return Parse(text, file.string(), error);
}

// The shipped table: the tutorial and course 1 in 65 seconds, then courses 2 to 9
// by their own targets, and 350 seconds from course 10 on. Courses 0 to 10 live in
// the scene "Levels", 11 to 20 in "Levels1".
CourseCatalogue CourseCatalogue::BuiltIn() {
  static constexpr int kTargets[] = {65, 65, 170, 130, 200, 150, 170, 180, 210, 330};
  CourseCatalogue catalogue;
  for (int n = 0; n <= kLastCourse; ++n) {
    CourseEntry entry;
    entry.number = n;
    entry.name = n == 0 ? "Tutorial" : "";
    entry.scene = n <= 10 ? "Levels" : "Levels1";
    // The limit must match the ten places of kTargets: course 9 takes the last one, 330, and
    // course 10 would read past the end.
    entry.targetTime = n < 10 ? kTargets[n] : 350;
    catalogue.courses_.push_back(std::move(entry));
  }
  return catalogue;
}

// Tests against the real size, so a catalogue without courses also gives null. The pointer leads
// into courses_ and is no longer valid once another catalogue is assigned over this one, as
// GlobalVariable::LoadCourses does.
const CourseEntry* CourseCatalogue::Course(int number) const {
  if (number < 0 || number >= static_cast<int>(courses_.size())) return nullptr;
  return &courses_[number];
}

}  // namespace stuntline
