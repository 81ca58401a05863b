#include "platform/core/Math.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace stuntline {

namespace {

// Below this the rotation is treated as locked (x at +-90 degrees). It balances the
// error of splitting y from z against the error of forcing z to 0; both stay under 1e-4 rad.
constexpr double kGimbalCosine = 1e-4;

int SaturatingInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

float WrapDegrees(double deg) {
  return Repeat(static_cast<float>(deg), 360.0f);
}

}  // namespace

// ---- Scalars ----

float Repeat(float t, float length) {
  assert(length > 0.0f);
  if (!(length > 0.0f)) return 0.0f;
  float r = std::fmod(t, length);  // exact, keeps the sign of t
  if (r < 0.0f) r += length;
  // Adding length to a tiny negative remainder can round up to length itself.
  if (r >= length) r = 0.0f;
  return r + 0.0f;  // turns -0 into +0
}

float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

float MoveTowards(float current, float target, float maxDelta) {
  float gap = target - current;
  if (std::fabs(gap) <= maxDelta) return target;
  return current + Sign(gap) * maxDelta;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 gap = target - current;
  float distance = glm::length(gap);
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + gap / distance * maxDelta;
}

bool Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= std::max(1e-5f * scale, 1e-6f);
}

int RoundHalfToEven(float value) {
  // Done in double so value - floor(value) is exact for every float.
  double v = value;
  double lower = std::floor(v);
  double fraction = v - lower;
  double result = lower;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) result = lower + 1.0;
  return SaturatingInt(result);
}

int RoundHalfAwayFromZero(float value) {
  return SaturatingInt(std::round(static_cast<double>(value)));
}

// ---- Rotations ----

Quat AngleAxisDegrees(float deg, Vec3 axis) {
  float length = glm::length(axis);
  if (!(length > 0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(deg), axis / length);
}

Quat EulerDegrees(Vec3 deg) {
  return AngleAxisDegrees(deg.y, kUp) * AngleAxisDegrees(deg.x, kRight) * AngleAxisDegrees(deg.z, kForward);
}

Vec3 ToEulerDegrees(Quat q) {
  // Work in double on the rotation matrix R = Ry * Rx * Rz, whose entries are
  //   m12 = -sin x,  m02 = sin y cos x,  m22 = cos y cos x,  m10 = cos x sin z,  m11 = cos x cos z.
  double x = q.x, y = q.y, z = q.z, w = q.w;
  double norm = std::sqrt(x * x + y * y + z * z + w * w);
  if (!(norm > 0.0)) return Vec3{0.0f};
  x /= norm;
  y /= norm;
  z /= norm;
  w /= norm;
  double m00 = 1.0 - 2.0 * (y * y + z * z);
  double m02 = 2.0 * (x * z + w * y);
  double m10 = 2.0 * (x * y + w * z);
  double m11 = 1.0 - 2.0 * (x * x + z * z);
  double m12 = 2.0 * (y * z - w * x);
  double m20 = 2.0 * (x * z - w * y);
  double m22 = 1.0 - 2.0 * (x * x + y * y);

  double cosX = std::sqrt(m02 * m02 + m22 * m22);
  double angleX = std::atan2(-m12, cosX);
  double angleY = 0.0;
  double angleZ = 0.0;
  if (cosX > kGimbalCosine) {
    angleY = std::atan2(m02, m22);
    angleZ = std::atan2(m10, m11);
  } else {
    // Locked: y and z turn about the same axis, so all of it goes to y.
    angleY = std::atan2(-m20, m00);
  }
  return {WrapDegrees(glm::degrees(angleX)), WrapDegrees(glm::degrees(angleY)), WrapDegrees(glm::degrees(angleZ))};
}

Quat Nlerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    b = -b;
    cosine = -cosine;
  }
  // Nearly equal rotations: sin(angle) is too small to divide by, and nlerp is as good.
  if (cosine > 0.9995f) return glm::normalize(a * (1.0f - t) + b * t);
  float angle = std::acos(cosine);
  float sine = std::sin(angle);
  return glm::normalize(a * (std::sin((1.0f - t) * angle) / sine) + b * (std::sin(t * angle) / sine));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float length = glm::length(forward);
  if (!(length > 1e-6f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  Vec3 f = forward / length;
  Vec3 right = glm::cross(up, f);
  float rightLength = glm::length(right);
  // Forward along up (or no up at all) leaves the roll open; take the smallest turn from +z.
  if (!(rightLength > 1e-5f * glm::length(up))) return FromToRotation(kForward, f);
  right /= rightLength;
  Vec3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  float fromLength = glm::length(from);
  float toLength = glm::length(to);
  if (!(fromLength > 0.0f) || !(toLength > 0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  from /= fromLength;
  to /= toLength;
  float cosine = glm::dot(from, to);
  if (cosine < -1.0f + 1e-6f) {
    // Opposite: half a turn about any axis square to from.
    Vec3 axis = glm::cross(kRight, from);
    if (glm::length(axis) < 1e-3f) axis = glm::cross(kUp, from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  // The half-way quaternion: (1 + cos, from x to) normalised has half the angle.
  return glm::normalize(Quat(1.0f + cosine, glm::cross(from, to)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = AngleBetween(from, to);
  if (angle <= maxDegrees || angle == 0.0f) return to;
  return Slerp(from, to, maxDegrees / angle);
}

float AngleBetween(Quat a, Quat b) {
  // atan2 of the relative rotation stays precise for small angles, where acos(dot) does not.
  Quat relative = glm::conjugate(a) * b;
  float s = glm::length(Vec3(relative.x, relative.y, relative.z));
  return glm::degrees(2.0f * std::atan2(s, std::fabs(relative.w)));
}

// ---- Transforms ----

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

// ---- Random ----

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-and-shift with rejection of the biased low slice (Lemire's method): unbiased,
  // and defined purely by the engine's 32-bit outputs.
  std::uint64_t product = static_cast<std::uint64_t>(engine_()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(engine_()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) { return MapBits(engine_(), min, max); }

float Random::MapBits(std::uint32_t bits, float min, float max) {
  double fraction = bits / 4294967295.0;
  auto value = static_cast<float>(min + (static_cast<double>(max) - min) * fraction);
  // Rounding to float must not step past either end.
  float lo = std::min(min, max);
  float hi = std::max(min, max);
  return Clamp(value, lo, hi);
}

}  // namespace stuntline
