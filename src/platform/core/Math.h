#pragma once
// The game's maths on glm: vectors, rotations, colours, scalar helpers and a
// seeded random source. The course frame is glm's right-handed one: forward
// along +x, up +y, and a positive angle about z lifts the front.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <random>

namespace stuntline {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// World up.
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
/// An object's own forward (+z), the axis LookRotation aims.
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
/// World right (+x), the direction courses run.
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// ---- Scalars ----

/// Limit value to [lo, hi].
inline float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
/// Limit value to [lo, hi].
inline int Clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
/// Limit value to [0, 1].
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
/// Interpolate from a to b, t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// Interpolate or extrapolate from a to b.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
/// Fraction of the way to a target covered in one frame: clamp(k * dt, 0, 1).
inline float Smoothing(float k, float dt) { return Clamp01(k * dt); }
/// 1 for f >= 0, -1 otherwise.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
/// Wrap t into [0, length); length must be positive.
float Repeat(float t, float length);
/// Shortest signed turn from angle a to angle b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
/// Interpolate angles in degrees the short way round, t clamped (result not wrapped).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
/// Step current towards target by at most maxDelta, never overshooting.
float MoveTowards(float current, float target, float maxDelta);
/// Step current towards target by a distance of at most maxDelta, never overshooting.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Equal within float rounding: 1e-5 relative, 1e-6 absolute near zero.
bool Approximately(float a, float b);
/// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float value);
/// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
int RoundHalfAwayFromZero(float value);

// ---- Colour ----

/// Red, green, blue and opacity, each 0 to 1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

/// Blend two colours component-wise, t clamped to [0, 1].
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
/// The colour as (r, g, b, a) for shaders.
inline Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

/// Interpolate two points, t clamped to [0, 1].
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

// ---- Rotations ----

/// Build a quaternion from components in file order x, y, z, w (glm's constructor takes w first).
inline Quat QuatFromXYZW(float x, float y, float z, float w) { return Quat(w, x, y, z); }
/// A quaternion's components in file order x, y, z, w.
inline Vec4 QuatToXYZW(Quat q) { return {q.x, q.y, q.z, q.w}; }

/// Rotation of deg degrees about axis (normalised here; a zero axis gives identity).
Quat AngleAxisDegrees(float deg, Vec3 axis);
/// Rotation from Euler angles in degrees: z applied first, then x, then y.
Quat EulerDegrees(Vec3 deg);
/// Rotation from Euler angles in degrees: z applied first, then x, then y.
inline Quat EulerDegrees(float x, float y, float z) { return EulerDegrees(Vec3{x, y, z}); }
/// Euler angles in degrees that EulerDegrees turns back into q, each in [0, 360); z is 0 at x = +-90.
Vec3 ToEulerDegrees(Quat q);
/// The bike's angle: rotation about z in degrees, in [0, 360).
inline float AngleAboutZ(Quat q) { return ToEulerDegrees(q).z; }
/// Normalised linear blend of two rotations the short way, t clamped to [0, 1].
Quat Nlerp(Quat a, Quat b, float t);
/// Constant-speed blend of two rotations the short way, t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
/// Rotation whose +z is forward and whose +y is as close to up as possible; zero forward gives identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
/// Smallest rotation taking direction from onto direction to.
Quat FromToRotation(Vec3 from, Vec3 to);
/// Turn from towards to by at most maxDegrees, never overshooting.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Angle in degrees of the rotation taking a to b, in [0, 180].
float AngleBetween(Quat a, Quat b);

// ---- Transforms ----

/// Matrix that scales, then rotates, then translates.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
/// Apply an affine matrix to a point.
inline Vec3 TransformPoint(const Mat4& m, Vec3 point) { return Vec3(m * Vec4(point, 1.0f)); }
/// Rotate a direction.
inline Vec3 TransformDirection(Quat rotation, Vec3 direction) { return rotation * direction; }

// ---- Random ----

/// Seeded random source giving the same sequence for a seed with every standard library.
class Random {
 public:
  /// Seed from the system's entropy source.
  Random();
  /// Seed for a reproducible sequence.
  explicit Random(std::uint32_t seed);

  /// Whole number in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  /// Fractional number in [min, max], both ends reachable.
  float Range(float min, float max);
  /// Fractional number in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  /// Map one 32-bit draw onto [min, max]: 0 gives min, 0xFFFFFFFF gives max exactly.
  static float MapBits(std::uint32_t bits, float min, float max);

 private:
  std::mt19937 engine_;
};

}  // namespace stuntline
