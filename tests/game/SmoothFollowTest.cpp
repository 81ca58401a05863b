// The course camera trails its target with damped heading and height.
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "bike/CameraRotation.h"
#include "bike/SmoothFollow.h"
#include "platform/input/Input.h"
#include "platform/core/Engine.h"

namespace stuntline {
namespace {

// Each test gets a fresh engine with a target at (5, 2, 0) and a camera object that carries
// SmoothFollow with distance 3 and height 1. The tests step frames by hand and compare the
// camera's pose with figures worked out from those values. The last test stands apart from the
// fixture: it builds its own engine to check CameraRotation.
class SmoothFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    // The height is static and outlives each test's engine, so it is set after the reset, which
    // could otherwise overwrite it.
    SmoothFollow::height = 1;
    engine = std::make_unique<Engine>(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
    target = &engine->CreateObject("BikePos");
    target->SetPosition(Vec3(5, 2, 0));
    camera = &engine->CreateObject("Main Camera");
    follow = camera->AddComponent<SmoothFollow>();
    follow->target = Ref<Object>(target);
    follow->distance = 3;
  }
  std::unique_ptr<Engine> engine;
  Object* target = nullptr;
  Object* camera = nullptr;
  SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, TrailsFromTheMinusZSideAndLooksAtTheTarget) {
  // 300 frames of 1/60 s are five seconds, enough for the damping to settle. The resting place is
  // y = 2 + 1 = 3 and z = 0 - 3 = -3.
  for (int i = 0; i < 300; ++i) engine->Frame(1.0 / 60);
  EXPECT_EQ(SmoothFollow::Instent.Get(), follow);
  EXPECT_NEAR(glm::distance(camera->position(), Vec3(5, 3, -3)), 0, 1e-3);
  const Vec3 look = camera->forward();
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(look, glm::normalize(target->position() - camera->position())), 1, 1e-5);
}

TEST_F(SmoothFollowTest, AHeadingGapOf350DegreesIsTakenAsTenBack) {
  // The camera starts at the resting place for heading 0, so only the heading has a gap to close.
  // From 0 to 350 the short way is -10 degrees, and 0.3 of that is -3; the long way round would
  // give +105.
  camera->SetPosition(Vec3(5, 3, -3));
  target->SetRotation(AngleAxisDegrees(350, kUp));
  engine->Frame(0.1);  // closes 3 * 0.1 of the gap
  EXPECT_NEAR(DeltaAngle(0, camera->eulerAngles().y), -3, 0.05);
}

TEST_F(SmoothFollowTest, FrozenPositionStillLooksAndAMissingTargetDoesNothing) {
  engine->Frame(0.1);
  follow->CamFlg = false;
  const Vec3 at = camera->position();
  target->SetPosition(Vec3(9, 2, 0));
  engine->Frame(0.1);
  EXPECT_EQ(camera->position(), at);
  EXPECT_NEAR(glm::dot(camera->forward(), glm::normalize(target->position() - at)), 1, 1e-5);

  // The rotation is read after one frame without the target, so the comparison spans a frame that
  // begins and ends with the target gone.
  engine->Destroy(*target);
  engine->Frame(0.1);
  const Quat rotation = camera->rotation();
  engine->Frame(0.1);
  EXPECT_EQ(camera->rotation(), rotation);
}

TEST(CameraRotationTest, TheHomeCameraSwaysWithTiltAndArrivesAtTheRig) {
  Engine engine(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
  Input& input = engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  Object& fist = engine.CreateObject("FistPos");
  fist.SetPosition(Vec3(3, 0, 1));
  Object& bike = engine.CreateObject("ShowBike");
  Object& rig = engine.CreateObject("BikePos");
  rig.SetPosition(Vec3(0, 2, -5));
  Object& camera = engine.CreateObject("MenuCamera");
  // The camera stays inactive until Bike and FistPos are set, because the component uses both as
  // soon as it is created.
  camera.SetActive(false);
  auto* sway = camera.AddComponent<CameraRotation>();
  sway->Bike = Ref<Object>(&bike);
  sway->FistPos = Ref<Object>(&fist);
  camera.SetActive(true);  // creation places the showcase bike
  EXPECT_EQ(bike.position(), Vec3(3, 0, 1));

  input.SetAccelerationOverride(Vec3(0.5f, 0, -1));
  // Five seconds let the sway settle. The tilt has ax = 0.5 and ay = 0, which gives 0 * 10 + 10 =
  // 10 and 45 - 0.5 * 10 = 40.
  for (int i = 0; i < 300; ++i) engine.Frame(1.0 / 60);
  const Vec3 euler = camera.eulerAngles();
  EXPECT_NEAR(euler.x, 10, 0.1);  // ay * 10 + 10
  EXPECT_NEAR(euler.y, 40, 0.1);  // 45 - ax * 10

  // The home menu switches the sway off while the camera moves to a view.
  sway->SetEnabled(false);
  sway->BikeSelection = true;
  // With the component disabled, the test calls CameraMotion itself once a frame until it clears
  // BikeSelection on arrival. The bound of 600 frames, ten seconds, turns a camera that never
  // arrives into a failure instead of an endless loop.
  for (int i = 0; i < 600 && sway->BikeSelection; ++i) {
    sway->CameraMotion();
    engine.Frame(1.0 / 60);
  }
  EXPECT_FALSE(sway->BikeSelection);
}

}  // namespace
}  // namespace stuntline
