#pragma once
// The texts the game builds (labels, messages), from one string table in the
// assets, strings/<language>.json, in the system's preferred language:
//
//   {"version": 1, "strings": {"airTime": "Air Time : {0}", ...}}
//
// English is the default and, for now, the only language shipped. {0}, {1}...
// are replaced by the arguments. Without a readable table the built-in English
// texts stand in; a text the table lacks is one log line and its key stands in.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stuntline {

class GameText {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  /// Parse a string table; nullopt with one error line naming the label and the key.
  static std::optional<Table> Parse(std::string_view text, const std::string& label, std::string& error);
  /// The shipped English table, built into the game: it stands in when no table can be read.
  static Table BuiltIn();
  /// The system's preferred languages, most wanted first ("fr", "en").
  static std::vector<std::string> PreferredLanguages();
  /// Read the table of the first of the languages shipped in dir, else English; one
  /// log line and an empty table when neither reads.
  static void Load(const std::filesystem::path& dir, const std::vector<std::string>& languages);
  /// The language of the table in use ("en").
  static const std::string& language();

  /// A text with its {0}, {1}... replaced by the arguments.
  static std::string Get(std::string_view key, std::initializer_list<std::string> args = {});
};

}  // namespace stuntline
