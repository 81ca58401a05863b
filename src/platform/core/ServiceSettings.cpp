/*
 * Turns settings text, from a JSON file or a KEY=VALUE override, into checked field values. The
 * kKeys table ties a key to a shape and, for texts and timeouts, to the field it fills. Load reads
 * the file and passes it to Parse, which starts from the defaults and sends values other than the
 * flag through Set, so a file and an override meet the same limits. CheckOverride tries a value on
 * a throwaway object. Problems in the settings come back as one error line.
 */
#include "platform/core/ServiceSettings.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"

namespace stuntline {

namespace {

// Picks the check a value must pass. Base is a bare scheme and host, while Url may carry a path as
// well.
enum class Shape { Base, Url, PackageId, Text, Flag, Steps, Seconds };

struct KeyInfo {
  const char* key;
  Shape shape;
  std::string ServiceSettings::*text;  // null for the flag, the steps and the timeouts
  double ServiceSettings::*seconds = nullptr;
};

// The order here is the order of Keys() and of the list in the unknown-key error. A row with
// neither member pointer needs its own branch in Set, which must return before the pointers are
// used.
const KeyInfo kKeys[] = {
    {"feedBase", Shape::Base, &ServiceSettings::feedBase},
    {"probeUrl", Shape::Url, &ServiceSettings::probeUrl},
    {"packageId", Shape::PackageId, &ServiceSettings::packageId},
    {"productName", Shape::Text, &ServiceSettings::productName},
    {"fallbackPackageId", Shape::PackageId, &ServiceSettings::fallbackPackageId},
    {"developerId", Shape::Text, &ServiceSettings::developerId},
    {"storeBase", Shape::Base, &ServiceSettings::storeBase},
    {"tutorialDecision", Shape::Flag, nullptr},
    {"tutorialSteps", Shape::Steps, nullptr},
    {"connectTimeout", Shape::Seconds, nullptr, &ServiceSettings::connectTimeout},
    {"transferTimeout", Shape::Seconds, nullptr, &ServiceSettings::transferTimeout},
};

const KeyInfo* Find(std::string_view key) {
  for (const KeyInfo& k : kKeys)
    if (key == k.key) return &k;
  return nullptr;
}

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Printable text with no control characters: it ends up in addresses and on screen.
bool PlainText(std::string_view s) {
  if (s.empty() || !IsValidUtf8(s)) return false;
  // The bytes are read as unsigned because a signed char would make the bytes of non-ASCII UTF-8
  // negative, and they would fail the test below as control characters.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// http:// or https:// then a host of letters, digits, dots and dashes, an
// optional :port; the rest (from the first '/') is the path.
bool SplitAddress(std::string_view s, std::string_view& path) {
  std::size_t at = 0;
  if (s.starts_with("https://")) at = 8;
  else if (s.starts_with("http://")) at = 7;
  else return false;
  const std::size_t hostStart = at;
  while (at < s.size() && (Letter(s[at]) || Digit(s[at]) || s[at] == '.' || s[at] == '-')) ++at;
  if (at == hostStart) return false;
  if (at < s.size() && s[at] == ':') {
    const std::size_t portStart = ++at;
    while (at < s.size() && Digit(s[at])) ++at;
    if (at == portStart || at - portStart > 5) return false;
  }
  path = s.substr(at);
  if (!path.empty() && path[0] != '/') return false;
  for (unsigned char c : path)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

// Dot-separated names, each a letter then letters, digits or underscores; two names at least.
bool PackageName(std::string_view s) {
  // "org.example.game" counts three names and passes; "org" ends with one and fails; "org." fails
  // on the next turn, where no letter follows the dot.
  int names = 0;
  std::size_t at = 0;
  while (true) {
    if (at >= s.size() || !Letter(s[at])) return false;
    while (at < s.size() && (Letter(s[at]) || Digit(s[at]) || s[at] == '_')) ++at;
    ++names;
    if (at == s.size()) return names >= 2;
    if (s[at] != '.') return false;
    ++at;
  }
}

// Why a text does not fit its key's shape; empty when it does.
std::string Misfit(Shape shape, const std::string& value) {
  std::string_view path;
  switch (shape) {
    case Shape::Base:
      if (!SplitAddress(value, path) || !path.empty())
        return "expected a scheme and host such as https://example.com, got " + Quoted(value);
      return {};
    case Shape::Url:
      if (!SplitAddress(value, path)) return "expected an http or https address, got " + Quoted(value);
      return {};
    case Shape::PackageId:
      if (!PackageName(value)) return "expected a package id such as org.example.game, got " + Quoted(value);
      return {};
    case Shape::Text:
      if (!PlainText(value)) return "expected a non-empty line of text, got " + Quoted(value);
      return {};
    // Set checks these shapes itself and returns before it would call here.
    case Shape::Flag:
    case Shape::Steps:
    case Shape::Seconds: break;
  }
  return {};
}

}  // namespace

const std::vector<std::string>& ServiceSettings::Keys() {
  // Built once on the first call and kept for the whole run, so callers may hold on to the
  // reference.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const KeyInfo& k : kKeys) out.emplace_back(k.key);
    return out;
  }();
  return keys;
}

// Each check comes before its store, so a refused value leaves the settings as they were. On
// success error is not touched, not even cleared.
bool ServiceSettings::Set(const std::string& key, const std::string& value, std::string& error) {
  const KeyInfo* info = Find(key);
  if (!info) {
    std::string names;
    for (const KeyInfo& k : kKeys) names += (names.empty() ? "" : ", ") + std::string(k.key);
    error = Quoted(key) + ": not a setting (the settings are " + names + ")";
    return false;
  }
  if (info->shape == Shape::Flag) {
    if (value != "true" && value != "false") {
      error = key + ": expected true or false, got " + Quoted(value);
      return false;
    }
    tutorialDecision = value == "true";
    return true;
  }
  if (info->shape == Shape::Steps) {
    int steps = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), steps);
    // The number must use up the whole text: "3x" parses as 3 but stops before the x, and is
    // refused. A number too large for an int is caught through ec.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || steps < 1 ||
        steps > kMaxTutorialSteps) {
      error = key + ": expected a whole number from 1 to " + std::to_string(kMaxTutorialSteps) + ", got " +
              Quoted(value);
      return false;
    }
    tutorialSteps = steps;
    return true;
  }
  if (info->shape == Shape::Seconds) {
    double seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The comparisons are negated so that "nan", which from_chars accepts, fails them; "inf" is
    // above the maximum. Both limits are themselves allowed.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !(seconds >= kMinTimeout) ||
        !(seconds <= kMaxTimeout)) {
      error = key + ": expected seconds from " + fmt::format("{} to {}", kMinTimeout, kMaxTimeout) + ", got " +
              Quoted(value);
      return false;
    }
    this->*(info->seconds) = seconds;
    return true;
  }
  if (std::string why = Misfit(info->shape, value); !why.empty()) {
    error = key + ": " + why;
    return false;
  }
  this->*(info->text) = value;
  return true;
}

bool ServiceSettings::CheckOverride(const std::string& text, std::string& key, std::string& value,
                                    std::string& error) {
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--service expects KEY=VALUE, got " + Quoted(text);
    return false;
  }
  key = text.substr(0, eq);
  value = text.substr(eq + 1);
  // Set runs on a scratch object for its checks alone; the caller still has to apply the key and
  // value. Both are filled in even when the value is refused.
  ServiceSettings scratch;
  if (!scratch.Set(key, value, error)) {
    error = "--service " + error;
    return false;
  }
  return true;
}

std::optional<ServiceSettings> ServiceSettings::Parse(std::string_view text, const std::string& label,
                                                      std::string& error) {
  nlohmann::json root;
  if (!JsonFile::Parse(text, label, root, error)) return std::nullopt;
  if (!root.is_object() || !root.contains("version") || root["version"] != 1) {
    error = label + ": expected an object with \"version\": 1";
    return std::nullopt;
  }
  ServiceSettings settings;
  for (const auto& [key, value] : root.items()) {
    if (key == "version") continue;
    const KeyInfo* info = Find(key);
    std::string why;
    if (!info) {
      // Set fails at the key lookup, before it looks at the value, and is called just for its
      // error listing the known keys.
      settings.Set(key, "", why);
    } else if (info->shape == Shape::Flag) {
      // The file needs a real JSON boolean; the text "true" is for overrides.
      if (value.is_boolean()) settings.tutorialDecision = value.get<bool>();
      else why = key + ": expected true or false";
    } else if (info->shape == Shape::Steps) {
      // Goes back to text so that Set applies the range: 2 becomes "2" and passes, while 2.0 is
      // not an integer in JSON terms and is refused here.
      if (value.is_number_integer()) settings.Set(key, std::to_string(value.get<long long>()), why);
      else why = key + ": expected a whole number";
    } else if (info->shape == Shape::Seconds) {
      if (value.is_number()) settings.Set(key, fmt::format("{}", value.get<double>()), why);
      else why = key + ": expected a number of seconds";
    } else if (!value.is_string()) {
      why = key + ": expected text";
    } else {
      settings.Set(key, value.get<std::string>(), why);
    }
    // Stops at the first bad key. The JSON library keeps object keys sorted, so that is the first
    // by name, not by place in the file.
    if (!why.empty()) {
      error = label + ": " + why;
      return std::nullopt;
    }
  }
  return settings;
}

std::optional<ServiceSettings> ServiceSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // A file that cannot be read at all leaves the services where they harm
  // nothing; one that is read must be right, or the run stops to say so.
  if (std::string why; !AssetReader::Read(file, bytes, why)) {
    LogWarning("core", "{}; the services keep their built-in settings", why);
    // Defaults, not nullopt: a caller seeing nullopt knows that the file was read and its contents
    // were wrong.
    return ServiceSettings{};
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return Parse(text, file.string(), error);
}

}  // namespace stuntline
