#pragma once
// The rules every course root keeps, checked on a course loaded in a real engine
// with its physics: what the game's classes look up (checkpoints, stars, finish,
// navigation, bombs, water, coins), every checkpoint, star and coin within reach
// of the road, the bike's spawn at each checkpoint resting on "Ground", nothing
// solid on the line thin enough for a wheel to skip in one physics step at the
// bike's top speed, and the finish across the road's whole width. Each finding
// names the object's path and the rule it breaks.
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace stuntline {

class Engine;

struct CourseFinding {
  std::string path;
  std::string rule;
};

class CourseChecker {
 public:
  /// The road pieces' width across the course, metres.
  static constexpr float kRoadWidth = 4.0f;
  /// Highest a pickup may float over the road: about the top of a jump off the tall ramp, metres.
  static constexpr float kReach = 14.0f;

  explicit CourseChecker(Engine& engine) : engine_(engine) {}

  /// The findings on the course under root (its bike standing at checkpoint "0").
  std::vector<CourseFinding> Check(const Object& root);

 private:
  void Contracts(const Object& root);
  void Road(const Object& root, float finishX);
  void Pickups(const Object& root, float finishX);
  void Spawns(const Object& root);
  void ThinColliders(const Object& root, float finishX);
  void FinishWidth(const Object& root);
  void Find(const Object& o, const std::string& rule) { findings_.push_back({o.Path(), rule}); }
  void Find(const std::string& path, const std::string& rule) { findings_.push_back({path, rule}); }

  Engine& engine_;
  std::vector<CourseFinding> findings_;
};

}  // namespace stuntline
