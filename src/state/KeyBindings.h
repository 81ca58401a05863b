#pragma once
// Which keys play which action: the defaults in assets/input/bindings.json,
//
//   {"version": 1, "bindings": {"accelerate": ["Up", "W"], "back": ["Escape", "AC Back"], ...}}
//
// and the player's own choices in the store, one text per action under
// PrefKeys::Binding(action), key names joined by commas ("Up,W"). Keys are named
// by their place on a US keyboard; the input service reads them by place.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stuntline {

class Engine;
class Preferences;

class KeyBindings {
 public:
  using Table = std::map<std::string, std::vector<std::string>>;

  /// Parse bindings text; nullopt with one error line naming the label and the action.
  static std::optional<Table> Parse(std::string_view text, const std::string& label, std::string& error);
  /// The shipped defaults, standing in when the file cannot be read.
  static Table BuiltIn();
  /// The defaults file's table, or the built-in one after one log line.
  static Table Defaults(const std::filesystem::path& file);

  /// Key names as the store keeps them, and back; empty names are dropped.
  static std::string Join(const std::vector<std::string>& names);
  static std::vector<std::string> Split(std::string_view stored);

  /// The defaults with the stored choices over them, handed to the input service.
  static void Apply(Engine& engine);
  /// Store the player's keys for one action and apply them at once.
  static void Store(Engine& engine, const std::string& action, const std::vector<std::string>& names);
};

}  // namespace stuntline
