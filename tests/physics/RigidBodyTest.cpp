// Rigid bodies: force modes, centre of mass, rotation locks, the angular speed
// cap, moves made by code, drawing interpolation and bounds.
#include "PhysicsFixture.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/physics/CapsuleCollider.h"

namespace stuntline::test {
namespace {

class RigidBodyTest : public PhysicsFixture {
 protected:
  /// A floating 1 m box of the given mass, gravity off.
  RigidBody& Floating(float mass = 1.0f, Vec3 position = Vec3(0.0f)) {
    Object& o = Box(position, Vec3(1.0f), mass);
    auto* rb = o.GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    return *rb;
  }
};

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsNamedInOneStep) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step of (10, 0, 0) on 2 kg
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    RigidBody& body = Floating(2.0f, Vec3(0.0f, 0.0f, 10.0f * static_cast<float>(c.mode)));
    body.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
    Steps(1);  // continuous modes act for one step only
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
  }
}

TEST_F(RigidBodyTest, TorqueModesMatchTheForceModes) {
  RigidBody& impulse = Floating(2.0f);
  RigidBody& change = Floating(2.0f, {0.0f, 0.0f, 5.0f});
  impulse.AddTorque({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
  change.AddTorque({0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
  Steps(1);
  // A 1 m cube of 2 kg: I = m / 6.
  EXPECT_NEAR(impulse.angularVelocity().z, 1.0f / (2.0f / 6.0f), 1e-3f);
  EXPECT_NEAR(change.angularVelocity().z, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, CentreOfMassDecidesTheTurnOfAForceAtAPoint) {
  // Force along +x one unit above the object's origin; the centre of mass moves
  // the lever arm without moving the object.
  struct Case {
    float comY;
    float armFactor;
  };
  const Case cases[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 2.0f}};
  float reference = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comY);
    RigidBody& body = Floating(1.0f, {0.0f, 0.0f, 10.0f * c.comY});
    const Vec3 before = body.object().position();
    body.SetCenterOfMass({0.0f, c.comY, 0.0f});
    EXPECT_EQ(body.object().position(), before);
    EXPECT_NEAR(body.worldCenterOfMass().y, c.comY, 1e-6f);
    body.AddForceAtPosition({0.5f, 0.0f, 0.0f}, before + Vec3(0.0f, 1.0f, 0.0f), ForceMode::Impulse);
    Steps(1);
    const float spin = body.angularVelocity().z;
    if (c.comY == 0.0f) reference = spin;
    EXPECT_LT(reference, 0.0f);  // a push above the centre tips it over clockwise
    EXPECT_NEAR(spin, reference * c.armFactor, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 0.5f, 1e-5f);
  }
}

TEST_F(RigidBodyTest, CentreOfMassMovesWhereGravityActs) {
  // A plank resting on a thin edge tips towards the side its centre of mass lies on.
  Object& edge = engine.CreateObject("Edge");
  edge.AddComponent<BoxCollider>()->SetSize({0.1f, 1.0f, 2.0f});
  edge.SetPosition({0.0f, 0.5f, 0.0f});
  Object& plank = Box({0.0f, 1.06f, 0.0f}, {4.0f, 0.1f, 1.0f}, 1.0f, "Plank");
  auto* rb = plank.GetComponent<RigidBody>();
  rb->SetCenterOfMass({1.5f, 0.0f, 0.0f});
  Steps(40);
  EXPECT_LT(plank.TransformPoint({2.0f, 0.0f, 0.0f}).y, plank.TransformPoint({-2.0f, 0.0f, 0.0f}).y - 0.3f);
  rb->ResetCenterOfMass();
  EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-6f);
}

TEST_F(RigidBodyTest, FreezeRotationHoldsUntilReleased) {
  RigidBody& body = Floating();
  body.SetFreezeRotation(true);
  body.AddForceAtPosition({0.0f, 0.0f, 50.0f}, {0.5f, 0.5f, 0.0f}, ForceMode::Impulse);
  body.AddTorque({3.0f, 4.0f, 5.0f}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(body.angularVelocity(), Vec3(0.0f));
  EXPECT_EQ(body.object().rotation(), Quat(1, 0, 0, 0));
  EXPECT_GT(body.object().position().z, 1.0f);  // it still moves

  body.SetFreezeRotation(false);
  body.SetConstraints(RigidBodyConstraints::FreezeRotationX | RigidBodyConstraints::FreezeRotationY);
  body.AddTorque({3.0f, 4.0f, 5.0f}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_EQ(body.angularVelocity().x, 0.0f);
  EXPECT_EQ(body.angularVelocity().y, 0.0f);
  EXPECT_NEAR(body.angularVelocity().z, 5.0f, 1e-4f);

  // Locked while it spins (a finished bike's rear wheel), it stops turning at once.
  body.SetFreezeRotation(true);
  EXPECT_EQ(body.angularVelocity(), Vec3(0.0f));
  Steps(2);
  EXPECT_EQ(body.angularVelocity(), Vec3(0.0f));
}

TEST_F(RigidBodyTest, AngularSpeedCapHolds) {
  RigidBody& body = Floating();
  EXPECT_EQ(body.maxAngularVelocity(), 7.0f);
  body.AddTorque({0.0f, 0.0f, -1000.0f}, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(glm::length(body.angularVelocity()), 7.0f, 1e-4f);
  body.SetMaxAngularVelocity(50.0f);
  for (int i = 0; i < 5; ++i) {
    body.AddTorque({0.0f, 0.0f, -1000.0f}, ForceMode::Impulse);
    Steps(1);
    EXPECT_LE(glm::length(body.angularVelocity()), 50.0f + 1e-3f);
  }
  EXPECT_NEAR(glm::length(body.angularVelocity()), 50.0f, 1e-3f);
}

TEST_F(RigidBodyTest, MovingTheObjectByCodeMovesTheBody) {
  Ground();
  Object& box = Box({0.0f, 0.5f, 0.0f});
  Steps(10);
  box.SetPosition({20.0f, 4.0f, 0.0f});  // a respawn
  Steps(1);
  EXPECT_NEAR(box.position().x, 20.0f, 1e-4f);
  EXPECT_GT(box.position().y, 3.9f);
  auto hit = world.Raycast({20.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &box);

  // Re-parenting keeps the world pose, so the body stays put.
  Object& holder = engine.CreateObject("Holder");
  holder.SetPosition({5.0f, 0.0f, 0.0f});
  const Vec3 before = box.position();
  box.SetParent(&holder);
  Steps(1);
  EXPECT_NEAR(box.position().x, before.x, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsObjectAndPushes) {
  Ground();
  Object& pusher = Box({-2.0f, 0.5f, 0.0f}, Vec3(1.0f), 1.0f, "Pusher");
  pusher.GetComponent<RigidBody>()->SetKinematic(true);
  Object& crate = Box({0.0f, 0.5f, 0.0f}, Vec3(1.0f), 1.0f, "Crate");
  for (int i = 0; i < 60; ++i) {
    pusher.Translate({0.05f, 0.0f, 0.0f});
    Steps(1);
  }
  EXPECT_NEAR(pusher.position().x, 1.0f, 1e-4f);
  EXPECT_GT(crate.position().x, 1.4f);
}

TEST_F(RigidBodyTest, DrawnPoseIsInterpolatedBetweenSteps) {
  Object& ball = Box({0.0f, 10.0f, 0.0f});
  Steps(5);
  const float before = ball.position().y;
  Steps(1);
  const float after = ball.position().y;
  world.Render(0.5f);
  EXPECT_NEAR(ball.renderLocalToWorld()[3].y, 0.5f * (before + after), 1e-4f);
  EXPECT_EQ(ball.position().y, after);  // the logic sees the stepped pose
  ball.SetPosition({0.0f, 20.0f, 0.0f});
  world.Render(0.5f);
  EXPECT_EQ(ball.renderLocalToWorld()[3].y, 20.0f);
}

TEST_F(RigidBodyTest, BoundsFollowTheShapeInWorldSpace) {
  Object& wheel = engine.CreateObject("Wheel");
  wheel.SetPosition({1.0f, 2.0f, 3.0f});
  auto* tyre = wheel.AddComponent<CylinderCollider>();
  tyre->SetRadius(0.35f);
  tyre->SetHeight(0.2f);
  EXPECT_NEAR(tyre->bounds().extents.y, 0.35f, 1e-5f);
  EXPECT_NEAR(tyre->bounds().extents.z, 0.1f, 1e-5f);

  Object& bar = engine.CreateObject("Bar");
  bar.SetRotation(AngleAxisDegrees(90.0f, {0.0f, 0.0f, 1.0f}));
  bar.SetLocalScale(Vec3(2.0f));
  auto* capsule = bar.AddComponent<CapsuleCollider>();
  capsule->SetDirection(0);
  capsule->SetCenter({0.5f, 0.0f, 0.0f});
  const Bounds b = capsule->bounds();
  EXPECT_NEAR(b.center.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);  // height 2, scaled by 2, now upright
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, RoundShapesTurningAboutTheirAxisKeepTheirBounds) {
  // A wheel's ground probe reads its half height from these bounds: it must not
  // change as the wheel spins. Each shape is checked against points on its own
  // surface, carried to the world by the object's transform.
  struct Case {
    const char* name;
    int kind;  // 0 sphere, 1 capsule, 2 cylinder
    int axis;
    float radius, height;
    Quat tilt;  // the rest of the object's turn, after the spin
  };
  const Quat none(1.0f, 0.0f, 0.0f, 0.0f);
  const Case cases[] = {
      {"wheel", 2, 2, 0.35f, 0.15f, none},
      {"wheel pitched up", 2, 2, 0.35f, 0.15f, AngleAxisDegrees(35.0f, {0.0f, 0.0f, 1.0f})},
      {"wheel leant over", 2, 2, 0.35f, 0.15f, AngleAxisDegrees(25.0f, {1.0f, 0.0f, 0.0f})},
      {"upright drum", 2, 1, 0.5f, 1.2f, AngleAxisDegrees(60.0f, {1.0f, 1.0f, 0.0f})},
      {"capsule bone", 1, 0, 0.08f, 0.4f, AngleAxisDegrees(40.0f, {0.0f, 1.0f, 1.0f})},
      {"capsule post", 1, 1, 0.3f, 2.0f, none},
      {"ball", 0, 0, 0.4f, 0.0f, AngleAxisDegrees(70.0f, {1.0f, 2.0f, 3.0f})},
  };
  const float angles[] = {0.0f, 13.0f, 45.0f, 90.0f, 137.0f, 180.0f, 251.0f, 315.0f};
  const Vec3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& o = engine.CreateObject(c.name);
    o.SetPosition({2.0f, 1.0f, -3.0f});
    Collider* collider = nullptr;
    if (c.kind == 0) {
      auto* sphere = o.AddComponent<SphereCollider>();
      sphere->SetRadius(c.radius);
      collider = sphere;
    } else if (c.kind == 1) {
      auto* capsule = o.AddComponent<CapsuleCollider>();
      capsule->SetRadius(c.radius);
      capsule->SetHeight(c.height);
      capsule->SetDirection(c.axis);
      collider = capsule;
    } else {
      auto* cylinder = o.AddComponent<CylinderCollider>();
      cylinder->SetRadius(c.radius);
      cylinder->SetHeight(c.height);
      cylinder->SetAxis(c.axis);
      collider = cylinder;
    }
    // Surface points in the object's frame: rims for the cylinder, end balls for the capsule.
    const Vec3 along = units[c.axis], across1 = units[(c.axis + 1) % 3], across2 = units[(c.axis + 2) % 3];
    const float half = c.kind == 2 ? 0.5f * c.height : c.kind == 1 ? 0.5f * c.height - c.radius : 0.0f;
    std::vector<Vec3> surface;
    constexpr int kSteps = 360;
    for (int i = 0; i < kSteps; ++i) {
      const float t = 2.0f * 3.14159265f * static_cast<float>(i) / kSteps;
      for (float end : {-1.0f, 1.0f}) {
        if (c.kind == 2) {
          surface.push_back(end * half * along + c.radius * (std::cos(t) * across1 + std::sin(t) * across2));
          continue;
        }
        for (int j = 0; j <= kSteps / 4; ++j) {
          const float p = 3.14159265f * static_cast<float>(j) / (kSteps / 4);
          const Vec3 ball = c.radius * Vec3(std::sin(p) * std::cos(t), std::cos(p), std::sin(p) * std::sin(t));
          surface.push_back(end * half * along + ball);
        }
      }
    }

    for (float angle : angles) {
      SCOPED_TRACE(angle);
      o.SetRotation(c.tilt * AngleAxisDegrees(angle, along));
      Vec3 lo(1e9f), hi(-1e9f);
      for (const Vec3& p : surface) {
        const Vec3 w = o.TransformPoint(p);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      const Bounds b = collider->bounds();
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.center[i], 0.5f * (lo[i] + hi[i]), 1e-4f) << "axis " << i;
        EXPECT_NEAR(b.extents[i], 0.5f * (hi[i] - lo[i]), 1e-3f) << "axis " << i;
      }
    }
  }
}

TEST_F(RigidBodyTest, CollidersArrivingOneAfterAnotherAllJoinTheBody) {
  // A scene load hands a body its colliders one by one; each must count in the
  // centre of mass and be found by rays, whichever comes first, and a collider
  // added to a live body is part of it at once for anything that reads the body.
  const bool bodyFirst[] = {true, false};
  float z = 0.0f;
  for (bool first : bodyFirst) {
    SCOPED_TRACE(first ? "body first" : "colliders first");
    Object& crate = engine.CreateDormant("Crate", nullptr);
    crate.SetPosition({0.0f, 5.0f, z});
    RigidBody* rb = first ? crate.AddComponent<RigidBody>() : nullptr;
    for (float x : {-1.0f, 1.0f, 3.0f}) crate.AddComponent<BoxCollider>()->SetCenter({x, 0.0f, 0.0f});
    if (!first) rb = crate.AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    engine.Announce(crate);
    EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-5f);
    for (float x : {-1.0f, 1.0f, 3.0f}) {
      auto hit = world.Raycast({x, 10.0f, z}, {0.0f, -1.0f, 0.0f});
      ASSERT_TRUE(hit) << x;
      EXPECT_EQ(hit->collider->attachedRigidBody(), rb) << x;
      EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f) << x;
    }
    crate.AddComponent<BoxCollider>()->SetCenter({5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(crate.position().x, 0.0f, 1e-5f);  // nothing pushed it while it took its colliders
    z += 10.0f;
  }
}

TEST_F(RigidBodyTest, EveryBlockOfALongPlankIsFoundWhereItIs) {
  // A body of a few blocks and one of hundreds (whose blocks the shape keeps in another order
  // inside): a ray meets the block under it, and a ball lands on the block it falls on.
  float z = 0.0f;
  for (int count : {12, 300}) {
    SCOPED_TRACE(count);
    Object& plank = engine.CreateDormant("Plank", nullptr);
    plank.SetPosition({0.0f, 2.0f, z});
    auto* rb = plank.AddComponent<RigidBody>();
    rb->SetKinematic(true);
    std::vector<BoxCollider*> blocks;
    auto height = [](int i) { return 0.1f + 0.002f * static_cast<float>(i % 50); };
    for (int i = 0; i < count; ++i) {
      auto* block = plank.AddComponent<BoxCollider>();
      block->SetCenter({0.1f * static_cast<float>(i), 0.0f, 0.0f});
      block->SetSize({0.1f, height(i), 0.5f});
      blocks.push_back(block);
    }
    engine.Announce(plank);
    for (int k : {0, count / 3, count / 2 + 1, count - 1}) {
      auto hit = world.Raycast({0.1f * static_cast<float>(k), 5.0f, z}, {0.0f, -1.0f, 0.0f});
      ASSERT_TRUE(hit) << k;
      EXPECT_EQ(hit->collider.Get(), blocks[k]) << k;
      EXPECT_NEAR(hit->point.y, 2.0f + 0.5f * height(k), 1e-3f) << k;
    }
    const int k = count - 3;
    Object& ball = engine.CreateObject("Ball");
    ball.SetPosition({0.1f * static_cast<float>(k), 3.0f, z});
    ball.AddComponent<SphereCollider>()->SetRadius(0.04f);
    ball.AddComponent<RigidBody>()->SetAngularDrag(5.0f);
    ContactLog& landed = Listen(ball, "ball");
    Steps(60);
    ASSERT_FALSE(landed.collisions.empty());
    EXPECT_EQ(&landed.collisions.front().collider(), blocks[k]);
    EXPECT_NEAR(ball.position().y, 2.0f + 0.5f * height(k) + 0.04f, 0.02f);
    z += 3.0f;
  }
}

TEST_F(RigidBodyTest, BodyListedAfterItsCollidersRidesAsOneListedBefore) {
  // A scene file may list an object's body after its colliders: they stand still in the world
  // until the body arrives and takes them all. The ride must not tell the two orders apart, in
  // the air (the body built once from all of them) or resting on the ground (built each time).
  struct Ride {
    std::vector<float> poses;
    int attached = 0;
    int colliders = 0;
  };
  auto ride = [](bool bodyLast, float height) {
    Engine own(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
    PhysicsWorld& ownWorld = own.AddService<PhysicsWorld>();
    Object& ground = own.CreateObject("Ground");
    ground.SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    Object& crate = own.CreateDormant("Crate", nullptr);
    crate.SetPosition({0.0f, height, 0.0f});
    crate.SetRotation(glm::angleAxis(0.3f, glm::normalize(Vec3(1.0f, 0.0f, 1.0f))));
    RigidBody* rb = bodyLast ? nullptr : crate.AddComponent<RigidBody>();
    // An uneven L of blocks and a ball, so the centre of mass moves with each one taken.
    std::vector<Collider*> colliders;
    for (const Vec3& at : {Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)}) {
      auto* box = crate.AddComponent<BoxCollider>();
      box->SetCenter(at);
      colliders.push_back(box);
    }
    auto* ball = crate.AddComponent<SphereCollider>();
    ball->SetCenter({0.0f, 0.0f, 1.2f});
    colliders.push_back(ball);
    if (bodyLast) rb = crate.AddComponent<RigidBody>();
    rb->SetMass(4.0f);
    own.Announce(crate);
    Object& dropped = own.CreateObject("Dropped");
    dropped.SetPosition({1.5f, height + 3.0f, 0.2f});
    dropped.AddComponent<BoxCollider>();
    dropped.AddComponent<RigidBody>();
    Ride r;
    for (Collider* c : colliders) r.attached += c->attachedRigidBody() == rb ? 1 : 0;
    for (int i = 0; i < 120; ++i) own.Frame(kStep);
    r.poses = Poses({&crate, &dropped});
    r.colliders = ownWorld.colliderCount();
    return r;
  };
  for (float height : {4.0f, 0.6f}) {
    SCOPED_TRACE(height);
    const Ride first = ride(false, height), last = ride(true, height);
    EXPECT_EQ(last.attached, 5);
    EXPECT_EQ(last.colliders, first.colliders);
    ASSERT_EQ(last.poses.size(), first.poses.size());
    EXPECT_EQ(std::memcmp(last.poses.data(), first.poses.data(), first.poses.size() * sizeof(float)), 0);
    EXPECT_GT(std::abs(first.poses[1] - height), 0.05f);  // the crate did move
  }
}

// A crate whose body is listed before its collider, as a scene file may have it.
Object& BodyFirstCrate(Engine& engine, Vec3 position) {
  Object& crate = engine.CreateDormant("Crate", nullptr);
  crate.SetPosition(position);
  crate.AddComponent<RigidBody>();
  crate.AddComponent<BoxCollider>();
  engine.Announce(crate);
  return crate;
}

TEST_F(RigidBodyTest, ColliderLeftByItsBodyStandsStillUntilItGoesToo) {
  Ground();
  struct Case {
    const char* name;
    bool objectGoes;  // or only its body
    float top;        // where a ray from above meets, and a box dropped there rests on
  };
  float z = -8.0f;
  for (const Case& c : {Case{"body switched off", false, 1.0f}, Case{"object destroyed", true, 0.0f}}) {
    SCOPED_TRACE(c.name);
    Object& crate = BodyFirstCrate(engine, {0.0f, 0.5f, z});
    Steps(5);
    const int colliders = world.colliderCount();
    if (c.objectGoes)
      engine.Destroy(crate);
    else
      crate.GetComponent<RigidBody>()->SetEnabled(false);
    if (!c.objectGoes) {
      EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidBody(), nullptr);
    }
    Steps(1);
    EXPECT_EQ(world.colliderCount(), colliders - (c.objectGoes ? 1 : 0));
    auto hit = world.Raycast({0.2f, 5.0f, z}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
    Object& dropped = Box({0.0f, c.top + 2.0f, z}, Vec3(1.0f), 1.0f, "Dropped");
    Steps(60);
    EXPECT_NEAR(dropped.position().y, c.top + 0.5f, 0.02f);
    z += 8.0f;
  }
}

TEST_F(RigidBodyTest, BodyAndCollidersGoingTogetherLeaveTheRestAsIfOneByOne) {
  // Switched off one after the other, the crate's body and colliders leave the world at once;
  // with a ray cast after the body or after some of the colliders, those left stand still in
  // the world for that ray and leave again. The other bodies move alike in every case.
  auto ride = [](int colliders, const std::vector<int>& order, int rayAfter) {
    Engine own(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
    PhysicsWorld& ownWorld = own.AddService<PhysicsWorld>();
    Object& ground = own.CreateObject("Ground");
    ground.SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    // Boxes packed side by side, flying apart as the crate goes: the pairs they leave behind
    // are cleared a few at a time, as many a step as the broadphase counted new ones.
    std::vector<Object*> moving;
    for (int i = 0; i < 8; ++i) {
      const float a = 0.785f * static_cast<float>(i);
      const Vec3 out(std::cos(a), 0.0f, std::sin(a));
      Object& box = own.CreateObject("Box");
      box.SetPosition(Vec3(0.0f, 0.5f, 0.0f) + 0.7f * out);
      box.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
      box.AddComponent<RigidBody>()->SetVelocity(6.0f * out + Vec3(0.0f, 3.0f, 0.0f));
      moving.push_back(&box);
    }
    // A row of blocks touching end to end across their way: one heap of contacts that the
    // flying boxes hit, solved in the order the broadphase keeps its pairs.
    for (int i = 0; i < 24; ++i) {
      Object& block = own.CreateObject("Block");
      block.SetPosition({-6.0f + 0.5f * static_cast<float>(i), 0.25f, 2.5f});
      block.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
      block.AddComponent<RigidBody>();
      moving.push_back(&block);
    }
    Object& crate = BodyFirstCrate(own, {0.0f, 0.5f, 0.0f});
    // More blocks overlapping the first one: left by the body, they meet each other.
    for (int i = 1; i < colliders; ++i) crate.AddComponent<BoxCollider>()->SetCenter({0.3f * static_cast<float>(i), 0.0f, 0.0f});
    crate.GetComponent<RigidBody>()->SetKinematic(true);
    own.Frame(kStep);
    const std::vector<BoxCollider*> blocks = crate.GetComponents<BoxCollider>();
    crate.GetComponent<RigidBody>()->SetEnabled(false);
    for (std::size_t i = 0; i <= order.size(); ++i) {
      if (static_cast<int>(i) == rayAfter) {
        // Before any goes, the ray meets the crate's blocks standing still.
        auto hit = ownWorld.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
        if (rayAfter == 0) {
          EXPECT_TRUE(hit && &hit->collider->object() == &crate);
        }
      }
      if (i < order.size()) blocks[order[i]]->SetEnabled(false);
    }
    for (int i = 0; i < 80; ++i) own.Frame(kStep);
    return Poses(moving);
  };
  struct Case {
    const char* name;
    int colliders;
    std::vector<int> order;  // in which the colliders are switched off
    int rayAfter;            // colliders switched off before the ray; -1: none
  };
  const Case cases[] = {
      {"one collider", 1, {0}, -1},
      {"three in order", 3, {0, 1, 2}, -1},
      {"three last first", 3, {2, 0, 1}, -1},
      {"three last first, a ray after the first", 3, {2, 0, 1}, 1},
      {"five, a ray after three", 5, {0, 1, 2, 3, 4}, 3},
      {"five from the middle, a ray after two", 5, {2, 3, 0, 4, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> together = ride(c.colliders, c.order, c.rayAfter), oneByOne = ride(c.colliders, c.order, 0);
    ASSERT_EQ(together.size(), 32u * 7u);
    EXPECT_EQ(std::memcmp(together.data(), oneByOne.data(), together.size() * sizeof(float)), 0);
    EXPECT_GT(together[0], 0.05f);  // the boxes did move
  }
}

TEST_F(RigidBodyTest, SleepingBodyWakesWhenTouched) {
  Ground();
  Object& box = Box({0.0f, 0.5f, 0.0f});
  auto* rb = box.GetComponent<RigidBody>();
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_FALSE(rb->IsSleeping());
  rb->SetSleepThreshold(0.0f);
  rb->Sleep();
  EXPECT_FALSE(rb->IsSleeping());  // sleeping switched off
}

// The frame-time overlay's physics line: the wall time of the frame's own steps.
TEST_F(RigidBodyTest, TheWorldTimesTheStepsOfEachFrame) {
  Ground();
  for (int i = 0; i < 40; ++i) Box({float(i % 8) * 1.5f, 1.0f + float(i / 8) * 1.5f, 0.0f});
  engine.Frame(3.5 * kStep);  // three steps, half of one left over
  EXPECT_EQ(world.stepCount(), 3);
  EXPECT_GT(world.frameStepMs(), 0.0);
  engine.Frame(kStep * 0.25);  // none: the clock gathers time towards the next step
  EXPECT_EQ(world.stepCount(), 3);
  EXPECT_EQ(world.frameStepMs(), 0.0);
}

}  // namespace
}  // namespace stuntline::test
