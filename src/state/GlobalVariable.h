#pragma once
// The game-wide values that outlive a scene change, and the once-a-second copy
// of the coin balance into the preference store. One copy lives for the whole
// run; a further one removes itself at its creation.
#include <filesystem>

#include "platform/core/Behaviour.h"
#include "state/CourseCatalogue.h"

namespace stuntline {

class GlobalVariable : public Behaviour {
 public:
  // In declaration order; 0 when the app starts.
  static int Coin;           // the coin balance, the one authoritative copy
  static int SelectedLevel;  // 0 the tutorial course, 1 to 20 the courses
  static int time;           // kept for saved-state compatibility; nothing reads it
  static int Star;           // nothing reads it
  static int LevelCoin;      // coin pickups touched since the app started
  static int PlayerLife;     // lives left in this run
  static int TotalStar;      // stars earned over all courses
  static int LevelpikCoin;   // star pickups collected in this run
  static int LevelPassTime;  // target time of the selected course, seconds
  static int LevelPassCoin;  // star pickups needed for the all-stars star (3)

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  /// Write the balance to "Coin", then again after every second of game time.
  Routine Save();

  /// Target time of a course in whole seconds, from the course catalogue; -1 outside 0 to 20.
  static int CourseTargetTime(int course);
  /// Read the course catalogue file; one that cannot be read leaves the built-in targets, with one log line.
  static void LoadCourses(const std::filesystem::path& catalogue);
  /// The courses in force: the catalogue read last, or the built-in targets.
  static const CourseCatalogue& Courses();

 private:
  void WriteCoin();
  bool duplicate_ = false;  // a second copy, removing itself
};

}  // namespace stuntline
