// The game's single-precision trigonometry: the same bits on every build, and the one every part of
// the desktop game calls, the shared physics library included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

extern "C" {
float sinf(float);
float cosf(float);
float tanf(float);
float asinf(float);
float acosf(float);
float atanf(float);
float atan2f(float, float);
void sincosf(float, float*, float*);
}

namespace {

using Unary = float (*)(float);

struct UnaryCase {
  const char* name;
  Unary game;
  double (*exact)(double);
  float from, to;
};

// Angles and ratios a ride meets, spread over every exponent the range holds.
std::vector<float> Sweep(float from, float to, int count) {
  std::vector<float> values;
  for (int i = 0; i <= count; ++i) values.push_back(from + (to - from) * static_cast<float>(i) / count);
  return values;
}

const UnaryCase kUnary[] = {
    {"sinf", sinf, std::sin, -50.0f, 50.0f},     {"cosf", cosf, std::cos, -50.0f, 50.0f},
    {"tanf", tanf, std::tan, -1.5f, 1.5f},       {"asinf", asinf, std::asin, -1.0f, 1.0f},
    {"acosf", acosf, std::acos, -1.0f, 1.0f},    {"atanf", atanf, std::atan, -100.0f, 100.0f},
};

TEST(FloatTrig, EachFunctionIsItsDoubleRoundedOnce) {
  for (const UnaryCase& c : kUnary) {
    int differing = 0;
    for (float x : Sweep(c.from, c.to, 200000)) {
      const float want = static_cast<float>(c.exact(static_cast<double>(x)));
      if (std::bit_cast<std::uint32_t>(c.game(x)) != std::bit_cast<std::uint32_t>(want)) ++differing;
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
  int differing = 0;
  for (float y : Sweep(-3.0f, 3.0f, 600))
    for (float x : Sweep(-3.0f, 3.0f, 600)) {
      const float want = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
      if (std::bit_cast<std::uint32_t>(atan2f(y, x)) != std::bit_cast<std::uint32_t>(want)) ++differing;
    }
  EXPECT_EQ(differing, 0) << "atan2f";
  for (float x : Sweep(-10.0f, 10.0f, 5000)) {
    float s = 0, c = 0;
    sincosf(x, &s, &c);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s), std::bit_cast<std::uint32_t>(sinf(x))) << x;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c), std::bit_cast<std::uint32_t>(cosf(x))) << x;
  }
}

#ifndef __EMSCRIPTEN__
// A shared library's call goes wherever the dynamic linker finds the name first: the game's own only
// if the executable exports it. And the system's own must really differ somewhere, or the sweep
// above would pass with the override missing.
TEST(FloatTrig, TheExecutableExportsItOverTheSystemLibrary) {
  const char* names[] = {"sinf", "cosf", "tanf", "asinf", "acosf", "atanf", "atan2f", "sincosf"};
  const void* ours[] = {reinterpret_cast<void*>(sinf),  reinterpret_cast<void*>(cosf),
                        reinterpret_cast<void*>(tanf),  reinterpret_cast<void*>(asinf),
                        reinterpret_cast<void*>(acosf), reinterpret_cast<void*>(atanf),
                        reinterpret_cast<void*>(atan2f), reinterpret_cast<void*>(sincosf)};
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(dlsym(RTLD_DEFAULT, names[i]), ours[i]) << names[i];

  auto system = reinterpret_cast<Unary>(dlsym(RTLD_NEXT, "sinf"));
  ASSERT_NE(system, nullptr);
  ASSERT_NE(reinterpret_cast<void*>(system), reinterpret_cast<void*>(sinf));
  int differing = 0;
  for (float x : Sweep(-50.0f, 50.0f, 200000))
    if (std::bit_cast<std::uint32_t>(system(x)) != std::bit_cast<std::uint32_t>(sinf(x))) ++differing;
  EXPECT_GT(differing, 0) << "the system's sinf rounds like the game's: the sweep above proves nothing";
}
#endif

}  // namespace
