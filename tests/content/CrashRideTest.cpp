// A crash on course 1 as the real game plays it: the bike, let off the
// throttle too early, falls short of the first landing and rolls back onto
// the bomb. The rider leaves the bike as a limp figure, comes to rest lying
// on the ground (not through it, not flung off), and the fail panel shows
// about six real seconds after the crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "GameRun.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;

struct CrashRun {
  GameResult result;
  int crashFrame = -1;  // first traced frame with the crash set, -1 for none
  double crashTime = 0;
};

CrashRun RideIntoTheBomb(double quitAt) {
  GameRun game;
  const std::string timeline = game.Write("crash.timeline",
                                          "0.3  click Canvas/StartingPanel/Box/Go\n"
                                          "0.5  key Up down\n"
                                          "1.9  key Up up\n" +
                                              std::to_string(quitAt) + " quit\n");
  CrashRun run;
  run.result = game.Run({"--level", "1", "--input", timeline, "--prefs", game.PrefsFile().string(), "--dump",
                         game.DumpFile().string(), "--trace", game.TraceFile().string()});
  for (std::size_t i = 0; i < run.result.trace.size(); ++i)
    if (run.result.trace[i]["bike"]["crash"].get<bool>()) {
      run.crashFrame = static_cast<int>(i);
      run.crashTime = run.result.trace[i]["t"].get<double>();
      break;
    }
  return run;
}

bool Shown(const GameResult& r, const std::string& path) {
  const json* o = r.Object(path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

bool HasBody(const json& o) {
  for (const json& c : o["components"])
    if (c["type"] == "RigidBody") return true;
  return false;
}

// Every body of the thrown rider by path, with its position.
std::map<std::string, json> RiderBodies(const GameResult& r) {
  std::map<std::string, json> parts;
  for (const json& o : r.dump["objects"]) {
    const std::string path = o["path"].get<std::string>();
    if ((path == "Rider" || path.rfind("Rider/", 0) == 0) && HasBody(o)) parts[path] = o["position"];
  }
  return parts;
}

TEST(CrashRide, TheRiderTumblesOffAndLiesStillBeforeTheFailPanelShows) {
  const CrashRun early = RideIntoTheBomb(14.8);
  const CrashRun late = RideIntoTheBomb(17.0);
  const CrashRun later = RideIntoTheBomb(18.0);
  for (const CrashRun* run : {&early, &late, &later}) {
    ASSERT_EQ(run->result.exitCode, 0) << run->result.output;
    ASSERT_GE(run->crashFrame, 0) << "the bike never met the bomb";
  }
  // Headless runs repeat: the three rides are one ride cut at three times.
  EXPECT_EQ(early.crashFrame, later.crashFrame);

  // The fail panel: not yet 5.5 s after the crash, shown 7.5 s after it.
  ASSERT_LT(14.8 - early.crashTime, 6.0);
  ASSERT_GT(17.0 - late.crashTime, 6.5);
  EXPECT_FALSE(Shown(early.result, "Canvas/GameOverPanel"));
  EXPECT_TRUE(Shown(late.result, "Canvas/GameOverPanel"));

  // The rider has left the bike: a root object of its own, tagged as fallen off.
  const json* rider = later.result.Object("Rider");
  ASSERT_NE(rider, nullptr) << "the rider is still under the bike";
  EXPECT_EQ((*rider)["tag"], "DeadMan");
  const json* bike = later.result.Object("Bike/Body");
  ASSERT_NE(bike, nullptr);
  const auto& r = (*rider)["position"];
  const auto& b = (*bike)["position"];
  EXPECT_GT(std::hypot(r[0].get<double>() - b[0].get<double>(), r[1].get<double>() - b[1].get<double>()), 1.0)
      << "the bike and its rider lie apart";

  // Limp: the torso, head, arms and legs each a body of its own, all lying on the course's ground
  // (y = 0): nothing under it, nothing still up on the bike's seat.
  const auto late_parts = RiderBodies(late.result);
  const auto parts = RiderBodies(later.result);
  ASSERT_GE(parts.size(), 11u) << "pelvis, torso, head, two arms and two legs in two parts each";
  for (const auto& [path, at] : parts) {
    SCOPED_TRACE(path);
    const double y = at[1].get<double>();
    EXPECT_GT(y, -0.02) << "through the ground";
    EXPECT_LT(y, 0.45) << "not lying on the ground";
    EXPECT_LT(std::abs(at[2].get<double>()), 1.5) << "flung off the track";
    // At rest: a real second (half a game second) later nothing has moved more than 10 cm.
    ASSERT_TRUE(late_parts.contains(path));
    const auto& before = late_parts.at(path);
    double moved = 0;
    for (int axis = 0; axis < 3; ++axis) moved = std::max(moved, std::abs(at[axis].get<double>() - before[axis].get<double>()));
    EXPECT_LT(moved, 0.1);
  }
}

}  // namespace
