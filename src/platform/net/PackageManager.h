#pragma once
// Which apps are installed on the device. A phone asks its package manager;
// the desktop stand-in reads a list of installed package ids, one a line, from
// a file in the game's data folder, and the input timeline's "install PKG"
// adds one, as coming back from the store with the app installed would.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/ScriptAction.h"
#include "platform/core/Service.h"

namespace stuntline {

class PackageManager : public EngineService, public ScriptActionTarget {
 public:
  /// The list's file name in the data folder.
  static constexpr const char* kListFile = "installed-packages";

  /// The stand-in over the list in dataDir (none: nothing is installed and nothing can be).
  explicit PackageManager(std::filesystem::path dataDir);

  /// Whether a package id names an installed app; false for anything that is not a package id.
  bool IsAppInstalled(std::string_view packageId) const;
  /// Add an app to the list; false (one log line) when the id is malformed or the list cannot be written.
  bool Install(std::string_view packageId);
  /// Whether text is a package id: two or more dot-separated names of letters, digits and underscores, each starting with a letter.
  static bool IsPackageId(std::string_view text);

  /// "install PKG".
  bool TakeScriptAction(const ScriptAction& action) override;

 private:
  std::filesystem::path listFile_;
};

}  // namespace stuntline
