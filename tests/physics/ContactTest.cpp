// Contact reports: begin once, exclusion by layers and pairs, order and
// state between reports in one step, and colliders that go away.
#include "PhysicsFixture.h"

namespace stuntline::test {
namespace {

using ::testing::ElementsAre;

// Builds small scenes, steps the world and compares the shared log with the expected reports, each
// written as listener, event and the other object's name. Listeners go on before the steps they
// are to hear, and a test with several phases clears the log between them. The order of entries
// matters, since it shows which side is told first. The test of two contacts in one step uses an
// engine and a log of its own for each case.
class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, FallingBoxBeginsOnceOnItsObjectAndItsBody) {
  Object& ground = Ground();
  Object& box = engine.CreateObject("Box");
  box.SetPosition({0.0f, 3.0f, 0.0f});
  box.AddComponent<RigidBody>();
  // The collider sits on a child: it belongs to the body above it.
  Object& shell = engine.CreateObject("Shell", &box);
  auto* shape = shell.AddComponent<BoxCollider>();
  ASSERT_EQ(shape->attachedRigidBody(), box.GetComponent<RigidBody>());
  // The box hears through its body and the shell through its collider, so one landing gives both
  // an entry. The ground gets a single entry, which names the shell because that is where the
  // collider sits.
  ContactLog& onBody = Listen(box, "body");
  Listen(shell, "shell");
  Listen(ground, "ground");

  // The box lands well before the steps run out and then lies on the ground, so a begin repeated
  // while it rests would show in the log.
  Steps(150);

    // The ground was made first, so its side hears first.
  EXPECT_THAT(log, ElementsAre("ground:CollisionEnter:Shell", "shell:CollisionEnter:Ground", "body:CollisionEnter:Ground"));
  EXPECT_NEAR(box.position().y, 0.5f, 0.03f);
  ASSERT_EQ(onBody.collisions.size(), 1u);
  const Collision& hit = onBody.collisions.front();
  EXPECT_EQ(&hit.collider(), ground.GetComponent<Collider>());
  // The ground has a collider but no body.
  EXPECT_EQ(hit.rigidBody(), nullptr);
  ASSERT_FALSE(hit.contacts().empty());
  EXPECT_NEAR(hit.contacts().front().normal.y, 1.0f, 1e-3f);  // from the ground towards the box
  // Falling from 3 to 0.5 gives the square root of 2 × 9.81 × 2.5, about 7. The sign is positive
  // because the velocity is the ground's as seen from the falling box.
  EXPECT_GT(hit.relativeVelocity().y, 5.0f);                   // met at about 7 m/s
}

TEST_F(ContactTest, LayerTableExcludesATriggerUntilSwitchedBackOn) {
  const int bike = Layer("Motorcycle"), ragdoll = Layer("Ragdoll");
  world.IgnoreLayerCollision(bike, ragdoll);
  Object& zone = engine.CreateObject("Zone");
  zone.layer = ragdoll;
  zone.AddComponent<BoxCollider>()->SetTrigger(true);
  Listen(zone, "zone");
  Object& wheel = engine.CreateObject("Wheel");
  wheel.layer = bike;
  wheel.AddComponent<SphereCollider>()->SetRadius(0.3f);
  // Zone and wheel both sit at the origin and stay there without gravity, so the layer table is
  // the one thing that changes between phases.
  wheel.AddComponent<RigidBody>()->SetUseGravity(false);

  Steps(5);
  EXPECT_TRUE(log.empty());
  // Asked with the layers the other way round, since the table holds for both orders.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(ragdoll, bike));

  world.IgnoreLayerCollision(bike, ragdoll, false);
  Steps(5);
  EXPECT_THAT(log, ElementsAre("zone:TriggerEnter:Wheel"));

  log.clear();
  // Excluding the layers during an overlap does report an end, unlike switching a collider off.
  world.IgnoreLayerCollision(ragdoll, bike, true);
  Steps(3);
  EXPECT_THAT(log, ElementsAre("zone:TriggerExit:Wheel"));
}

TEST_F(ContactTest, KinematicBodiesTriggerOnStaticCollidersButDoNotCollideWithThem) {
  // A rider carried kinematically on the bike: its head trigger must still feel
  // the road, while its solid limbs report nothing against static ground.
  Object& road = engine.CreateObject("Road");
  // With a height of 1 this puts the road's surface at 0.
  road.SetPosition(Vec3(0, -0.5f, 0));
  road.AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 4));
  Object& rider = engine.CreateObject("Rider");
  rider.SetPosition(Vec3(0, 3, 0));
  rider.AddComponent<RigidBody>()->SetKinematic(true);
  Object& head = engine.CreateObject("Head", &rider);
  head.AddComponent<SphereCollider>()->SetTrigger(true);
  head.GetComponent<SphereCollider>()->SetRadius(0.3f);
  Listen(head, "head");
  Object& leg = engine.CreateObject("Leg", &rider);
  // The leg hangs beside the head at the same height and with the same radius, so it sinks into
  // the road just as far, and its silence is not for want of contact.
  leg.SetLocalPosition(Vec3(1, 0, 0));
  leg.AddComponent<SphereCollider>()->SetRadius(0.3f);
  Listen(leg, "leg");
  for (int i = 0; i < 60; ++i) {
    // The rider goes from 3 down to 0.05. With a radius of 0.3 the head reaches the surface at
    // step 54, where the height is 3 - 2.7 = 0.3, and overlaps it from then on.
    rider.SetPosition(Vec3(0, 3 - i * 0.05f, 0));  // lowered onto the road by code
    Steps(1);
  }
  EXPECT_THAT(log, ElementsAre("head:TriggerEnter:Road"));
}

TEST_F(ContactTest, IgnoredPairTouchesNothingWhileOthersStillDo) {
  Object& ground = Ground();
  // Both boxes start with their undersides 0.1 above the ground and differ only in the ignored
  // pair.
  Object& a = Box({-2.0f, 0.6f, 0.0f}, Vec3(1.0f), 1.0f, "A");
  Object& b = Box({2.0f, 0.6f, 0.0f}, Vec3(1.0f), 1.0f, "B");
  world.IgnoreCollision(*a.GetComponent<Collider>(), *ground.GetComponent<Collider>());
  // Asked in the opposite order to the call above, because the pair has no first and second.
  EXPECT_TRUE(world.GetIgnoreCollision(*ground.GetComponent<Collider>(), *a.GetComponent<Collider>()));
  Steps(50);
  EXPECT_LT(a.position().y, -2.0f);  // fell through
  EXPECT_NEAR(b.position().y, 0.5f, 0.03f);
}

// Part of the crash rules: two contacts found in one step are handed over one
// after the other, and the second sees what the first did.
TEST_F(ContactTest, TwoContactsInOneStepArriveInOrderEachSeeingTheLast) {
  struct Case {
    const char* name;
    bool firstDisablesSecond;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"second sees the flag", false, {"head:TriggerEnter:Road", "body:TriggerEnter:Road"}},
      {"second is switched off", true, {"head:TriggerEnter:Road"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture::log.clear();
    // A new engine for each case keeps a collider switched off in one from reaching the next.
    Engine local(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
    local.AddService<PhysicsWorld>();
    std::vector<std::string> seen;
    Object& road = local.CreateObject("Road");
    road.SetPosition({0.0f, -0.5f, 0.0f});
    road.AddComponent<BoxCollider>()->SetSize({50.0f, 1.0f, 5.0f});
    Object& rider = local.CreateObject("Rider");
    rider.SetPosition({0.0f, 1.0f, 0.0f});
    rider.AddComponent<RigidBody>();
    Object& head = local.CreateObject("Head", &rider);
    // Head and body are cubes of the same size at the same height, half a unit to either side, so
    // they meet the flat road together. The head is made first and is expected to report first.
    head.SetLocalPosition({-0.5f, 0.0f, 0.0f});
    auto* headTrigger = head.AddComponent<BoxCollider>();
    headTrigger->SetTrigger(true);
    headTrigger->SetSize(Vec3(0.4f));
    Object& body = local.CreateObject("Body", &rider);
    body.SetLocalPosition({0.5f, 0.0f, 0.0f});
    auto* bodyTrigger = body.AddComponent<BoxCollider>();
    bodyTrigger->SetTrigger(true);
    bodyTrigger->SetSize(Vec3(0.4f));

    // One crash may cost one life, however many parts touch. The head's handler takes it and sets
    // the flag. The body's handler then finds the flag set and takes nothing, or is not called at
    // all, so both cases end with 2.
    int lives = 3;
    bool crash = false;
    auto& onHead = *head.AddComponent<ContactLog>();
    onHead.label = "head";
    onHead.log = &seen;
    onHead.onTriggerEnter = [&](Collider&) {
      if (!crash) --lives;
      crash = true;
      // Switched off while its own report is still due in this step, which must then be dropped.
      if (c.firstDisablesSecond) bodyTrigger->SetEnabled(false);
    };
    auto& onBody = *body.AddComponent<ContactLog>();
    onBody.label = "body";
    onBody.log = &seen;
    onBody.onTriggerEnter = [&](Collider&) {
      EXPECT_TRUE(crash);
      if (!crash) --lives;
      crash = true;
    };
    // Both triggers reach the road in the same step.
    for (int i = 0; i < 60 && seen.empty(); ++i) local.Frame(kStep);
    // One frame more, so that a second report arriving late would still be caught.
    local.Frame(kStep);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(lives, 2);
  }
}

TEST_F(ContactTest, DisabledOrDestroyedColliderStopsReportingWithoutAnEnd) {
  Object& coin = engine.CreateObject("Coin");
  auto* coinTrigger = coin.AddComponent<SphereCollider>();
  coinTrigger->SetTrigger(true);
  Listen(coin, "coin");
  Object& wheel = engine.CreateObject("Wheel");
  wheel.AddComponent<SphereCollider>()->SetRadius(0.3f);
  wheel.AddComponent<RigidBody>()->SetUseGravity(false);
  Listen(wheel, "wheel");

  Steps(2);
  EXPECT_THAT(log, ElementsAre("coin:TriggerEnter:Wheel", "wheel:TriggerEnter:Coin"));
  log.clear();
  coinTrigger->SetEnabled(false);
  Steps(2);
  // Switching the collider off gives neither side an exit, although the two were overlapping.
  EXPECT_TRUE(log.empty());
  coinTrigger->SetEnabled(true);  // a fresh start: it begins again
  Steps(2);
  EXPECT_THAT(log, ElementsAre("coin:TriggerEnter:Wheel", "wheel:TriggerEnter:Coin"));
  log.clear();
  // Off and on again between two steps: still a fresh start.
  coinTrigger->SetEnabled(false);
  coinTrigger->SetEnabled(true);
  Steps(1);
  EXPECT_THAT(log, ElementsAre("coin:TriggerEnter:Wheel", "wheel:TriggerEnter:Coin"));
  log.clear();
  engine.Destroy(coin);
  Steps(3);
  EXPECT_TRUE(log.empty());
  // The wheel's collider is the one left, so the coin's has gone from the world along with its
  // object.
  EXPECT_EQ(world.colliderCount(), 1);
}

TEST_F(ContactTest, HandlerThatSwitchesTheOtherColliderOffEndsTheReport) {
  Object& star = engine.CreateObject("Star");
  star.AddComponent<SphereCollider>()->SetTrigger(true);
  Object& wheel = engine.CreateObject("Wheel");
  auto* tyre = wheel.AddComponent<SphereCollider>();
  wheel.AddComponent<RigidBody>()->SetUseGravity(false);
  // The star is made first and hears first. Its handler switches the tyre off before the wheel's
  // side is told, so the wheel's entry never comes.
  Listen(star, "star").onTriggerEnter = [&](Collider&) { tyre->SetEnabled(false); };
  Listen(wheel, "wheel");
  Steps(2);
  EXPECT_THAT(log, ElementsAre("star:TriggerEnter:Wheel"));
}

TEST_F(ContactTest, BodiesOfTheSameTreeDoNotReportTheirOwnColliders) {
  Object& box = Box({0.0f, 5.0f, 0.0f});
  Object& sensor = engine.CreateObject("Sensor", &box);
  // The sensor sits at the centre of its parent and overlaps the box's own collider throughout.
  // The scene holds no other object, so an entry in the log could come from that overlap alone.
  sensor.AddComponent<BoxCollider>()->SetTrigger(true);
  Listen(sensor, "sensor");
  Steps(5);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace stuntline::test
