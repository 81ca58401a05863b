#pragma once
// Every key the game keeps in the preference store, in one place. A key's name
// and type never change once shipped: saved games depend on them.
#include <string>

namespace stuntline::PrefKeys {

// Progress and course results.
inline constexpr const char* kCoin = "Coin";                        // int, 0
inline constexpr const char* kLvlComplete = "lvl_complete";         // int, 0
inline constexpr const char* kSavePoint = "SavePoint";              // int, 0
inline constexpr const char* kTutorial = "Tutorial";                // int, 0
/// "LevelPass"+n: course n finished (its first star). int, 0.
inline std::string LevelPass(int n) { return "LevelPass" + std::to_string(n); }
/// "Level"+n+"Coinpik": course n finished with every star pickup. int, 0.
inline std::string LevelCoinpik(int n) { return "Level" + std::to_string(n) + "Coinpik"; }
/// "Level"+n+"TimePass": course n finished within its target time. int, 0.
inline std::string LevelTimePass(int n) { return "Level" + std::to_string(n) + "TimePass"; }
/// "Completed_Level_"+n: course n completed. int, 0.
inline std::string CompletedLevel(int n) { return "Completed_Level_" + std::to_string(n); }

// Lifetime counters and achievements.
inline constexpr const char* kTotalFrontFlip = "TotalFrontFlip";        // int, 0
inline constexpr const char* kTotalBackFlip = "TotalBackFlip";          // int, 0
inline constexpr const char* kBestAirTime = "BestAirTime";              // float, 0
inline constexpr const char* kOneWheelDriveTime = "OneWheelDriveTime";  // int, 0 (whole seconds)
inline constexpr const char* kMasterAchievements = "MasterAchievements";  // int, 0
/// "Level"+n+"Achi": course n paid its achievement points. int, 0.
inline std::string LevelAchi(int n) { return "Level" + std::to_string(n) + "Achi"; }
inline constexpr const char* kFlyingAir = "FlyingAir";
inline constexpr const char* kSkilledBackFlipper = "SkilledBackFlipper";
inline constexpr const char* kSkilledFrontFlipper = "SkilledFrontFlipper";
inline constexpr const char* kGetJackpot = "GetJackpot";
inline constexpr const char* kKingOfFlip = "KingOfFlip";
inline constexpr const char* kNoviceWheelie = "noviceWheelie";
inline constexpr const char* kDoubleJackpot = "DoubleJackpot";
inline constexpr const char* kMasterAchievementsShow = "MasterAchievementsShow";

// Settings.
inline constexpr const char* kMusic = "Music";          // int: 1 on, 0 off
inline constexpr const char* kSound = "Sound";          // int, 1
inline constexpr const char* kControl = "CONTROL";      // string, "BUTTON" or "TILT"
inline constexpr const char* kControlBy = "CONTROLBY";  // string, "BUTTON"
inline constexpr const char* kButton = "BUTTON";
inline constexpr const char* kTilt = "TILT";

// Customisation.
inline constexpr const char* kBikeTexture = "BikeTexture";
inline constexpr const char* kBikewheelTexture = "BikewheelTexture";
inline constexpr const char* kBikeRimTexture = "BikeRimTexture";
inline constexpr const char* kManTshrt = "ManTshrt";
inline constexpr const char* kManBootTexture = "ManBootTexture";
inline constexpr const char* kManPantTexture = "ManPantTexture";
inline constexpr const char* kManGloseTexture = "ManGloseTexture";
inline constexpr const char* kBikeColor = "BikeColor";  // string, "1 1 1"
/// A shop item bought: the shop list's panel name followed by the item number. int, 0.
inline std::string ShopItem(const std::string& listName, int item) { return listName + std::to_string(item); }

// Cross-promotion.
inline constexpr const char* kAppId = "App_ID";
inline constexpr const char* kTotalCount = "totalcount";
inline constexpr const char* kCustomMoreAppLen = "custom_more_app_len";
inline constexpr const char* kMoreApplinksLen = "more_applinks_len";
inline constexpr const char* kHaveAd = "HaveAd";
inline constexpr const char* kHaveLandscapeAd = "HaveLandscapeAd";
inline std::string Applink(int k) { return "Applink" + std::to_string(k); }
inline std::string MoreAppName(int k) { return "MoreAppName" + std::to_string(k); }
inline std::string MoreAppPkgName(int k) { return "MoreAppPkgName" + std::to_string(k); }
inline std::string MoreAppLink(int m) { return "MoreAppLink" + std::to_string(m); }

// Key bindings.
/// "bind."+action: the player's keys for an action, names joined by commas
/// (state/KeyBindings.h). No other key has a dot in it, so these never meet the game's. string.
inline std::string Binding(const std::string& action) { return "bind." + action; }

// Rating.
inline constexpr const char* kRateupDone = "RateupDone";

}  // namespace stuntline::PrefKeys
