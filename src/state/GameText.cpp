/*
 * Looks up the game's texts in one table held for the whole process and fills in their arguments.
 * Load picks the first readable language file and replaces that table. Get and language read it,
 * and they work before any Load because the state starts as the built-in English table. The state
 * has no lock, and even Get can change it by noting a missing key, so calls from several threads
 * must not overlap.
 */
#include "state/GameText.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/core/SystemLocale.h"
#include "state/VersionedFile.h"

namespace stuntline {

namespace {

constexpr std::string_view kModule = "text";

// The shipped English table itself, built into the game from assets/strings/en.json.
constexpr std::string_view kEnglishTable =
#include "state/EnglishTable.inc"
    ;

struct Loaded {
  std::string language = "en";
  GameText::Table table = GameText::BuiltIn();
  std::set<std::string, std::less<>> missing;  // keys already reported
};

Loaded& Current() {
  static Loaded loaded;
  return loaded;
}

}  // namespace

std::optional<GameText::Table> GameText::Parse(std::string_view text, const std::string& label, std::string& error) {
  nlohmann::json strings;
  if (!VersionedFile::Section(text, label, "strings", strings, error)) return std::nullopt;
  Table table;
  for (const auto& [key, value] : strings.items()) {
    if (!value.is_string()) {
      error = label + ": \"" + key + "\": expected a text";
      return std::nullopt;
    }
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

std::vector<std::string> GameText::PreferredLanguages() { return SystemLocale::PreferredLanguages(); }

GameText::Table GameText::BuiltIn() {
  std::string error;
  if (auto table = Parse(kEnglishTable, "the built-in English table", error)) return std::move(*table);
  LogError(kModule, "{}", error);
  // With an empty table Get still answers, giving back each key as its own text.
  return {};
}

void GameText::Load(const std::filesystem::path& dir, const std::vector<std::string>& languages) {
  std::vector<std::string> tried = languages;
  tried.emplace_back("en");
  std::string error;
  for (const std::string& language : tried) {
    const std::filesystem::path file = dir / (language + ".json");
    // A language without a file is passed over silently; a file that exists but fails is logged,
    // and the next language gets its turn.
    if (!AssetReader::Exists(file)) continue;
    std::string text;
    std::optional<Table> table;
    if (AssetReader::ReadText(file, text, error)) table = Parse(text, file.string(), error);
    if (!table) {
      LogError(kModule, "{}", error);
      continue;
    }
    // Replacing the whole state also empties missing, so a key the new table lacks is reported
    // afresh.
    Current() = Loaded{language, std::move(*table), {}};
    return;
  }
  LogError(kModule, "{}: no string table could be read; the built-in English texts stand in", dir.string());
  Current() = Loaded{"en", BuiltIn(), {}};
}

// The reference leads to the live state, so its text changes with the next Load.
const std::string& GameText::language() { return Current().language; }

std::string GameText::Get(std::string_view key, std::initializer_list<std::string> args) {
  Loaded& loaded = Current();
  auto it = loaded.table.find(key);
  if (it == loaded.table.end()) {
    // emplace reports true only for a key not yet noted since the last Load, so a text asked for
    // every frame logs once.
    if (loaded.missing.emplace(key).second) LogWarning(kModule, "no text \"{}\" in the {} table", key, loaded.language);
    return std::string(key);
  }
  std::string out;
  const std::string& pattern = it->second;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // "{n}" with n a single digit names an argument; anything else is kept as written.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
        pattern[i + 1] <= '9') {
      // For "Air Time : {0}" with the one argument "12", n is 0, "12" is appended, and i moves on
      // to the closing brace, which the loop's own step passes. A "{1}" there would fail the test
      // below and be copied as written. Appended text is not scanned again, so braces inside an
      // argument stay.
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '0');
      if (n < args.size()) {
        out += *(args.begin() + n);
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace stuntline
