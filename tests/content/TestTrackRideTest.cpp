// The test track ridden by the real game, headless, from input timelines: the
// throttle, the on-screen buttons and their keys, a wheelie, the kicker's air
// time and a back flip off the tall ramp, read back from --report, --trace and
// --dump. The physics runs at a fixed step, so each timeline always gives the
// same ride; the timings sit in the middle of what works, not at its edge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameRun.h"

namespace {

using nlohmann::json;
using stuntline::test::GameResult;
using stuntline::test::GameRun;
using Ride = GameResult;

// The body's angle about z folded into (-180, 180]: 0 level, positive nose up.
double Pitch(const json& bike) {
  const double a = bike["angleZ"].get<double>();
  return a > 180 ? a - 360 : a;
}

class TestTrackRide : public ::testing::Test {
 protected:
  // Runs the timeline and checks that the game ran it to the end with a bike that is still in one piece.
  Ride RideOk(const std::string& timeline, int frames) {
    Ride r = game.Ride("TestTrack", timeline, frames);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.report.is_object() && r.report.contains("bike")) << r.output;
    EXPECT_EQ(static_cast<int>(r.trace.size()), frames);
    if (r.report.contains("bike")) {
      EXPECT_FALSE(r.Bike()["crash"].get<bool>());
      EXPECT_TRUE(r.Bike()["isControllable"].get<bool>());
    }
    return r;
  }

  GameRun game;
};

TEST_F(TestTrackRide, HoldingTheThrottleRidesPastFortyMetresWithTheCameraAlongside) {
  const Ride r = RideOk("0.0 key Up down\n", 228);  // 3.8 s
  ASSERT_TRUE(r.report.contains("bike"));
  EXPECT_GT(r.X(), 40.0);
  EXPECT_LT(r.X(), 60.0) << "still short of the kicker";
  EXPECT_TRUE(r.Bike()["onGround"].get<bool>());
  EXPECT_LT(std::abs(Pitch(r.Bike())), 5.0);
  EXPECT_NEAR(r.Bike()["position"][2].get<double>(), 0.0, 1e-3) << "the bike stays in the course's plane";
  // The camera trails the bike from the -z side, swung behind it at speed.
  const json& cam = r.report["camera"];
  EXPECT_NEAR(cam["position"][0].get<double>(), r.X(), 10.0);
  EXPECT_LT(cam["position"][2].get<double>(), -2.0);
  EXPECT_GT(cam["distance"].get<double>(), 5.0);
}

TEST_F(TestTrackRide, OnScreenButtonsAndTheirKeysSetTheRidersInputs) {
  const struct {
    const char* name;
    std::string timeline;
    bool accelerate, brake, left, right;
    double inputX, rearMass;
  } cases[] = {
      {"accelerate button", "0.1 press Canvas/Controls/Accelerate\n", true, false, false, false, 0, 5},
      {"W", "0.1 key W down\n", true, false, false, false, 0, 5},
      {"brake button", "0.1 press Canvas/Controls/Brake\n", false, true, false, false, 0, 5},
      {"S", "0.1 key S down\n", false, true, false, false, 0, 5},
      {"lean back button", "0.1 press Canvas/Controls/LeanBack\n", false, false, true, false, -1, 5},
      {"A", "0.1 key A down\n", false, false, true, false, -1, 5},
      {"lean forward button", "0.1 press Canvas/Controls/LeanForward\n", false, false, false, true, 1, 1},
      {"D", "0.1 key D down\n", false, false, false, true, 1, 1},
      {"released", "0.1 key Up down\n0.1 key Right down\n0.3 key Up up\n0.3 key Right up\n", false, false, false,
       false, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ride r = RideOk(c.timeline, 30);
    ASSERT_TRUE(r.report.contains("bike"));
    const json& b = r.Bike();
    EXPECT_EQ(b["accelerate"].get<bool>(), c.accelerate);
    EXPECT_EQ(b["brake"].get<bool>(), c.brake);
    EXPECT_EQ(b["left"].get<bool>(), c.left);
    EXPECT_EQ(b["right"].get<bool>(), c.right);
    EXPECT_EQ(b["leftORright"].get<bool>(), c.left || c.right);
    EXPECT_EQ(b["inputXValue"].get<double>(), c.inputX);
    EXPECT_EQ(b["rearWheelMass"].get<double>(), c.rearMass);
  }
}

TEST_F(TestTrackRide, JumpButtonLiftsBothWheelsClearAtRestAndAtWalkingPace) {
  const struct {
    const char* what;
    std::string timeline;
  } cases[] = {{"at rest", "1.0 key Space down\n1.1 key Space up\n"},
               {"at walking pace", "0.0 key Up down\n0.15 key Up up\n1.0 key Space down\n1.1 key Space up\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Ride r = RideOk(c.timeline, 150);
    double rest = 0, top = -1e9;
    bool bothClear = false;
    for (const json& f : r.trace) {
      const json& b = f["bike"];
      const double y = b["position"][1].get<double>();
      if (f["t"].get<double>() < 0.95) {
        rest = y;
        continue;
      }
      top = std::max(top, y);
      bothClear = bothClear || (b["inAir"].get<bool>() && b["FrontWheelinAir"].get<bool>());
    }
    EXPECT_GT(top - rest, 0.25) << "metres the body rose";
    EXPECT_TRUE(bothClear) << "both probes saw the wheels off the ground";
    EXPECT_NEAR(r.Bike()["position"][1].get<double>(), rest, 0.02) << "and lands again";
    EXPECT_LT(std::abs(Pitch(r.Bike())), 5.0);
  }
}

TEST_F(TestTrackRide, AThrottleKeyChosenInTheStoreRidesAndTheDefaultOnesNoLonger) {
  const struct {
    const char* timeline;
    bool rides;
  } cases[] = {{"0.1 key I down\n", true}, {"0.1 key Up down\n", false}, {"0.1 key W down\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeline);
    const Ride r = game.Ride("TestTrack", c.timeline, 60, {"--set", "bind.accelerate=I"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.report.contains("bike")) << r.output;
    EXPECT_EQ(r.Bike()["accelerate"].get<bool>(), c.rides);
    EXPECT_EQ(r.X() > 2.0, c.rides) << r.X();
  }
}

TEST_F(TestTrackRide, BrakingHardStopsTheBikeOnBothWheelsAndItRidesOnWhenReleased) {
  // Throttle from the start, then the brake for a while, then the throttle again a second after it.
  const struct {
    double throttle, brake;
  } cases[] = {{1.2, 0.8}, {0.4, 1.0}, {3.2, 2.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.throttle);
    const double released = c.throttle + c.brake, again = released + 1.0;
    const std::string timeline = "0.0 key Up down\n" + std::to_string(c.throttle) + " key Up up\n" +
                                 std::to_string(c.throttle) + " key Down down\n" + std::to_string(released) +
                                 " key Down up\n" + std::to_string(again) + " key Up down\n";
    const Ride r = RideOk(timeline, static_cast<int>((again + 1.5) * 60));
    double noseStand = 0, since = -1, stoppedAt = -1, xAgain = 0, xReleased = 0, drift = 0;
    for (const json& f : r.trace) {
      const json& b = f["bike"];
      const double t = f["t"].get<double>();
      // On the nose: the rear probe finds nothing while the front is down.
      if (b["inAir"].get<bool>() && Pitch(b) < -5) {
        if (since < 0) since = t;
        noseStand = std::max(noseStand, t - since);
      } else {
        since = -1;
      }
      if (t < released && t > c.throttle && stoppedAt < 0 && std::abs(b["velocity"][0].get<double>()) < 0.5)
        stoppedAt = t;
      if (t <= again) xAgain = b["position"][0].get<double>();
      if (t <= released) xReleased = b["position"][0].get<double>();
      else if (t <= again) drift = std::max(drift, std::abs(b["position"][0].get<double>() - xReleased));
      if (t > released - 0.2 && t < released) {
        EXPECT_FALSE(b["inAir"].get<bool>()) << t << " s: both wheels down at the end of the brake";
        EXPECT_FALSE(b["FrontWheelinAir"].get<bool>()) << t;
      }
      EXPECT_LT(b["AirTime"].get<double>(), 0.5) << t;
    }
    EXPECT_LE(noseStand, 0.5) << "seconds on the front wheel";
    EXPECT_GT(stoppedAt, 0) << "the bike stopped while the brake was held";
    EXPECT_LT(drift, 0.05) << "metres rolled with neither brake nor throttle: it stays stopped";
    EXPECT_GT(r.X() - xAgain, 3.0) << "and rode on under throttle";
  }
}

TEST_F(TestTrackRide, BrakingDownTheLandingSlopeKeepsTheRiderOnTheBike) {
  // Over the kicker, then the brake from the touchdown on the landing's downhill to its foot.
  const Ride r = RideOk("0.0 key Up down\n5.7 key Up up\n5.7 key Down down\n7.5 key Down up\n", 540);
  double lowest = 0;
  for (const json& f : r.trace)
    if (f["t"].get<double>() > 5.7) lowest = std::min(lowest, Pitch(f["bike"]));
  EXPECT_GT(lowest, -40.0) << "degrees nose down at the worst";
  EXPECT_FALSE(r.Bike()["inAir"].get<bool>());
  EXPECT_LT(std::abs(Pitch(r.Bike())), 10.0);
}

TEST_F(TestTrackRide, ABikeLeftAloneStaysWhereItStoppedForAMinute) {
  const Ride r = RideOk("# no input\n", 62 * 60);
  double settled = 0, farthest = 0;
  for (const json& f : r.trace) {
    const double t = f["t"].get<double>(), x = f["bike"]["position"][0].get<double>();
    if (t < 2.0) settled = x;
    else farthest = std::max(farthest, std::abs(x - settled));
  }
  EXPECT_LT(farthest, 0.05) << "metres from where it settled";
}

TEST_F(TestTrackRide, LeaningBackUnderThrottleHoldsAWheelieBeforeTheKicker) {
  // Lean back until the front is well up, let it settle for a moment, lean back again and hold.
  const Ride r = RideOk("0.0 key Up down\n1.0 key Left down\n2.6 key Left up\n2.8 key Left down\n", 250);
  double longest = 0, start = -1, highest = 0;
  for (const json& f : r.trace) {
    const json& b = f["bike"];
    if (b["position"][0].get<double>() > 58) break;
    const double t = f["t"].get<double>();
    highest = std::max(highest, Pitch(b));
    const bool oneWheel = b["FrontWheelinAir"].get<bool>() && !b["inAir"].get<bool>();
    // The rear probe sees the ground or nothing, never the bike's own parts (after the first step).
    if (t > 0.05) {
      EXPECT_TRUE(b["onGround"].get<bool>() || b["inAir"].get<bool>()) << t;
    }
    if (!oneWheel) start = -1;
    else if (start < 0) start = t;
    else longest = std::max(longest, t - start);
  }
  EXPECT_GT(longest, 1.2) << "seconds on the rear wheel";
  EXPECT_GT(highest, 15.0);
  EXPECT_LT(highest, 60.0) << "the front came up without looping out";
}

TEST_F(TestTrackRide, KickerGivesAirTimeAndTheBikeRidesOnFromTheLanding) {
  const Ride r = RideOk("0.0 key Up down\n", 420);  // 7 s
  double air = 0, takeOff = 0, touchDown = 0;
  bool flying = false;
  for (const json& f : r.trace) {
    const json& b = f["bike"];
    const double x = b["position"][0].get<double>();
    if (x < 60 || x > 110) continue;
    const bool inAir = b["inAir"].get<bool>();
    if (inAir && !flying && takeOff == 0) takeOff = x;
    if (!inAir && flying && touchDown == 0) touchDown = x;
    flying = inAir;
    air = std::max(air, b["AirTime"].get<double>());
  }
  EXPECT_GT(air, 0.35) << "seconds in the air";
  EXPECT_GT(takeOff, 69.0) << "the flight starts at the lip";
  EXPECT_GT(touchDown, 78.0) << "and clears the gap";
  EXPECT_GT(r.X(), 110.0);
  EXPECT_FALSE(r.Bike()["inAir"].get<bool>());
  EXPECT_LT(std::abs(Pitch(r.Bike())), 15.0);
}

TEST_F(TestTrackRide, HoldingLeanBackOffTheTallRampTurnsABackFlip) {
  // The lip is reached at about 7.8 s; a lean from 8.0 to 8.5 s held 1.2 to 1.6 s brings the bike
  // round onto its wheels.
  const Ride r = RideOk("0.0 key Up down\n8.3 key Left down\n9.9 key Left up\n", 780);  // 13 s
  EXPECT_EQ(r.Label("FlipLabel"), "Back Flip\n+1");
  EXPECT_EQ(r.report["prefs"]["TotalBackFlip"]["value"], 1);
  const json* animator = nullptr;
  for (const json& o : r.dump["objects"])
    if (o["name"] == "FlipLabel")
      for (const json& c : o["components"])
        if (c["type"] == "Animator") animator = &c;
  ASSERT_NE(animator, nullptr) << "the flip label pops through its animator";
  EXPECT_EQ((*animator)["state"], "FlipTextAmin");
  double turned = 0, last = 0;
  bool first = true;
  for (const json& f : r.trace) {
    const double t = f["t"].get<double>();
    if (t < 7.0 || t > 11.5) continue;  // from level ground before the ramp to level again
    const double a = f["bike"]["angleZ"].get<double>();
    if (!first) {
      double d = a - last;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      turned += d;
    }
    last = a;
    first = false;
  }
  EXPECT_GT(turned, 300.0) << "degrees nose-up over the flight";
  EXPECT_LT(turned, 420.0);
  EXPECT_GT(r.X(), 200.0) << "rode away from the landing";
  EXPECT_FALSE(r.Bike()["inAir"].get<bool>());
  EXPECT_LT(std::abs(Pitch(r.Bike())), 15.0);
}

TEST_F(TestTrackRide, APauseMidFlightLeavesTheRideAsIfItHadNotHappened) {
  // The back flip ride, paused for two seconds in the air: every clock, the
  // bike, the timer and the lifetime counters carry on from where they stood.
  const Ride plain = RideOk("0.0 key Up down\n8.3 key Left down\n9.9 key Left up\n", 780);
  const Ride paused =
      game.Ride("TestTrack", "0.0 key Up down\n8.3 key Left down\n9.0 pause\n11.0 resume\n11.9 key Left up\n", 900);
  ASSERT_EQ(paused.exitCode, 0) << paused.output;
  ASSERT_TRUE(plain.report.contains("bike"));
  ASSERT_TRUE(paused.report.contains("bike"));
  ASSERT_EQ(plain.report["prefs"]["TotalBackFlip"]["value"], 1) << "the flip the pause falls in";
  EXPECT_EQ(paused.report["frames"], 780) << "the paused frames are not the game's";
  EXPECT_EQ(paused.report["time"], plain.report["time"]);
  EXPECT_EQ(paused.report["globals"], plain.report["globals"]) << "the timer";
  EXPECT_EQ(paused.report["prefs"], plain.report["prefs"]) << "the counters";
  EXPECT_EQ(paused.Bike(), plain.Bike());
  EXPECT_EQ(paused.report["camera"], plain.report["camera"]);
  ASSERT_EQ(paused.trace.size(), plain.trace.size());
  for (std::size_t i = 0; i < plain.trace.size(); ++i) ASSERT_EQ(paused.trace[i], plain.trace[i]) << "frame " << i;
  EXPECT_EQ(paused.dump, plain.dump);
}

}  // namespace
