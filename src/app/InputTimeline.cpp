/*
 * Turns the text of a scripted timeline into checked actions and hands them out as the run's clock
 * reaches them. Load reads the whole file and passes it to Parse, which checks one line at a time
 * and sorts the result by time. The first bad line ends the parse with an error, so a half-read
 * timeline never reaches the caller. TakeDue then walks the sorted list with a cursor that only
 * moves forward.
 */
#include "app/InputTimeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Strings.h"

namespace stuntline {

namespace {

// std::stod stops at the first character it cannot use and throws when it finds no number, so
// "1.5x" fails on the used count and "abc" in the catch. It also accepts "nan" and "inf", which
// isfinite turns away.
bool IsNumber(const std::string& s) {
  try {
    std::size_t used = 0;
    const double v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

// The line before its comment: a '#' that starts a word, so paths may hold one.
std::string WithoutComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of a line after the first n words, as written (object names may hold blanks).
std::string RestAfter(const std::string& line, int words) {
  // Each pass skips blanks, then one word, leaving at on the blank behind it. No blank there means
  // the line ended with that word and nothing follows.
  std::size_t at = 0;
  for (int i = 0; i < words; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return "";
  }
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return "";
  const auto end = line.find_last_not_of(" \t\r");
  return line.substr(at, end - at + 1);
}

}  // namespace

std::optional<InputTimeline> InputTimeline::Load(const std::filesystem::path& file, std::string& error) {
  // On Linux a directory can open as a stream and then yield no text, which would pass for an
  // empty timeline.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": is a directory, not an input timeline";
    return std::nullopt;
  }
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot read the input timeline";
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return Parse(s.str(), file.string(), error);
}

std::optional<InputTimeline> InputTimeline::Parse(std::string_view text, const std::string& label, std::string& error) {
  InputTimeline t;
  std::istringstream in{std::string(text)};
  int lineNo = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    const std::string line = WithoutComment(raw);
    auto words = Split(line);
    // Blank and comment-only lines are skipped after being counted, so error line numbers match
    // the file.
    if (words.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = label + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    if (!IsNumber(words[0]) || std::stod(words[0]) < 0) return fail("expected a time in seconds, got " + Quoted(words[0]));
    if (words.size() < 2) return fail("expected an action after the time");
    ScriptAction a;
    a.time = std::stod(words[0]);
    a.action = words[1];
    a.line = lineNo;
    // Cannot wrap below zero: fewer than two words has already failed.
    const std::size_t argc = words.size() - 2;
    if (a.action == "back" || a.action == "pause" || a.action == "resume" || a.action == "quit") {
      if (argc != 0) return fail(a.action + " takes no arguments");
    } else if (a.action == "click" || a.action == "press" || a.action == "release") {
      const std::string path = RestAfter(line, 2);
      if (path.empty()) return fail(a.action + " needs an object path");
      a.args.push_back(path);
    } else if (a.action == "install") {
      if (argc != 1) return fail("expected: install PACKAGE");
      a.args.push_back(words[2]);
    } else if (a.action == "key") {
      if (argc < 2 || (words.back() != "down" && words.back() != "up"))
        return fail("expected: key NAME down|up");
      // SDL key names may hold blanks ("Left Shift").
      std::string name = RestAfter(line, 2);
      // For "key Left Shift down" the rest is "Left Shift down"; cutting the 4 letters of "down"
      // and then the trailing blank leaves "Left Shift".
      name = name.substr(0, name.size() - words.back().size());
      name.erase(name.find_last_not_of(" \t") + 1);
      a.args = {name, words.back()};
    } else if (a.action == "tilt") {
      if (argc < 1 || argc > 3) return fail("expected: tilt X [Y [Z]]");
      for (std::size_t i = 2; i < words.size(); ++i) {
        if (!IsNumber(words[i])) return fail("tilt: " + Quoted(words[i]) + " is not a number");
        if (std::fabs(std::stod(words[i])) > kMaxTilt)
          return fail("tilt: " + Quoted(words[i]) + fmt::format(" is outside -{0}..{0} g", kMaxTilt));
        a.args.push_back(words[i]);
      }
    } else {
      return fail("unknown action " + Quoted(a.action));
    }
    t.actions_.push_back(std::move(a));
  }
  // Lines may come in any time order, but TakeDue stops at the first action not yet due, so it
  // needs them sorted. The stable sort keeps a "down" ahead of an "up" written after it for the
  // same time.
  std::stable_sort(t.actions_.begin(), t.actions_.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
  return t;
}

// The small tolerance absorbs rounding in a clock summed from frame times: ten steps of 0.1 add up
// to just under 1.0, and an action at 1.0 is still due then.
std::vector<ScriptAction> InputTimeline::TakeDue(double now) {
  std::vector<ScriptAction> due;
  while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) due.push_back(actions_[next_++]);
  return due;
}

}  // namespace stuntline
