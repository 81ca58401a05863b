// The ground probes' rules: what a ray under each wheel finds, and what the
// bike makes of it.
#include <gtest/gtest.h>

#include "bike/GroundProbe.h"

namespace stuntline::test {
namespace {

using Finding = GroundProbe::Finding;

TEST(GroundProbeTest, TheRearProbeDecidesGroundAndAirTheFrontOnlyItsWheel) {
  const struct {
    Finding rear, front;
    bool onGround, inAir, frontWheelInAir;
  } cases[] = {
      {Finding::Ground, Finding::Ground, true, false, false},
      {Finding::Nothing, Finding::Nothing, false, true, true},
      {Finding::Ground, Finding::Nothing, true, false, true},  // a wheelie
      {Finding::Nothing, Finding::Ground, false, true, false},  // a stoppie counts as in the air
      {Finding::OtherCollider, Finding::Ground, false, false, false},  // neither ground nor air
      {Finding::OtherCollider, Finding::OtherCollider, false, false, false},
      {Finding::Ground, Finding::OtherCollider, true, false, false},
  };
  for (const auto& c : cases) {
    const GroundProbe::State s = GroundProbe::Read(c.rear, c.front);
    SCOPED_TRACE(static_cast<int>(c.rear) * 10 + static_cast<int>(c.front));
    EXPECT_EQ(s.onGround, c.onGround);
    EXPECT_EQ(s.inAir, c.inAir);
    EXPECT_EQ(s.frontWheelInAir, c.frontWheelInAir);
  }
}

TEST(GroundProbeTest, AnyColliderEndsTheTimeOffTheGround) {
  EXPECT_TRUE(GroundProbe::Touches(Finding::Ground));
  EXPECT_TRUE(GroundProbe::Touches(Finding::OtherCollider));
  EXPECT_FALSE(GroundProbe::Touches(Finding::Nothing));
}

TEST(GroundProbeTest, ARayLooksPastTheTyreByTheMargin) {
  EXPECT_FLOAT_EQ(GroundProbe().Length(0.37f), 0.57f);
  EXPECT_FLOAT_EQ(GroundProbe(0.05f).Length(0.37f), 0.42f);
  EXPECT_FLOAT_EQ(GroundProbe(0.05f).Length(0.0f), 0.05f);
}

}  // namespace
}  // namespace stuntline::test
