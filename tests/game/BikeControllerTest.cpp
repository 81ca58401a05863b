// The bike's physics step and frame handler on a small bike built in code.
#include "BikeTestKit.h"

#include "bike/BikePos.h"
#include "bike/SmoothFollow.h"
#include "platform/render/ParticleSystem.h"
#include "level/GameManager.h"
#include "level/TimeCounter.h"
#include "state/GlobalVariable.h"

namespace stuntline::test {
namespace {

using BikeControllerTest = BikeFixture;

TEST_F(BikeControllerTest, SetUpClearsTheCrashStateAndExcludesTheBikeFromItself) {
  BikeController::crash = BikeController::crashed = true;
  BikeController::isControllable = false;
  MakeBike();
  // Tuning the prefab may carry, read at set-up.
  bike->rearWheelSpinLimit = 42;
  bike->brakingCenterOfMassShift = Vec3(1.5f, -0.4f, 0);
  Frames(1);
  EXPECT_EQ(BikeController::instance.Get(), bike);
  EXPECT_FALSE(BikeController::crash);
  EXPECT_FALSE(BikeController::crashed);
  EXPECT_TRUE(BikeController::isControllable);
  EXPECT_TRUE(physics->GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(physics->GetIgnoreLayerCollision(8, 8));
  EXPECT_FLOAT_EQ(Rear().maxAngularVelocity(), 42);
  EXPECT_NEAR(glm::distance(bike->initCenterOfMassPosition, Body().centerOfMass()), 0, 1e-5);
  EXPECT_NEAR(glm::distance(bike->newCenterOfMassPosition - bike->initCenterOfMassPosition, Vec3(1.5f, -0.4f, 0)), 0, 1e-5);
  EXPECT_EQ(inputSystem->Bike.Get(), root);  // the input found the placed bike
  // The probes see every layer but "Ignore Raycast" and the bike's and rider's own.
  EXPECT_EQ(bike->probeLayers(), ~((1u << 2) | (1u << 8) | (1u << 9)));
}

TEST_F(BikeControllerTest, TheGroundProbesSeeTheWorldThroughTheBikesOwnParts) {
  // A rear fork reaching under the rear axle and a rider's boot under the front one, as on the real
  // bike: both probes pass through them to the ground.
  MakeBike();
  auto* fork = bike->rearFork->AddComponent<BoxCollider>();
  fork->SetCenter(Vec3(-0.1f, -0.45f, 0));
  fork->SetSize(Vec3(0.3f, 0.05f, 0.2f));
  Object& boot = engine.CreateObject("Boot", &Body().object());
  boot.layer = 9;
  boot.SetPosition(Vec3(0.8f, 0.12f, 0));
  boot.AddComponent<BoxCollider>()->SetSize(Vec3(0.2f, 0.05f, 0.2f));
  Frames(30);
  const auto unfiltered = physics->Raycast(bike->rearWheel->position(), Vec3(0, -1, 0), 0.6f);
  ASSERT_TRUE(unfiltered.has_value());
  EXPECT_EQ(&unfiltered->collider->object(), &fork->object()) << "an unfiltered ray meets the fork first";
  EXPECT_TRUE(bike->onGround);
  EXPECT_FALSE(bike->inAir);
  EXPECT_FALSE(bike->FrontWheelinAir);
  ASSERT_NE(bike->hit.collider, nullptr);
  EXPECT_EQ(bike->hit.collider->object().tag(), "Ground");
}

TEST_F(BikeControllerTest, ThrottleRollsTheBikeForwardAndTheGroundProbesSeeGround) {
  MakeBike();
  Frames(30);
  EXPECT_TRUE(bike->onGround);
  EXPECT_FALSE(bike->inAir);
  inputSystem->SetMobileInputVertical(1);
  Frames(120);
  EXPECT_GT(Body().object().position().x, 0.5f);
  EXPECT_GT(Body().velocity().x, 0.5f);
  EXPECT_GT(bike->pitch, 0.3f);
  EXPECT_LE(bike->pitch, 1.2f);
}

TEST_F(BikeControllerTest, TheDriveTorqueIsClampedAtFifteen) {
  // One impulse on a free wheel: the spin it gains grows with speed x dt up to the clamp.
  auto spinAfterOneStep = [&](float speed) {
    BikeController& b = MakeBike(Vec3(0, 50, 0));  // high above the ground
    b.speed = speed;
    Frames(1, 0.0);
    Rear().SetMass(50);  // heavy enough that even the clamped impulse stays under the spin cap
    b.accelerate = true;
    const float before = Rear().angularVelocity().z;
    engine.Frame(0.02);
    const float spin = Rear().angularVelocity().z - before;
    engine.Destroy(*root);
    engine.Destroy(inputSystem->object());
    Frames(1, 0.0);
    return spin;
  };
  const float normal = spinAfterOneStep(200);   // 200 x 0.02 = 4
  const float atCap = spinAfterOneStep(750);    // 15
  const float beyond = spinAfterOneStep(5000);  // 100, clamped to 15
  EXPECT_LT(normal, 0);                         // negative about z: forward
  EXPECT_NEAR(atCap / normal, 15.0f / 4.0f, 0.1);
  EXPECT_NEAR(beyond, atCap, std::abs(atCap) * 1e-2);
}

TEST_F(BikeControllerTest, BrakingAtSpeedEndsTheStepBeforeLeanAndProbes) {
  // The same braking step with and without a lean held: the lean changes nothing,
  // and the ground flags keep whatever they held.
  auto brakingStep = [&](bool lean) {
    MakeBike();
    Frames(20);
    Body().SetVelocity(Vec3(5, 0, 0));
    bike->brake = true;
    bike->left = lean;
    bike->leftORright = lean;
    bike->inputXValue = lean ? -1.0f : 0.0f;
    bike->onGround = false;
    engine.Frame(0.02);
    EXPECT_FALSE(bike->onGround);
    EXPECT_LT(Body().velocity().x, 5.0f);
    const Vec3 spin = Body().angularVelocity();
    engine.Destroy(*root);
    engine.Destroy(inputSystem->object());
    Frames(1, 0.0);
    return spin;
  };
  const Vec3 plain = brakingStep(false);
  const Vec3 leaning = brakingStep(true);
  // A lean torque would change the spin by tens of radians a second; what is left
  // is the second world solving its bodies in another order.
  EXPECT_NEAR(glm::distance(plain, leaning), 0, 0.05);
}

TEST_F(BikeControllerTest, TheBrakeHoldsTheWheelsAndNeverThrowsTheBikeBackwards) {
  MakeBike();
  Frames(20);
  Rear().SetAngularVelocity(Vec3(0, 0, -40));  // spinning from the throttle
  Body().SetVelocity(Vec3(0.3f, 0, 0));         // all but stopped
  bike->brake = true;
  engine.Frame(0.02);
  EXPECT_LT(glm::length(Rear().angularVelocity()), 0.01f) << "a braked wheel does not turn";
  EXPECT_GT(Body().velocity().x, -0.1f) << "the brake's pull stops the body at rest, not past it";
}

TEST_F(BikeControllerTest, LeaningBackWinsOverLeaningForward) {
  // On the ground, where the two leans differ: leaning back turns the bike with its own factor and
  // lifts the front, leaning forward turns it harder with no lift. One step at speed each.
  auto leanStep = [&](bool left, bool right) {
    MakeBike();
    Frames(20, 0.02);
    EXPECT_FALSE(bike->inAir);
    Body().SetVelocity(Vec3(5, 0, 0));
    bike->left = left;
    bike->right = right;
    bike->leftORright = true;
    bike->inputXValue = -1;
    engine.Frame(0.02);
    const float spin = Body().angularVelocity().z;
    DropBike();
    return spin;
  };
  const float back = leanStep(true, false), forward = leanStep(false, true), both = leanStep(true, true);
  EXPECT_GT(std::abs(forward - back), 0.03f) << "the two leans must differ for this to mean anything";
  EXPECT_NEAR(both, back, 0.005f);
}

TEST_F(BikeControllerTest, OnlyAColliderTaggedGroundIsGroundButAnyEndsTheAirTime) {
  const struct {
    const char* tag;
    bool onGround;
  } cases[] = {{"Ground", true}, {"Road", false}, {"Untagged", false}};
  Object* ground = engine.FindWithTag("Ground");
  ASSERT_NE(ground, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    ground->SetTag(c.tag);
    MakeBike();
    Frames(20, 0.02);
    airLabel->object().SetActive(true);  // as if the bike had just been in the air
    bike->AirTime = 0.7f;
    Frames(1, 0.02);
    EXPECT_EQ(bike->onGround, c.onGround);
    EXPECT_FALSE(bike->inAir);
    EXPECT_FLOAT_EQ(bike->AirTime, 0);
    EXPECT_FALSE(airLabel->object().activeSelf());
    DropBike();
  }
}

TEST_F(BikeControllerTest, DirtSpraysBehindTheRearWheelOnlyWhileDrivingOnGround) {
  const struct {
    const char* what;
    const char* groundTag;
    float height;
    bool accelerate, controllable, sprays;
  } cases[] = {
      {"throttle on the ground", "Ground", 0, true, true, true},
      {"throttle on a road", "Road", 0, true, true, false},
      {"rolling without throttle", "Ground", 0, false, true, false},
      {"throttle in the air", "Ground", 30, true, true, false},
      {"throttle after the finish", "Ground", 0, true, false, false},
  };
  Object* ground = engine.FindWithTag("Ground");
  ASSERT_NE(ground, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ground->SetTag(c.groundTag);
    MakeBike(Vec3(0, c.height, 0));
    Object& dirtObject = engine.CreateObject("Dirt");
    auto* dirt = dirtObject.AddComponent<ParticleSystem>();
    dirt->playOnAwake = false;
    dirt->loop = true;
    bike->dirt = Ref<ParticleSystem>(dirt);
    Frames(20, 0.02);
    c.sprays ? dirt->Stop() : dirt->Play();
    BikeController::isControllable = c.controllable;
    bike->accelerate = c.accelerate;
    Frames(3, 0.02);
    EXPECT_EQ(dirt->isPlaying(), c.sprays);
    if (c.sprays) {
      EXPECT_LT(glm::distance(dirtObject.position(), bike->rearWheel->position()), 0.3f);
    }
    BikeController::isControllable = true;
    engine.Destroy(dirtObject);
    DropBike();
  }
}

TEST_F(BikeControllerTest, AirTimeLabelAndBestsAreKeptAsTheGameShowsThem) {
  MakeBike();
  Frames(10);
  airLabel->object().SetActive(true);  // as the rear probe does when the wheel leaves the ground
  bike->isControllable = true;
  const struct {
    float airTime;
    const char* text;
  } cases[] = {{1.0f, ""}, {1.01f, "Air Time : 1"}, {1.5f, "Air Time : 2"}, {2.4f, "Air Time : 2"},
               {2.5f, "Air Time : 3"}};  // halves away from zero: 2.5 reads 3, not 2
  for (const auto& c : cases) {
    airLabel->SetText("");
    airLabel->object().SetActive(true);
    bike->AirTime = c.airTime;
    bike->FixedUpdate();  // the probe hides the label and stores the best air time
    EXPECT_FALSE(airLabel->object().activeSelf());
    airLabel->object().SetActive(true);
    airLabel->SetText("");
    bike->AirTime = c.airTime;
    engine.Frame(0.0);  // a frame of no length adds nothing, then writes the label
    EXPECT_EQ(airLabel->GetText(), c.text) << c.airTime;
  }
  // The best air time is only ever raised.
  EXPECT_FLOAT_EQ(prefs->GetFloat("BestAirTime"), 2.5f);
  bike->AirTime = 0.5f;
  bike->FixedUpdate();
  EXPECT_FLOAT_EQ(prefs->GetFloat("BestAirTime"), 2.5f);

  // One-wheel time is stored in whole seconds, and only when longer.
  prefs->SetInt("OneWheelDriveTime", 3);
  bike->AirTimeFW = 3.9f;
  bike->FixedUpdate();
  EXPECT_EQ(prefs->GetInt("OneWheelDriveTime"), 3);
  bike->AirTimeFW = 4.2f;
  bike->FixedUpdate();
  EXPECT_EQ(prefs->GetInt("OneWheelDriveTime"), 4);
}

TEST_F(BikeControllerTest, FlipsAreCountedOnceEachWhateverWayTheBikeTurns) {
  MakeBike(Vec3(0, 30, 0));
  Frames(1);
  Body().SetKinematic(true);  // turn it by hand
  auto turnTo = [&](float z) {
    Body().object().SetRotation(AngleAxisDegrees(z, Vec3(0, 0, 1)));
    engine.Frame(1.0 / 60);
  };
  // A back flip: nose up through the mark to above 320.
  for (float z : {10.f, 90.f, 150.f, 215.f, 280.f, 330.f, 350.f, 5.f}) turnTo(z);
  EXPECT_EQ(prefs->GetInt("TotalBackFlip"), 1);
  EXPECT_EQ(prefs->GetInt("TotalFrontFlip"), 0);
  EXPECT_EQ(flipLabel->GetText(), "Back Flip\n+1");
  // A front flip: nose down from 360 through the mark to below 30.
  for (float z : {340.f, 270.f, 215.f, 150.f, 60.f, 20.f, 0.f}) turnTo(z);
  EXPECT_EQ(prefs->GetInt("TotalFrontFlip"), 1);
  EXPECT_EQ(flipLabel->GetText(), "Front Flip\n+1");
  // Past the mark and back the way it came counts as a front flip; no mark while crashed.
  for (float z : {100.f, 216.f, 100.f, 10.f}) turnTo(z);
  EXPECT_EQ(prefs->GetInt("TotalFrontFlip"), 2);
  BikeController::crash = true;
  for (float z : {100.f, 216.f, 330.f}) turnTo(z);
  EXPECT_EQ(prefs->GetInt("TotalBackFlip"), 1);
}

TEST_F(BikeControllerTest, EnginePitchStaysWithinItsBounds) {
  MakeBike(Vec3(0, 30, 0));
  bike->accelerate = true;
  Rear().SetAngularVelocity(Vec3(0, 0, -50));
  Frames(10);
  EXPECT_FLOAT_EQ(bike->pitch, bike->pitchMax);  // 1.2: the wheel at its cap drives the target past it
  bike->accelerate = false;
  Frames(60);
  // Without throttle the target sinks to its floor, and the played pitch one frame's settling below it.
  EXPECT_NEAR(bike->pitch, bike->pitchTargetMin - bike->pitchSettle / 60, 1e-4);
  BikeController::isControllable = false;
  Frames(120);
  EXPECT_FLOAT_EQ(bike->pitch, bike->pitchMin);
}

TEST_F(BikeControllerTest, RiderInputSetsTheIntentionsAndTheRearWheelMass) {
  MakeBike();
  Frames(1);
  const struct {
    int mob;
    bool left, right, leftORright;
    float mass;
  } leans[] = {{1, false, true, true, 1}, {0, false, false, false, 5}, {-1, true, false, true, 5}, {0, false, false, false, 5}};
  for (const auto& l : leans) {
    inputSystem->SetMobileInputHorizontal(l.mob);
    EXPECT_EQ(bike->left, l.left);
    EXPECT_EQ(bike->right, l.right);
    EXPECT_EQ(bike->leftORright, l.leftORright);
    EXPECT_FLOAT_EQ(bike->inputXValue, static_cast<float>(l.mob));
    EXPECT_FLOAT_EQ(Rear().mass(), l.mass);
    EXPECT_EQ(BikeRiderAnim::BackFlip, l.right);
    EXPECT_EQ(BikeRiderAnim::LeftFlip, l.left);
  }
  inputSystem->SetMobileInputVertical(-1);
  EXPECT_TRUE(bike->brake);
  EXPECT_FALSE(bike->accelerate);
  inputSystem->SetMobileInputVertical(1);
  EXPECT_TRUE(bike->accelerate);
  EXPECT_FALSE(bike->brake);
}

TEST_F(BikeControllerTest, ControllerBrakeHeldWhileTheThrottleIsPressedSetsBoth) {
  MakeBike();
  Frames(1);
  input->QueueControllerButton(0, ControllerButton::A, true);  // button 1
  Frames(1);
  TimeCounter::TimerBool = false;
  inputSystem->SetMobileInputVertical(1);
  EXPECT_TRUE(bike->accelerate);
  ASSERT_TRUE(input->GetControllerButton(1));
  EXPECT_TRUE(bike->brake);
  EXPECT_TRUE(TimeCounter::TimerBool);  // every throttle press starts the course timer
}

TEST_F(BikeControllerTest, OnTheTutorialCourseTheThrottleHidesItsPromptAndUnlocksTheButtons) {
  MakeBike();
  Object& gmObject = engine.CreateObject("GameManager");
  auto* gm = gmObject.AddComponent<GameManager>();
  Object& prompt = engine.CreateObject("AccePanel");
  gm->AccePanel = Ref<Object>(&prompt);
  std::vector<Button*> buttons;
  for (const char* name : {"Brake", "Accelerate", "Left", "Right", "Jump"}) {
    Button* b = engine.CreateObject(name).AddComponent<Button>();
    b->interactable = false;
    buttons.push_back(b);
  }
  gm->BrackButton = Ref<Button>(buttons[0]);
  gm->AcceButton = Ref<Button>(buttons[1]);
  gm->LeftButton = Ref<Button>(buttons[2]);
  gm->RightButton = Ref<Button>(buttons[3]);
  gm->JumpButton = Ref<Button>(buttons[4]);
  Frames(1);

  GlobalVariable::SelectedLevel = 3;  // any other course: the hooks do nothing
  inputSystem->SetMobileInputVertical(1);
  Frames(1);
  EXPECT_TRUE(prompt.activeSelf());
  EXPECT_FALSE(buttons[0]->interactable);

  GlobalVariable::SelectedLevel = 0;
  inputSystem->SetMobileInputVertical(1);
  EXPECT_FALSE(prompt.activeSelf());
  EXPECT_FALSE(buttons[0]->interactable);  // unlocked at the end of the frame, not before
  Frames(1);
  for (Button* b : buttons) EXPECT_TRUE(b->interactable);
  GlobalVariable::SelectedLevel = 0;
}

TEST_F(BikeControllerTest, TiltDeadZoneGatesOnlyTheLeanFlags) {
  prefs->SetString("CONTROLBY", "TILT");
  MakeBike();
  const struct {
    float x;
    bool left, right, leftORright;
    float rearMass;  // light only while tilted forward past the dead zone
  } tilts[] = {{0.2f, false, false, true, 5}, {-0.2f, false, false, true, 5}, {0.5f, false, true, true, 1},
               {-0.7f, true, false, true, 5}, {0.1f, false, false, false, 5}, {0.21f, false, true, true, 1}};
  for (const auto& t : tilts) {
    input->SetAccelerationOverride(Vec3(t.x, 0, -1));
    Frames(1);
    EXPECT_EQ(bike->left, t.left) << t.x;
    EXPECT_EQ(bike->right, t.right) << t.x;
    EXPECT_EQ(bike->leftORright, t.leftORright) << t.x;
    EXPECT_FLOAT_EQ(bike->inputXValue, t.x);
    EXPECT_FLOAT_EQ(Rear().mass(), t.rearMass) << t.x;
  }
}

TEST_F(BikeControllerTest, JumpingWorksOnlyFromTheGround) {
  MakeBike();
  Frames(30);
  bike->BikeJump();
  engine.Frame(0.02);  // one physics step carries the jump
  EXPECT_GT(Rear().velocity().y, 0.5f);
  MakeBike(Vec3(10, 30, 0));
  Frames(2);
  const float vy = bike->rearWheel->GetComponent<RigidBody>()->velocity().y;
  bike->BikeJump();
  engine.Frame(0.02);
  EXPECT_LT(bike->rearWheel->GetComponent<RigidBody>()->velocity().y, vy + 0.01f);
}

TEST_F(BikeControllerTest, CameraRigDrawsBackWithSpeed) {
  MakeBike();
  Object& rig = engine.CreateObject("BikePos");
  auto* pos = rig.AddComponent<BikePos>();
  Object& camera = engine.CreateObject("Main Camera");
  auto* follow = camera.AddComponent<SmoothFollow>();
  follow->target = Ref<Object>(&rig);
  Frames(600);  // at rest
  EXPECT_EQ(pos->bike.Get(), &Body().object());
  EXPECT_NEAR(pos->rotation(), 0, 0.5f);
  EXPECT_NEAR(follow->distance, 3, 0.05f);

  // A body coasting at 10 units a second in empty space.
  Object& coaster = engine.CreateObject("Coaster");
  coaster.SetPosition(Vec3(0, 100, 0));
  auto* rb = coaster.AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetDrag(0);
  Frames(1);
  rb->SetVelocity(Vec3(10, 0, 0));
  pos->body = Ref<RigidBody>(rb);
  Frames(600);
  EXPECT_NEAR(pos->rotation(), 30, 0.5f);
  EXPECT_NEAR(follow->distance, 7.5f, 0.1f);
}

}  // namespace
}  // namespace stuntline::test
