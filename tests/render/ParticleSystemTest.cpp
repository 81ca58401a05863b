/*
 * Drives particle systems through whole engine frames of a fixed sixtieth of a second and checks
 * how many particles live, where they are and whether the system still plays. Each test gets a
 * fresh engine from the fixture, builds its systems with Make, lets time pass with Run and then
 * reads the particle data directly. The last test alone adds a headless renderer and a camera, and
 * judges the pixels of the frame instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderClasses.h"
#include "platform/render/Renderer.h"

namespace stuntline {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(ProjectSettings::Load(STUNTLINE_TEST_DATA).value());
    RegisterRenderClasses(engine->registry());
  }
  // A system set up before it goes live, as a scene file would have it.
  ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure) {
    // The object is inactive while the component is added and configured, so play starts with the
    // final settings when SetActive(true) runs. Configured while live, a burst could go out with
    // the wrong count or direction.
    Object& o = engine->CreateObject("Spray");
    o.SetActive(false);
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->seed = 7;
    // With no emission and a ten second lifetime, a test that sets only a burst count sees just
    // that burst, and none of it expires during its run.
    ps->emissionRate = 0;
    ps->lifetime = 10;
    ps->duration = 10;
    configure(*ps);
    o.SetActive(true);
    return *ps;
  }
  void Run(double seconds) {
    // Adding a half rounds to the nearest whole frame: 0.45 s gives 27 frames. A plain cast would
    // drop a frame whenever the division lands just under a whole number.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) engine->Frame(kFrame);
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenThePlayEnds) {
  ParticleSystem& ps = Make([](ParticleSystem& p) {
    p.burstCount = 12;
    p.lifetime = 0.5f;
    p.duration = 0.2f;
  });
  EXPECT_TRUE(ps.isPlaying());
  // No frame has run yet: activation itself emits the burst.
  EXPECT_EQ(ps.particleCount(), 12);
  Run(0.45);
  EXPECT_EQ(ps.particleCount(), 12);
  // The 0.2 s duration is long over at 0.45 s, yet the system counts as playing while particles
  // are alive. At 0.55 s they have passed their 0.5 s lifetime and the play ends.
  EXPECT_TRUE(ps.isPlaying());
  Run(0.1);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  // Play starts the cycle again, burst included.
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleSystemTest, RateTimesTimeUpToTheCap) {
  struct Case {
    float rate;
    double seconds;
    int maxParticles;
    int burst;
    int expected;
  };
  // Expected counts are rate times seconds plus the burst, limited by the cap: 60 × 2 + 5 = 125,
  // while 100 × 1 stops at 40 and a burst of 50 is cut to 20.
  for (const Case& c : {Case{10, 1.0, 1000, 0, 10}, Case{30, 0.5, 1000, 0, 15}, Case{60, 2.0, 1000, 5, 125},
                        Case{100, 1.0, 40, 0, 40}, Case{0, 1.0, 20, 50, 20}}) {
    ParticleSystem& ps = Make([&](ParticleSystem& p) {
      p.emissionRate = c.rate;
      p.maxParticles = c.maxParticles;
      p.burstCount = c.burst;
    });
    Run(c.seconds);
    EXPECT_EQ(ps.particleCount(), c.expected) << c.rate << "/s for " << c.seconds << " s, cap " << c.maxParticles;
    engine->Destroy(ps.object());
  }
}

TEST_F(ParticleSystemTest, LoopingBurstsEveryCycleAndStopLetsParticlesFinish) {
  ParticleSystem& ps = Make([](ParticleSystem& p) {
    p.loop = true;
    p.duration = 0.5f;
    p.burstCount = 5;
    p.lifetime = 0.7f;
  });
  Run(0.6);  // bursts at 0 and 0.5 s
  EXPECT_EQ(ps.particleCount(), 10);
  Run(0.25);  // at 0.85 s the first burst has died and the third is due at 1.0 s
  EXPECT_EQ(ps.particleCount(), 5);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 5);
  // Runs past 1.0 s, when a third burst would have come without Stop, and past 1.2 s, when the
  // second burst dies.
  Run(1.0);
  EXPECT_EQ(ps.particleCount(), 0);
  // Emit works on a stopped system.
  ps.Emit(3);
  EXPECT_EQ(ps.particleCount(), 3);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheSpray) {
  ParticleSystem& ps = Make([](ParticleSystem& p) {
    p.emissionRate = 20;
    p.gravity = 1;
  });
  Run(0.5);
  // A copy, because the system's own list is compared with it after more frames have run.
  const std::vector<Particle> before = ps.particles();
  ASSERT_EQ(before.size(), 10u);
  engine->time().timeScale = 0;
  Run(1.0);
  ASSERT_EQ(ps.particleCount(), 10);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ps.particles()[i].position, before[i].position);
    EXPECT_EQ(ps.particles()[i].age, before[i].age);
  }
  engine->time().timeScale = 0.5f;
  Run(1.0);  // half a second of game time
  // The ten from before the freeze plus 20 × 0.5 new ones; with a ten second lifetime none has
  // expired.
  EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleSystemTest, SameSeedSameSprayAimedByTheObject) {
  auto spray = [&](float turnAboutZ, bool worldSpace) -> ParticleSystem& {
    return Make([&](ParticleSystem& p) {
      p.burstCount = 20;
      p.spread = 10;
      p.startSpeed = 4;
      p.worldSpace = worldSpace;
      // The turn is set before activation, so the burst already leaves in the turned direction.
      p.object().SetEulerAngles({0, 0, turnAboutZ});
    });
  };
  ParticleSystem& up = spray(0, true);
  ParticleSystem& again = spray(0, true);
  ParticleSystem& back = spray(90, true);  // +y turned to -x: the spray behind a wheel
  Run(0.5);
  ASSERT_EQ(up.particleCount(), 20);
  for (int i = 0; i < 20; ++i) {
    const Particle& p = up.particles()[i];
    EXPECT_EQ(p.position, again.particles()[i].position);
    // The cosine of 10 degrees is about 0.985, so a particle at the edge of the cone still has
    // 3.94 of its speed of 4 along the axis, just above the 3.92 asked for.
    EXPECT_GT(p.velocity.y, 4 * 0.98f);  // within 10 degrees of +y
    EXPECT_LT(back.particles()[i].velocity.x, -4 * 0.98f);
  }

  // A world-space spray stays behind when its emitter moves; a local one goes along.
  ParticleSystem& local = spray(0, false);
  ParticleSystem& world = spray(0, true);
  // Both bursts were emitted at the origin during Make, so this move tells the two spaces apart.
  // At speed 4 a particle covers about 0.4 m in the 0.1 s that follow, which stays within the 0.5
  // m tolerance.
  local.object().SetPosition({5, 0, 0});
  world.object().SetPosition({5, 0, 0});
  Run(0.1);
  EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 5, 0.5f);
  EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0, 0.5f);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
  ParticleSystem& ps = Make([](ParticleSystem& p) { p.burstCount = 8; });
  ps.object().SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  ps.object().SetActive(true);  // a bomb's explosion shown again
  EXPECT_EQ(ps.particleCount(), 8);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, BurstDrawsSpritesOverTheBackground) {
  RendererConfig config;
  config.width = 96;
  config.height = 64;
  config.headless = true;
  auto& renderer = engine->AddService<Renderer>(config);
  ASSERT_TRUE(renderer.ready()) << "no offscreen GL context";
  Object& eye = engine->CreateObject("Main Camera");
  auto* camera = eye.AddComponent<Camera>();
  camera->skybox = false;
  camera->backgroundColor = Color{0, 0, 0, 1};
  eye.SetPosition({0, 0, -6});  // looking along +z at the origin

  engine->Frame(kFrame);
  const Image empty = renderer.ReadFrame();
  // Steps four bytes a pixel and looks at the red channel, the one the burst is later measured by.
  // A background that is black in red means that brightness found afterwards comes from the
  // particles.
  for (std::size_t i = 0; i < empty.pixels().size(); i += 4) ASSERT_EQ(empty.pixels()[i], 0);

  const int drawsBefore = renderer.stats().drawCalls;
  Make([](ParticleSystem& p) {
    p.burstCount = 30;
    p.startSpeed = 1;
    p.startSize = 1;
    p.spread = 180;
    p.additive = true;
    p.startColor = Color{1, 0.8f, 0.2f, 1};
  });
  // After a single frame at speed 1 the particles are still close to the origin, which the camera
  // sees at pixel 48, 32 of the 96 by 64 picture.
  engine->Frame(kFrame);
  const Image lit = renderer.ReadFrame();
  int bright = 0;
  for (int y = 0; y < lit.height(); ++y)
    for (int x = 0; x < lit.width(); ++x) bright += lit.At(x, y)[0] > 64;
  EXPECT_GT(bright, 50);
  EXPECT_GT(lit.At(48, 32)[0], 128) << "the middle of the burst";
  EXPECT_GT(renderer.stats().drawCalls, drawsBefore);
}

}  // namespace
}  // namespace stuntline
