#pragma once
// The eight lifetime achievements, in the order they are tested: what each
// measures, its goal, the store key that marks it announced and its texts
// (keys of the string table). Each is announced once; nothing takes one back.
#include <array>
#include <string>

namespace stuntline {

class Preferences;

class Achievement {
 public:
  /// What an achievement measures.
  enum class Measure { BestAirTime, BackFlips, FrontFlips, Stars, AllFlips, Wheelie, Coins, MasterPoints };

  Measure measure;
  double goal;             // the value that earns it, in the measure's units
  const char* flag;        // the store key set to 1 once announced
  const char* messageKey;  // the announcement
  const char* titleKey;    // its name on the achievements panel
  const char* detailKey;   // what earns it
  const char* progressKey; // "{0} / {1} ..." with the value and the goal

  /// The eight, in testing order.
  static const std::array<Achievement, 8>& All();

  /// The measured value: stored counters, or the stars counted by the menu.
  double Value(const Preferences& prefs, int totalStar) const;
  /// The value has reached the goal.
  bool Earned(const Preferences& prefs, int totalStar) const { return Value(prefs, totalStar) >= goal; }
  /// True once its announced-flag is set.
  bool Announced(const Preferences& prefs) const;
  /// The progress line, e.g. "1204 / 3000 back flips".
  std::string Progress(const Preferences& prefs, int totalStar) const;
};

}  // namespace stuntline
