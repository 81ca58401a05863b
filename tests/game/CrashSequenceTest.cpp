// The crash as the rider meets it: the frame after a crash is reported the
// rider is thrown off and time slows, the frame after that the game over
// starts, and the fail panel shows three game seconds later.
#include "BikeTestKit.h"
#include "bike/BikeRiderAnim.h"
#include "bike/Ragdoll.h"
#include "bike/SmoothFollow.h"
#include "level/PlayerLife.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/ui/UiImage.h"
#include "state/GlobalVariable.h"

namespace stuntline::test {
namespace {

class CrashSequence : public BikeFixture {
 protected:
  // The bike with its riding and wrecked looks on the body, a rider, the camera, the fail panel and hearts.
  BikeController& MakeCrashableBike(float bodyAngle) {
    BikeController& b = MakeBike(Vec3(0, 0.05f, 0));
    Object& bodyObject = b.body->object();
    for (const char* part : {"Tank", "Seat", "Plate", "Riding"}) engine.CreateObject(part, &bodyObject);
    engine.CreateObject("Wrecked", &bodyObject).SetActive(false);
    bodyObject.SetLocalEulerAngles(Vec3(0, 0, bodyAngle));
    Object& rider = engine.CreateObject("Rider", root);
    rider.SetLocalPosition(Vec3(0, 1.5f, 0));
    auto* riderBody = rider.AddComponent<RigidBody>();
    riderBody->SetKinematic(true);
    rider.AddComponent<BikeRiderAnim>();
    b.head = Ref<Object>(&rider);
    camera = engine.CreateObject("Main Camera").AddComponent<SmoothFollow>();
    camera->target = Ref<Object>(&bodyObject);
    Object& canvasObject = *engine.Find("Canvas");
    auto* cm = canvasObject.GetComponent<CanvasManager>();
    Object& failPanel = engine.CreateObject("GameOver", &canvasObject);
    failPanel.SetActive(false);
    cm->GameOverPanel = Ref<Object>(&failPanel);
    Object& hearts = engine.CreateObject("Lives");
    for (int h = 0; h < 3; ++h) engine.CreateObject("Heart", &hearts).AddComponent<UiImage>();
    hearts.AddComponent<PlayerLife>();
    Frames(2);
    return b;
  }
  Vec3 RiderVelocity() const { return bike->head->GetComponent<RigidBody>()->velocity(); }

  SmoothFollow* camera = nullptr;
};

struct ThrowCase {
  float angle;  // the bike body's turn about z when it crashes
  float bikeX;  // the kick it gets along x
};

class CrashThrow : public CrashSequence, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(CrashThrow, TheRiderIsThrownOffTheFrameAfterTheCrash) {
  const ThrowCase c = GetParam();
  BikeController& b = MakeCrashableBike(c.angle);
  GlobalVariable::PlayerLife = 2;
  const float before = b.body->velocity().x;
  const int motorcycle = *engine.settings().LayerFromName("Motorcycle");
  const int ragdoll = *engine.settings().LayerFromName("Ragdoll");
  ASSERT_TRUE(physics->GetIgnoreLayerCollision(motorcycle, ragdoll));
  BikeController::crash = true;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(BikeController::crashed);
  EXPECT_FALSE(BikeController::isControllable);
  EXPECT_EQ(engine.time().timeScale, 0.5f);
  EXPECT_FALSE(physics->GetIgnoreLayerCollision(motorcycle, ragdoll)) << "the rider now hits the bike";
  EXPECT_TRUE(physics->GetIgnoreLayerCollision(motorcycle, motorcycle));
  Object& bodyObject = b.body->object();
  EXPECT_FALSE(bodyObject.GetChild(3)->activeSelf());
  EXPECT_TRUE(bodyObject.GetChild(4)->activeSelf());
  EXPECT_NEAR(b.body->velocity().x - before, c.bikeX, 5.0);
  Object& rider = *b.head;
  EXPECT_EQ(rider.tag(), "DeadMan");
  EXPECT_EQ(rider.parent(), nullptr);
  EXPECT_FALSE(rider.GetComponent<BikeRiderAnim>()->enabled());
  EXPECT_EQ(camera->target.Get(), &rider);
}

INSTANTIATE_TEST_SUITE_P(BothSidesOf200Degrees, CrashThrow,
                         ::testing::Values(ThrowCase{10, 50}, ThrowCase{185, 50}, ThrowCase{215, -50},
                                           ThrowCase{350, -50}));

TEST_F(CrashSequence, TheGameOverStartsOnceAndShowsTheFailPanelThreeGameSecondsLater) {
  MakeCrashableBike(0);
  GlobalVariable::PlayerLife = 2;
  BikeController::crash = true;
  engine.Frame(1.0 / 60);  // thrown off
  engine.Frame(1.0 / 60);  // game over starts
  EXPECT_FALSE(BikeController::gameOverBool);
  EXPECT_GT(SmoothFollow::height, 1.0f) << "the camera rises";
  const Object& failPanel = *CanvasManager::Instance->GameOverPanel;
  const Object& firstHeart = *engine.Find("Lives")->GetChild(0);
  EXPECT_EQ(firstHeart.GetComponent<UiImage>()->color, (Color{1, 0, 0, 1})) << "a life shows as lost";
  Frames(5 * 60);  // 5 real seconds at half speed: 2.5 game seconds
  EXPECT_FALSE(failPanel.activeSelf());
  Frames(60 + 10);
  EXPECT_TRUE(failPanel.activeSelf()) << "about six real seconds after the crash";
  EXPECT_EQ(engine.routineCount(), 0) << "one game over, not two";
}

// The ride's constraints come off every part, and a rider with a limp figure below it goes limp:
// its limbs' bodies and joints switch on and leave at the speed the bike carried them.
TEST_F(CrashSequence, TheBikeFallsFreeAndTheRiderGoesLimpAtTheBikesSpeed) {
  BikeController& b = MakeCrashableBike(0);
  const auto ride = RigidBodyConstraints::FreezePositionZ | RigidBodyConstraints::FreezeRotationX |
                    RigidBodyConstraints::FreezeRotationY;
  std::vector<RigidBody*> parts;
  for (const Ref<Object>* part : {&b.frontFork, &b.frontWheel, &b.rearFork, &b.rearWheel})
    parts.push_back((*part)->GetComponent<RigidBody>());
  parts.push_back(b.body.Get());
  for (RigidBody* part : parts) part->SetConstraints(ride);
  b.body->SetFreezeRotation(true);

  Object& rider = *b.head;
  rider.SetParent(&b.body->object());
  rider.AddComponent<Ragdoll>();
  Object& arm = engine.CreateObject("Arm", &rider);
  arm.SetLocalPosition(Vec3(0.3f, 0.2f, 0));
  arm.AddComponent<CapsuleCollider>();
  auto* armBody = arm.AddComponent<RigidBody>();
  armBody->SetEnabled(false);
  auto* shoulder = arm.AddComponent<CharacterJoint>();
  shoulder->SetConnectedBody(rider.GetComponent<RigidBody>());
  shoulder->SetEnabled(false);
  engine.Frame(1.0 / 60);
  ASSERT_FALSE(shoulder->active()) << "switched off while riding";
  for (RigidBody* part : parts) part->SetVelocity(Vec3(8, 0, 0));

  BikeController::crash = true;
  engine.Frame(1.0 / 60);
  for (RigidBody* part : parts) EXPECT_EQ(part->constraints(), RigidBodyConstraints::None) << part->object().name();
  EXPECT_FALSE(b.body->freezeRotation());
  RigidBody& riderBody = *rider.GetComponent<RigidBody>();
  EXPECT_FALSE(riderBody.isKinematic());
  EXPECT_TRUE(riderBody.useGravity());
  EXPECT_TRUE(armBody->enabled());
  EXPECT_TRUE(shoulder->active()) << "the arm hangs on the rider";
  // The wheels drag the bike down from 8 m/s within the frame; the kick of +50 m/s is the bike's alone.
  for (const RigidBody* part : {armBody, &riderBody}) {
    EXPECT_GT(part->velocity().x, 3.0f) << "left behind in the air";
    EXPECT_LT(part->velocity().x, 10.0f) << "given the bike's kick";
  }
}

TEST_F(CrashSequence, ACourseBeingLeftStartsNoGameOver) {
  MakeCrashableBike(0);
  BikeController::crash = true;
  engine.Frame(1.0 / 60);
  engine.scenes().LoadSceneAsync("TestTrack");  // Home or a restart was tapped
  EXPECT_TRUE(engine.scenes().loading());
  BikeController::gameOverBool = true;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(BikeController::gameOverBool) << "no game over started on the way out";
}

}  // namespace
}  // namespace stuntline::test
