// The bike's frame handler rules that need no ride: the self-levelling torque
// in the air, the braking weight shift and its return, the jump permit and the
// one-wheel time.
#include "BikeTestKit.h"

namespace stuntline::test {
namespace {

using BikeFrameRulesTest = BikeFixture;

TEST_F(BikeFrameRulesTest, ANoseUpBikeInTheAirLevelsItselfWhileNoLeanIsHeld) {
  const struct {
    float angle;
    bool leanHeld;
    // Whether a turn towards nose down is expected. The rows put the lower limit above 30 and no
    // higher than 45, and the upper one between 170 and 190; at 90 only the held lean flag
    // prevents it.
    bool levels;
  } cases[] = {{30, false, false}, {45, false, true}, {120, false, true}, {170, false, true},
               {190, false, false}, {300, false, false}, {90, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    MakeBike(Vec3(0, 40, 0));
    // Turning the root carries body and wheels round together, and the height keeps the ground out
    // of the probes' reach.
    root->SetRotation(AngleAxisDegrees(c.angle, Vec3(0, 0, 1)));
    bike->leftORright = c.leanHeld;  // a lean flag without a lean: no lean torque either way
    // These frames let the bike's own physics step find that it is in the air, so inAir is not set
    // by hand.
    Frames(2, 0.02);
    ASSERT_TRUE(bike->inAir);
    ASSERT_NEAR(bike->BodyAngle(), c.angle, 0.5f);
    // Spin left from the frames above is cleared on each part, so what is measured later was
    // gained in the next two frames.
    for (Object* part : root->children())
      if (RigidBody* rb = part->GetComponent<RigidBody>()) rb->SetAngularVelocity(Vec3(0));
    Frames(2, 0.02);  // the torque of the first frame acts in the second's step
    const float spin = Body().angularVelocity().z;
    // Positive angles about z are nose up, so levelling shows as negative spin.
    if (c.levels) {
      EXPECT_LT(spin, -0.02f) << "nose down";
    } else {
      EXPECT_NEAR(spin, 0, 1e-4f);
    }
    DropBike();
  }
}

TEST_F(BikeFrameRulesTest, BrakingMovesTheWeightForwardAndLettingGoBringsItBack) {
  MakeBike();
  Frames(30, 0.02);
  ASSERT_FALSE(bike->inAir);
  const Vec3 init = bike->initCenterOfMassPosition, braking = bike->newCenterOfMassPosition;
  // Starting halfway leaves room to move towards either end, so a shift in the wrong direction
  // shows as clearly as a missing one.
  const Vec3 between = (init + braking) * 0.5f;
  // Each frame of 0.02 s moves it a quarter of the way at the braking rate of 25, 4% at the return rate of 2.
  const struct {
    const char* what;
    bool accelerate, brake, lean, inAir, canJump;
    float rearSpeed;
    Vec3 target;
    // The share of the remaining distance covered in one update: 0.02 x 25 = 0.5 when braking,
    // 0.02 x 2 = 0.04 when returning. With 0 the weight must stay put and the target does not
    // matter.
    float fraction;
  } cases[] = {
      {"braking while rolling forward", false, true, false, false, false, 3, braking, 0.5f},
      {"braking while rolling back", false, true, false, false, false, -1, braking, 0},
      {"braking with a lean held", false, true, true, false, false, 3, braking, 0},
      {"braking in the air", false, true, false, true, false, 3, braking, 0},
      {"throttle and brake", true, true, false, false, false, 3, braking, 0},
      {"let go", false, false, false, false, false, 3, init, 0.04f},
      {"let go just after a jump", false, false, false, false, true, 3, init, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case moves the centre of mass, so it is put back before the next.
    Body().SetCenterOfMass(between);
    bike->accelerate = c.accelerate;
    bike->brake = c.brake;
    bike->leftORright = c.lean;
    bike->inAir = c.inAir;
    bike->canJump = c.canJump;
    Rear().SetVelocity(Vec3(c.rearSpeed, 0, 0));
    // Calling the handler directly runs no physics step, so the probes cannot overwrite the inAir
    // set above. The frame time is still the 0.02 s of the last full frame.
    bike->Update();
    const Vec3 expected = between + (c.target - between) * c.fraction;
    EXPECT_NEAR(glm::distance(Body().centerOfMass(), expected), 0, 1e-5f);
  }
}

TEST_F(BikeFrameRulesTest, TheJumpPermitIsSetTurnedInTheAirAndClearedOnTheGroundWithoutThrottleOrBrake) {
  MakeBike();
  Frames(30, 0.02);
  const struct {
    const char* what;
    bool inAir, accelerate, brake;
    float angle;
    // The permit before and after one update. The two rows at 30 degrees differ only in this: near
    // level in the air, the handler neither sets nor clears it.
    bool before, after;
  } cases[] = {
      {"in the air, nose up past 40", true, false, false, 60, false, true},
      {"in the air, nose down", true, false, false, 320, false, true},
      {"in the air, near level", true, false, false, 30, false, false},
      {"in the air, near level, already set", true, false, false, 30, true, true},
      {"on the ground under throttle", false, true, false, 0, true, true},
      {"on the ground braking", false, false, true, 0, true, true},
      {"on the ground, let go", false, false, false, 0, true, false},
  };
  // The body is turned by hand below, away from its wheels, and gets this rotation back at the
  // end.
  const Quat level = Body().object().rotation();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Body().object().SetRotation(AngleAxisDegrees(c.angle, Vec3(0, 0, 1)));
    bike->inAir = c.inAir;
    bike->accelerate = c.accelerate;
    bike->brake = c.brake;
    bike->canJump = c.before;
    bike->Update();
    EXPECT_EQ(bike->canJump, c.after);
  }
  Body().object().SetRotation(level);
}

TEST_F(BikeFrameRulesTest, OneWheelTimeRunsWhileTheFrontWheelIsUpAndTheBikeCanBeRidden) {
  MakeBike();
  Frames(30, 0.02);
  const struct {
    bool frontUp, controllable;
    // One frame's length when the time runs. Starting from 1.0 also shows that a frame that does
    // not count leaves the time alone and does not reset it.
    float added;
  } cases[] = {{true, true, 0.02f}, {false, true, 0}, {true, false, 0}};
  for (const auto& c : cases) {
    // The two flags read as digits: 11, 1 and 10 for the three rows.
    SCOPED_TRACE(c.frontUp * 10 + c.controllable);
    BikeController::isControllable = c.controllable;
    bike->FrontWheelinAir = c.frontUp;
    bike->AirTimeFW = 1.0f;
    bike->Update();
    EXPECT_FLOAT_EQ(bike->AirTimeFW, 1.0f + c.added);
  }
  // The flag is static and outlives this bike, so it must not stay off.
  BikeController::isControllable = true;
}

}  // namespace
}  // namespace stuntline::test
