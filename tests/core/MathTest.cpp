/*
 * Checks the maths layer's conventions against worked values: the Euler order and wrap, quaternion
 * blending and aiming, scalar helpers, rounding, colour and seeded random draws. Rotations are
 * compared by the angle between them and Euler angles by their wrapped difference, so most
 * rotation tests lean on AngleBetween or DeltaAngle, and a fault in either shows up well beyond
 * its own test. Each test builds its own inputs and generators, so the tests can run in any order.
 * Random inputs come from fixed seeds, which makes a failure repeatable.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace stuntline {
namespace {

// A positive angle about this axis turns +x towards +y.
constexpr Vec3 kZ{0.0f, 0.0f, 1.0f};

void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Components are not compared, because q and -q are the same rotation and functions here may
// return either. A NaN angle fails too, since NaN <= tolerance is false.
void ExpectSameRotation(Quat actual, Quat expected, float toleranceDeg = 1e-3f) {
  EXPECT_LE(AngleBetween(actual, expected), toleranceDeg)
      << "actual (x,y,z,w) = " << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w;
}

// The range is half open, so a tiny negative angle that rounds up to 360 must fail.
// ExpectAnglesNear cannot catch that, because it treats 360 and 0 as equal.
void ExpectEulerInRange(Vec3 e) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f) << "component " << i;
    EXPECT_LT(e[i], 360.0f) << "component " << i;
  }
}

// Takes the difference the short way round, so 359.999 matches 0 and 190 matches -170.
void ExpectAnglesNear(Vec3 actual, Vec3 expected, float toleranceDeg) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(DeltaAngle(actual[i], expected[i]), 0.0f, toleranceDeg) << "component " << i;
}

// ---- Course frame and Euler angles ----

TEST(MathCourseFrame, PositiveRotationAboutZLiftsTheFront) {
  const float c = std::cos(glm::radians(30.0f));
  const float s = std::sin(glm::radians(30.0f));
  ExpectVecNear(TransformDirection(AngleAxisDegrees(30.0f, kZ), kRight), {c, s, 0.0f});
  ExpectVecNear(TransformDirection(EulerDegrees(0.0f, 0.0f, 30.0f), kRight), {c, s, 0.0f});
  // The rear (-x) goes down.
  ExpectVecNear(TransformDirection(EulerDegrees(0.0f, 0.0f, 30.0f), -kRight), {-c, -s, 0.0f});
}

TEST(MathCourseFrame, BikeAngleSweepsZeroTo360) {
  // 7.5 is exact in binary, so the loop lands exactly on whole turns such as -360 and 720, where a
  // rounding error could push the result to 360 or below 0.
  for (float deg = -720.0f; deg <= 720.0f; deg += 7.5f) {
    float angle = AngleAboutZ(AngleAxisDegrees(deg, kZ));
    EXPECT_GE(angle, 0.0f) << deg;
    EXPECT_LT(angle, 360.0f) << deg;
    EXPECT_NEAR(DeltaAngle(angle, Repeat(deg, 360.0f)), 0.0f, 1e-3f) << deg;
  }
}

TEST(MathEuler, AppliesZThenXThenY) {
  struct Case {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
  };
  // Each case gives a different answer under any other axis order.
  const Case cases[] = {
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x then y: +z -> -y, which y keeps
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z then y: +x -> +y, which y keeps
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z then x: +x -> +y -> +z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVecNear(TransformDirection(EulerDegrees(c.euler), c.input), c.expected);
  }
  // The rightmost factor acts first, so this product turns about z, then x, then y. The three
  // angles differ, so swapped arguments would show as well.
  Quat composed = AngleAxisDegrees(20.0f, kUp) * AngleAxisDegrees(10.0f, kRight) * AngleAxisDegrees(30.0f, kZ);
  ExpectSameRotation(EulerDegrees(10.0f, 20.0f, 30.0f), composed);
}

TEST(MathEuler, ToEulerWrapsIntoZeroTo360) {
  struct Case {
    Vec3 input;
    Vec3 expected;
  };
  // Whole turns drop out: 725 - 720 = 5 and -370 + 720 = 350.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{370, 725, -370}, {10, 5, 350}},
      {{-0.001f, 0, -0.001f}, {359.999f, 0, 359.999f}},
      // x past 90 is the same rotation as its mirror with y and z half a turn on.
      {{100, 0, 0}, {80, 180, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input.x << "," << c.input.y << "," << c.input.z);
    Vec3 e = ToEulerDegrees(EulerDegrees(c.input));
    ExpectEulerInRange(e);
    ExpectAnglesNear(e, c.expected, 1e-3f);
  }
}

TEST(MathEuler, RoundTripsAnglesAndRotations) {
  // Away from the lock the decomposition is unique, so the angles come back.
  const float xs[] = {-89.0f, -45.0f, -0.5f, 0.0f, 30.0f, 89.0f};
  // Some inputs lie outside 0 to 360 on purpose: -170 comes back as 190 and still matches.
  const float others[] = {-170.0f, -90.0f, 0.0f, 33.0f, 179.0f, 250.0f};
  for (float x : xs) {
    for (float y : others) {
      for (float z : others) {
        SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
        Vec3 e = ToEulerDegrees(EulerDegrees(x, y, z));
        ExpectEulerInRange(e);
        ExpectAnglesNear(e, {x, y, z}, 2e-3f);
      }
    }
  }
  // Any rotation comes back as the same rotation.
  Random random(7u);
  for (int i = 0; i < 500; ++i) {
    // C++ leaves the order of these four calls open, so the same seed may fill x, y, z and w
    // differently under another compiler. The checks must therefore hold for whatever rotation
    // results. w may be negative, which covers both signs of a quaternion.
    Quat q = glm::normalize(QuatFromXYZW(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                         random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)));
    Vec3 e = ToEulerDegrees(q);
    ExpectEulerInRange(e);
    ExpectSameRotation(EulerDegrees(e), q);
  }
}

// With x at 90 or -90, y and z turn about the same line, so only their combination survives. The
// convention is z = 0 with y holding it all: {90, 30, 20} becomes y = 30 - 20 = 10, while {-90,
// 30, 20} becomes y = 30 + 20 = 50. y is checked only through the rebuilt rotation.
TEST(MathEuler, GimbalLockPutsTheTurnIntoY) {
  struct Case {
    Vec3 input;
    float expectedX;
  };
  const Case cases[] = {
      {{90, 30, 20}, 90.0f}, {{90, -100, 45}, 90.0f}, {{-90, 30, 20}, 270.0f},
      {{270, 200, -75}, 270.0f}, {{89.9999f, 10, 50}, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.y << "," << c.input.z);
    Quat q = EulerDegrees(c.input);
    Vec3 e = ToEulerDegrees(q);
    ASSERT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z));
    ExpectEulerInRange(e);
    EXPECT_NEAR(DeltaAngle(e.x, c.expectedX), 0.0f, 1e-3f);
    EXPECT_NEAR(DeltaAngle(e.z, 0.0f), 0.0f, 1e-3f);
    // The tolerance is wider here because the sine is flat near 90 degrees: one float step below 1
    // already stands for about 0.02 degrees.
    ExpectSameRotation(EulerDegrees(e), q, 0.02f);
  }
}

TEST(MathQuat, StorageOrderIsXYZW) {
  // Four different values expose any swapped component. They are not of unit length, so
  // normalising on the way in would also break the exact comparisons.
  Quat q = QuatFromXYZW(0.1f, 0.2f, 0.3f, 0.9f);
  EXPECT_EQ(q.x, 0.1f);
  EXPECT_EQ(q.y, 0.2f);
  EXPECT_EQ(q.z, 0.3f);
  EXPECT_EQ(q.w, 0.9f);
  EXPECT_EQ(QuatToXYZW(q), Vec4(0.1f, 0.2f, 0.3f, 0.9f));
  // A file's (0, 0, sin 15, cos 15) is 30 degrees about z.
  float half = glm::radians(15.0f);
  ExpectSameRotation(QuatFromXYZW(0.0f, 0.0f, std::sin(half), std::cos(half)), AngleAxisDegrees(30.0f, kZ));
}

// ---- Blending and aiming ----

TEST(MathQuat, BlendsTakeTheShortWayAndClampT) {
  const Quat identity = AngleAxisDegrees(0.0f, kUp);
  // 270 about y is stored in the far hemisphere (w < 0): it is -90, and half way is -45, not 135.
  const Quat far = AngleAxisDegrees(270.0f, kUp);
  // Guards the premise of the test: without a negative dot product the blends below would never
  // need to flip a sign.
  ASSERT_LT(glm::dot(identity, far), 0.0f);
  // Taking both addresses in one list needs Nlerp and Slerp to share a signature and to have no
  // overloads.
  for (auto blend : {&Nlerp, &Slerp}) {
    ExpectSameRotation(blend(identity, far, 0.5f), AngleAxisDegrees(-45.0f, kUp));
    ExpectSameRotation(blend(identity, far, -1.0f), identity);
    ExpectSameRotation(blend(identity, far, 2.0f), far);
    Quat q = blend(identity, far, 0.3f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  }
  // Slerp turns at constant speed; Nlerp does not away from the ends and the middle.
  const Quat wide = AngleAxisDegrees(120.0f, kZ);
  EXPECT_NEAR(AngleBetween(identity, Slerp(identity, wide, 0.25f)), 30.0f, 1e-3f);
  // A quarter of the way to 120 degrees, Nlerp mixes to w = 0.875 and z = 0.217, which is a turn
  // of about 27.8 degrees instead of 30.
  EXPECT_GT(std::fabs(AngleBetween(identity, Nlerp(identity, wide, 0.25f)) - 30.0f), 1.0f);
  // Equal ends have no angle between them, and the usual slerp formula would divide by its sine,
  // 0.
  ExpectSameRotation(Slerp(wide, wide, 0.5f), wide);
}

TEST(MathQuat, LookRotationAimsZAndKeepsYUp) {
  struct Case {
    Vec3 forward;
    Vec3 up;
  };
  const Case cases[] = {
      {{0, 0, 1}, kUp},   {{1, 0, 0}, kUp},   {{0, 0, -1}, kUp},      {{3, 4, 0}, kUp},
      {{1, -2, 5}, kUp},  {{1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
    Quat q = LookRotation(c.forward, c.up);
    Vec3 f = glm::normalize(c.forward);
    // Up is only a hint: the part of it along forward is removed. For forward {3, 4, 0}, f is
    // (0.6, 0.8, 0) and the expected up is (-0.8, 0.6, 0).
    Vec3 expectedUp = glm::normalize(c.up - glm::dot(c.up, f) * f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectVecNear(TransformDirection(q, kForward), f);
    ExpectVecNear(TransformDirection(q, kUp), expectedUp);
  }
  ExpectSameRotation(LookRotation(kForward), AngleAxisDegrees(0.0f, kUp));
  // A half turn has w = 0, so a matrix conversion that divides by w would fail here.
  ExpectSameRotation(LookRotation({0, 0, -1}), AngleAxisDegrees(180.0f, kUp));
}

TEST(MathQuat, LookRotationDegenerateInputsGiveNoNaN) {
  ExpectSameRotation(LookRotation({0, 0, 0}), AngleAxisDegrees(0.0f, kUp));
  // Forward parallel to up leaves no sideways direction to derive. Only the aim is checked, so the
  // roll about it is left open.
  for (Vec3 forward : {Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
    Quat q = LookRotation(forward, kUp);
    ASSERT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    ExpectVecNear(TransformDirection(q, kForward), glm::normalize(forward));
  }
  Quat noUp = LookRotation({1, 0, 0}, {0, 0, 0});
  ExpectVecNear(TransformDirection(noUp, kForward), {1, 0, 0});
}

TEST(MathQuat, FromToRotationIsTheSmallestTurn) {
  struct Case {
    Vec3 from;
    Vec3 to;
  };
  // Opposite vectors have a zero cross product, so the axis must come from elsewhere. The opposite
  // pairs cover x, y and z, so one fixed fallback axis would be parallel to one of them and fail.
  // Lengths vary because only direction may count.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 2}, {0, 0, 5}},   {{1, 2, 3}, {-3, 0.5f, 2}},
      {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{0, 3, 0}, {0, -1, 0}},
      {{1, 1, 0}, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << ","
                                    << c.to.y << "," << c.to.z);
    Vec3 from = glm::normalize(c.from);
    Vec3 to = glm::normalize(c.to);
    Quat q = FromToRotation(c.from, c.to);
    ASSERT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectVecNear(TransformDirection(q, from), to);
    // atan2 of cross and dot stays accurate near 0 and 180 degrees, where acos does not. A
    // rotation that added any twist about the target would turn by more than this angle.
    float between = glm::degrees(std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)));
    EXPECT_NEAR(AngleBetween(AngleAxisDegrees(0.0f, kUp), q), between, 1e-2f);
  }
}

TEST(MathQuat, RotateTowardsStepsWithoutOvershoot) {
  const Quat from = AngleAxisDegrees(0.0f, kUp);
  const Quat to = AngleAxisDegrees(90.0f, kUp);
  ExpectSameRotation(RotateTowards(from, to, 30.0f), AngleAxisDegrees(30.0f, kUp));
  ExpectSameRotation(RotateTowards(from, to, 200.0f), to);
  ExpectSameRotation(RotateTowards(to, to, 5.0f), to);
  EXPECT_NEAR(AngleBetween(from, to), 90.0f, 1e-4f);
  EXPECT_NEAR(AngleBetween(AngleAxisDegrees(350.0f, kZ), AngleAxisDegrees(10.0f, kZ)), 20.0f, 1e-3f);
  // Small angles stay precise (acos of the dot would read about 0.05 here).
  EXPECT_NEAR(AngleBetween(from, AngleAxisDegrees(0.01f, kRight)), 0.01f, 1e-4f);
}

TEST(MathTransform, TrsScalesThenRotatesThenMoves) {
  // {1, 0, 0} scales to {2, 0, 0}, turns to {0, 2, 0} and moves to {10, 2, 0}. Turning before
  // scaling would pick up the y scale and give {10, 3, 0}.
  Mat4 m = TRS({10, 0, 0}, AngleAxisDegrees(90.0f, kZ), {2, 3, 1});
  ExpectVecNear(TransformPoint(m, {1, 0, 0}), {10, 2, 0});
  ExpectVecNear(TransformPoint(m, {0, 1, 0}), {7, 0, 0});
  ExpectVecNear(TransformPoint(m, {0, 0, 0}), {10, 0, 0});
}

// ---- Scalars ----

TEST(MathScalar, WrappingAndAngles) {
  struct RepeatCase {
    float t, length, expected;
  };
  // The result takes no sign from t, unlike fmod: -2.5 with length 2 goes up two lengths to 1.5.
  const RepeatCase repeats[] = {
      {370, 360, 10}, {-10, 360, 350}, {360, 360, 0}, {-360, 360, 0}, {0, 360, 0}, {-2.5f, 2, 1.5f}, {5, 2, 1},
  };
  for (const RepeatCase& c : repeats) EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.expected) << c.t << " mod " << c.length;
  // A tiny negative would round up to length itself; it must stay below.
  EXPECT_LT(Repeat(-1e-9f, 360.0f), 360.0f);
  // -0 compares equal to 0, so only the sign bit can show that it was turned into +0.
  EXPECT_FALSE(std::signbit(Repeat(-0.0f, 360.0f)));

  struct DeltaCase {
    float a, b, expected;
  };
  // Results lie above -180 and up to 180, so a half turn is +180 whichever way it is asked.
  const DeltaCase deltas[] = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {180, 0, 180}, {0, 540, 180}, {-720, 30, 30},
  };
  for (const DeltaCase& c : deltas) EXPECT_FLOAT_EQ(DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;

  EXPECT_FLOAT_EQ(Repeat(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f);
  // t is clamped to 1 but the result is not wrapped: 350 + 20 = 370.
  EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
}

TEST(MathScalar, InterpolationAndSteps) {
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // An empty range gives 0 rather than 0 / 0.
  EXPECT_FLOAT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
  // The result is rate times time step, held to 0..1: 10 * 0.5 = 5 becomes 1.
  EXPECT_FLOAT_EQ(Smoothing(2.0f, 0.1f), 0.2f);
  EXPECT_FLOAT_EQ(Smoothing(10.0f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(Smoothing(-1.0f, 0.5f), 0.0f);

  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  ExpectVecNear(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 2.5f), {1.5f, 2.0f, 0.0f});
  ExpectVecNear(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 6.0f), {3, 4, 0});
  // With no distance left there is no direction to normalise, so the target itself must come back.
  ExpectVecNear(MoveTowards(Vec3{1, 1, 1}, Vec3{1, 1, 1}, 0.0f), {1, 1, 1});

  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(2.0f), 1.0f);
  EXPECT_EQ(Sign(-0.1f), -1.0f);
  EXPECT_EQ(Clamp(7, 0, 5), 5);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 5.0f), 0.0f);

  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // The tolerance grows with the values: about 0.01 passes at 100000, while 0.001 fails at 1. Near
  // zero a small absolute margin remains, which admits 1e-7 but not 1e-4.
  EXPECT_TRUE(Approximately(100000.0f, 100000.01f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Approximately(0.0f, 1e-4f));
}

TEST(MathScalar, RoundingTable) {
  struct Case {
    float value;
    int halfEven;
    int halfAway;
  };
  // 0.49999997 is the float just below one half; adding 0.5 and flooring would round it up to 1.
  // Values beyond int saturate, because casting them directly is undefined, as it is for NaN
  // below.
  const Case cases[] = {
      {0.5f, 0, 1},    {1.5f, 2, 2},    {2.5f, 2, 3},    {3.5f, 4, 4},      {-0.5f, 0, -1},
      {-1.5f, -2, -2}, {-2.5f, -2, -3}, {2.4f, 2, 2},    {2.6f, 3, 3},      {-2.6f, -3, -3},
      {0.0f, 0, 0},    {-0.4f, 0, 0},   {0.49999997f, 0, 0}, {1e10f, INT_MAX, INT_MAX}, {-1e10f, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfToEven(c.value), c.halfEven) << c.value;
    EXPECT_EQ(RoundHalfAwayFromZero(c.value), c.halfAway) << c.value;
  }
  EXPECT_EQ(RoundHalfToEven(std::nanf("")), 0);
}

// ---- Colour ----

TEST(MathColor, DefaultsWhiteAndBlendsClamped) {
  EXPECT_EQ(Color{}, (Color{1, 1, 1, 1}));
  Color black{0, 0, 0, 1};
  Color clear{1, 0.5f, 0, 0};
  EXPECT_EQ(Lerp(black, clear, 0.5f), (Color{0.5f, 0.25f, 0, 0.5f}));
  EXPECT_EQ(Lerp(black, clear, 3.0f), clear);
  EXPECT_FALSE(black == clear);
  EXPECT_EQ(ToVec4(clear), Vec4(1, 0.5f, 0, 0));
}

// ---- Random ----

TEST(MathRandom, SeedGivesAFixedSequence) {
  // The first output of mt19937 with seed 5489 is 3499211612.
  Random first(5489u);
  // The divisor is 2^32 - 1, not 2^32, so the largest output maps to exactly 1.
  EXPECT_FLOAT_EQ(first.Value(), 3499211612.0f / 4294967295.0f);

  // Draws derive only from the engine's 32-bit outputs, so these hold with any standard library.
  Random ints(12345u);
  std::vector<int> drawn;
  for (int i = 0; i < 6; ++i) drawn.push_back(ints.Range(50, 66));
  EXPECT_EQ(drawn, (std::vector<int>{64, 64, 55, 52, 52, 50}));

  Random floats(12345u);
  // The seed matches the whole-number draws, and both sets use the same fractions of their range:
  // -221.115 is 0.9296 of the way up, and 16 * 0.9296 = 14.87 gives 50 + 14 = 64 above.
  const float pinned[] = {-221.115173f, -232.953583f, -405.087341f, -460.787811f};
  for (float expected : pinned) EXPECT_FLOAT_EQ(floats.Range(-500.0f, -200.0f), expected);

  Random a(99u), b(99u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(MathRandom, WholeNumbersExcludeTheTop) {
  Random random(1u);
  struct Case {
    int min, max;
  };
  for (Case c : {Case{3, 7}, Case{-3, 2}, Case{0, 1}, Case{52, 65}}) {
    std::set<int> seen;
    // At most 13 values over 4000 draws makes a missed one vanishingly unlikely, and the fixed
    // seed makes the outcome repeat.
    for (int i = 0; i < 4000; ++i) {
      int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
  EXPECT_EQ(random.Range(5, 5), 5);
  // A reversed whole-number range returns its first argument, whereas MapBits runs a reversed
  // float range downwards.
  EXPECT_EQ(random.Range(7, 3), 7);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 64; ++i) {
    // This width is 2^32 - 1, which overflows a signed int subtraction.
    int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    (v < 0 ? sawNegative : sawPositive) = true;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(MathRandom, FractionsIncludeBothEnds) {
  struct Case {
    float min, max;
  };
  for (Case c : {Case{-500, -200}, Case{0.1f, 0.7f}, Case{1000, 2000}, Case{3, 3}, Case{5, 1}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    EXPECT_EQ(Random::MapBits(0u, c.min, c.max), c.min);
    // Equality is exact although min + (max - min) can miss max by a rounding step in floats.
    EXPECT_EQ(Random::MapBits(0xFFFFFFFFu, c.min, c.max), c.max);
    float mid = Random::MapBits(0x80000000u, c.min, c.max);
    EXPECT_NEAR(mid, (c.min + c.max) / 2, std::fabs(c.max - c.min) * 1e-6f + 1e-6f);
  }
  Random random(3u);
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    float r = random.Range(-500.0f, -200.0f);
    ASSERT_GE(r, -500.0f);
    ASSERT_LE(r, -200.0f);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

}  // namespace
}  // namespace stuntline
