#include "menu/Achievement.h"

#include <cmath>
#include <cstdio>

#include "platform/store/Preferences.h"
#include "state/GameText.h"
#include "state/PrefKeys.h"

namespace stuntline {

namespace {

constexpr int kPointsPerCourse = 5;  // a course finished without losing a life

// Counts show as whole numbers, the air time with one decimal, both rounded
// down so that a value short of its goal never shows as the goal; the nudge
// keeps a stored 3.6 (3.5999999 as a float) showing as 3.6. A value no number
// can show (a damaged store) shows as 0.
std::string Number(double value, bool decimal) {
  if (!std::isfinite(value)) value = 0;
  const double scale = decimal ? 10 : 1;
  char text[32];
  std::snprintf(text, sizeof text, decimal ? "%.1f" : "%.0f", std::floor(value * scale + 1e-4) / scale);
  return text;
}

}  // namespace

const std::array<Achievement, 8>& Achievement::All() {
  using M = Measure;
  static const std::array<Achievement, 8> all{{
      {M::BestAirTime, 10.0, PrefKeys::kFlyingAir, "achievementFlyingAir", "titleFlyingAir", "detailFlyingAir",
       "progressFlyingAir"},
      {M::BackFlips, 3000, PrefKeys::kSkilledBackFlipper, "achievementSkilledBackFlipper",
       "titleSkilledBackFlipper", "detailSkilledBackFlipper", "progressSkilledBackFlipper"},
      {M::FrontFlips, 3000, PrefKeys::kSkilledFrontFlipper, "achievementSkilledFrontFlipper",
       "titleSkilledFrontFlipper", "detailSkilledFrontFlipper", "progressSkilledFrontFlipper"},
      {M::Stars, 50, PrefKeys::kGetJackpot, "achievementGetJackpot", "titleGetJackpot", "detailGetJackpot",
       "progressGetJackpot"},
      {M::AllFlips, 5000, PrefKeys::kKingOfFlip, "achievementKingOfFlip", "titleKingOfFlip", "detailKingOfFlip",
       "progressKingOfFlip"},
      {M::Wheelie, 15, PrefKeys::kNoviceWheelie, "achievementNoviceWheelie", "titleNoviceWheelie",
       "detailNoviceWheelie", "progressNoviceWheelie"},
      {M::Coins, 10000, PrefKeys::kDoubleJackpot, "achievementDoubleJackpot", "titleDoubleJackpot",
       "detailDoubleJackpot", "progressDoubleJackpot"},
      {M::MasterPoints, 100, PrefKeys::kMasterAchievementsShow, "achievementMaster", "titleMaster", "detailMaster",
       "progressMaster"},
  }};
  return all;
}

double Achievement::Value(const Preferences& prefs, int totalStar) const {
  // Flip counts are added as wide numbers: two near the top of the range would overflow.
  const auto count = [&](const char* key) { return static_cast<double>(prefs.GetInt(key, 0)); };
  switch (measure) {
    case Measure::BestAirTime: {
      const double air = prefs.GetFloat(PrefKeys::kBestAirTime, 0);
      return std::isnan(air) ? 0 : air;
    }
    case Measure::BackFlips: return count(PrefKeys::kTotalBackFlip);
    case Measure::FrontFlips: return count(PrefKeys::kTotalFrontFlip);
    case Measure::Stars: return totalStar;
    case Measure::AllFlips: return count(PrefKeys::kTotalFrontFlip) + count(PrefKeys::kTotalBackFlip);
    case Measure::Wheelie: return count(PrefKeys::kOneWheelDriveTime);
    case Measure::Coins: return count(PrefKeys::kCoin);
    case Measure::MasterPoints: return count(PrefKeys::kMasterAchievements);
  }
  return 0;
}

bool Achievement::Announced(const Preferences& prefs) const { return prefs.GetInt(flag, 0) != 0; }

std::string Achievement::Progress(const Preferences& prefs, int totalStar) const {
  double value = Value(prefs, totalStar), target = goal;
  if (measure == Measure::MasterPoints) {  // shown as courses rather than points
    value /= kPointsPerCourse;
    target /= kPointsPerCourse;
  }
  const bool decimal = measure == Measure::BestAirTime;
  return GameText::Get(progressKey, {Number(value, decimal), Number(target, false)});
}

}  // namespace stuntline
