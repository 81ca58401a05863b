/*
 * Builds the table of actions and keys from the defaults file and the player's stored choices, and
 * hands it to the input service. Apply starts from Defaults, which falls back to BuiltIn when
 * reading or Parse fails, then puts a stored choice over an action's keys. Store writes one action
 * through Join, and Split undoes that at the next Apply.
 */
#include "state/KeyBindings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"
#include "state/VersionedFile.h"

namespace stuntline {

namespace {

constexpr std::string_view kModule = "bindings";

}  // namespace

std::optional<KeyBindings::Table> KeyBindings::Parse(std::string_view text, const std::string& label,
                                                     std::string& error) {
  nlohmann::json bindings;
  if (!VersionedFile::Section(text, label, "bindings", bindings, error)) return std::nullopt;
  auto fail = [&](const std::string& why) {
    error = label + ": " + why;
    return std::nullopt;
  };
  Table table;
  for (const auto& [action, keys] : bindings.items()) {
    if (action.empty()) return fail("an action without a name");
    if (!keys.is_array()) return fail("\"" + action + "\": expected a list of key names");
    std::vector<std::string>& names = table[action];
    for (const auto& key : keys) {
      if (!key.is_string() || key.get<std::string>().empty())
        return fail("\"" + action + "\": expected key names, not " + key.dump());
      names.push_back(key.get<std::string>());
    }
  }
  return table;
}

KeyBindings::Table KeyBindings::BuiltIn() {
  return {{"accelerate", {"Up", "W"}},  {"brake", {"Down", "S"}}, {"leanBack", {"Left", "A"}},
          {"leanForward", {"Right", "D"}}, {"jump", {"Space"}},      {"back", {"Escape", "AC Back"}}};
}

KeyBindings::Table KeyBindings::Defaults(const std::filesystem::path& file) {
  std::string text, error;
  std::optional<Table> table;
  if (AssetReader::ReadText(file, text, error)) table = Parse(text, file.string(), error);
  if (table) return std::move(*table);
  LogError(kModule, "{}; the built-in keys stand in", error);
  return BuiltIn();
}

// A name must hold no comma and no space at either end, or Split gives back something else; the
// inner space of "AC Back" survives.
std::string KeyBindings::Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    if (!out.empty()) out += ',';
    out += name;
  }
  return out;
}

// For " Up ,,W" the pieces are " Up ", an empty one and "W"; trimming and dropping leave "Up" and
// "W". A text of commas or spaces alone gives an empty list.
std::vector<std::string> KeyBindings::Split(std::string_view stored) {
  std::vector<std::string> names;
  while (!stored.empty()) {
    const std::size_t comma = stored.find(',');
    std::string_view name = stored.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) names.emplace_back(name);
    // npos + 1 wraps round to 0, so without this break the last name would never be removed and
    // the loop would not end.
    if (comma == std::string_view::npos) break;
    stored.remove_prefix(comma + 1);
  }
  return names;
}

void KeyBindings::Apply(Engine& engine) {
  Input* input = engine.Service<Input>();
  if (!input) return;
  const Preferences* prefs = engine.Service<Preferences>();
  // Only actions in the defaults table are visited, so a stored choice for another action is not
  // applied.
  for (const auto& [action, defaults] : Defaults(engine.AssetPath("input/bindings.json"))) {
    const std::string key = PrefKeys::Binding(action);
    // HasKey tells an action without a choice, which takes its defaults quietly, from a stored
    // text that names no key, such as ",", which is logged below.
    std::vector<std::string> names = prefs && prefs->HasKey(key) ? Split(prefs->GetString(key)) : defaults;
    if (names.empty()) {
      // A stored choice with no key in it would leave the action unplayable.
      LogWarning(kModule, "\"{}\" is stored without a key; the default keys stand in", key);
      names = defaults;
    }
    input->SetBinding(action, names);
  }
}

// The two services are independent: without a store the keys last only until the next Apply, and
// without an input service they are just saved.
void KeyBindings::Store(Engine& engine, const std::string& action, const std::vector<std::string>& names) {
  if (Preferences* prefs = engine.Service<Preferences>()) prefs->SetString(PrefKeys::Binding(action), Join(names));
  if (Input* input = engine.Service<Input>()) input->SetBinding(action, names);
}

}  // namespace stuntline
