// The golden ride: a recorded timeline on the test track must end in exactly the
// stored state (the bike's pose, velocity and flags, the lifetime counters), bit
// for bit, in every build. A change that is meant to alter the ride updates the
// stored result with
//   STUNTLINE_UPDATE_GOLDEN=1 build/tests/content/content_tests --gtest_filter='GoldenRide.*'
// and says why in its commit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "StoredResult.h"

namespace {

constexpr int kFrames = 900;  // 15 s at the headless 60 Hz

TEST(GoldenRide, TheTestTrackRideEndsInTheStoredStateToTheBit) {
  const std::string dir = std::string(STUNTLINE_TEST_DATA) + "/golden/";
  std::ifstream timelineFile(dir + "TestTrack.timeline");
  ASSERT_TRUE(timelineFile) << "the golden timeline is in " << dir;
  std::stringstream timeline;
  timeline << timelineFile.rdbuf();

  stuntline::test::GameRun game;
  const auto r = game.Ride("TestTrack", timeline.str(), kFrames);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object() && r.report.contains("bike")) << r.output;
  const std::string goldenPath = dir + "TestTrack.golden.json";
  const std::string differs = stuntline::test::StoredResult::Check(stuntline::test::StoredResult::Of(r), goldenPath);
  if (stuntline::test::StoredResult::Updating()) GTEST_SKIP() << "stored a new golden result in " << goldenPath;
  EXPECT_EQ(differs, "");
}

}  // namespace
