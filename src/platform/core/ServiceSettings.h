#pragma once
// The addresses and identifiers the game's outside services use, and whether
// a new player is offered the tutorial: assets/services.json.
//
//   {"version": 1,
//    "feedBase": "https://feed.example.com",       scheme and host of the promotion feed
//    "probeUrl": "https://www.example.com/",       the page fetched to see whether the network is there
//    "packageId": "io.github.stuntline.Stuntline", the game's own package id
//    "productName": "Stuntline",
//    "fallbackPackageId": "...",                   the store page opened before any promotion is cached
//    "developerId": "Stuntline",                   the maker's page in the store
//    "storeBase": "https://play.google.com",       scheme and host of the store's pages
//    "tutorialDecision": true,                     whether a new player is offered the tutorial
//    "tutorialSteps": 2,                           steps reported before a tutorial counts as complete
//    "connectTimeout": 10,                         seconds a transfer may take to reach its server
//    "transferTimeout": 30}                        seconds a whole transfer may take
//
// Every key but "version" may be left out and keeps its default. An unknown
// key or a value of the wrong shape is an error naming the file and the key;
// a run may override any key (--service KEY=VALUE).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"

namespace stuntline {

class ServiceSettings : public EngineService {
 public:
  /// The file's name inside the asset folder.
  static constexpr const char* kFile = "services.json";

  std::string feedBase = "http://127.0.0.1:9";  // the discard port: nothing answers until a feed is set
  std::string probeUrl = "http://127.0.0.1:9/";
  std::string packageId = "io.github.stuntline.Stuntline";
  std::string productName = "Stuntline";
  std::string fallbackPackageId = "io.github.stuntline.Stuntline";
  std::string developerId = "Stuntline";
  std::string storeBase = "https://play.google.com";
  bool tutorialDecision = true;
  int tutorialSteps = 2;  // the tutorial's finish reports two
  static constexpr int kMaxTutorialSteps = 100;
  double connectTimeout = 10;   // seconds
  double transferTimeout = 30;  // seconds
  /// The range a timeout may take, in seconds.
  static constexpr double kMinTimeout = 0.05;
  static constexpr double kMaxTimeout = 600;

  /// The keys a file or an override may set, in file order.
  static const std::vector<std::string>& Keys();
  /// Parse settings text over the defaults; nullopt with one error line ("label: key: why").
  static std::optional<ServiceSettings> Parse(std::string_view text, const std::string& label, std::string& error);
  /// Read the file through the asset reader; one that cannot be read is the defaults with one log line.
  static std::optional<ServiceSettings> Load(const std::filesystem::path& file, std::string& error);
  /// Set one key from its text ("true"/"false" for the decision, digits for the steps); false with error ("key: why").
  bool Set(const std::string& key, const std::string& value, std::string& error);
  /// Split and check one KEY=VALUE override against the defaults; false with error.
  static bool CheckOverride(const std::string& text, std::string& key, std::string& value, std::string& error);
};

}  // namespace stuntline
