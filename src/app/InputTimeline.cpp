#include "app/InputTimeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace stuntline {

namespace {

bool IsNumber(const std::string& s) {
  try {
    std::size_t used = 0;
    const double v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of a line after the first n words, as written (object names may hold blanks).
std::string RestAfter(const std::string& line, int words) {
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
    std::string line = raw.substr(0, raw.find('#'));
    auto words = Split(line);
    if (words.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = label + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    if (!IsNumber(words[0]) || std::stod(words[0]) < 0) return fail("expected a time in seconds, got \"" + words[0] + "\"");
    if (words.size() < 2) return fail("expected an action after the time");
    ScriptAction a;
    a.time = std::stod(words[0]);
    a.action = words[1];
    a.line = lineNo;
    const std::size_t argc = words.size() - 2;
    if (a.action == "back" || a.action == "pause" || a.action == "resume" || a.action == "quit") {
      if (argc != 0) return fail(a.action + " takes no arguments");
    } else if (a.action == "click" || a.action == "press" || a.action == "release") {
      const std::string path = RestAfter(line, 2);
      if (path.empty()) return fail(a.action + " needs an object path");
      a.args.push_back(path);
    } else if (a.action == "key") {
      if (argc < 2 || (words.back() != "down" && words.back() != "up"))
        return fail("expected: key NAME down|up");
      // SDL key names may hold blanks ("Left Shift").
      std::string name = RestAfter(line, 2);
      name = name.substr(0, name.size() - words.back().size());
      name.erase(name.find_last_not_of(" \t") + 1);
      a.args = {name, words.back()};
    } else if (a.action == "tilt") {
      if (argc < 1 || argc > 3) return fail("expected: tilt X [Y [Z]]");
      for (std::size_t i = 2; i < words.size(); ++i) {
        if (!IsNumber(words[i])) return fail("tilt: \"" + words[i] + "\" is not a number");
        a.args.push_back(words[i]);
      }
    } else {
      return fail("unknown action \"" + a.action + "\"");
    }
    t.actions_.push_back(std::move(a));
  }
  std::stable_sort(t.actions_.begin(), t.actions_.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
  return t;
}

std::vector<ScriptAction> InputTimeline::TakeDue(double now) {
  std::vector<ScriptAction> due;
  while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) due.push_back(actions_[next_++]);
  return due;
}

}  // namespace stuntline
