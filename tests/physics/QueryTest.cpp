// Ray casts, the debug outlines and bit-for-bit repeatable runs.
#include "PhysicsFixture.h"

#include <cstring>
#include <functional>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/MeshCollider.h"

namespace stuntline::test {
namespace {

// Builds small scenes and asks the world what rays, trigger reports and debug lines say about
// them. Each fixture test starts with a fresh engine, world and contact log, places its colliders,
// runs steps where the scene has to settle or moves have to arrive, and then compares answers with
// distances worked out from the geometry. The repeatability test at the end does without the
// fixture: it records two whole runs, each in an engine of its own, and compares them as raw
// bytes.
class QueryTest : public PhysicsFixture {
 protected:
  // The slab is 0.2 thick along x, so a ray travelling along +x meets it at x - 0.1; the ray test
  // derives its distances from that.
  Object& Wall(const char* name, float x, bool trigger, int layer = 0) {
    Object& o = engine.CreateObject(name);
    o.layer = layer;
    o.SetPosition({x, 0.0f, 0.0f});
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize({0.2f, 4.0f, 4.0f});
    box->SetTrigger(trigger);
    return o;
  }
};

// Three walls stand one behind the other on the ray's path, so the name of the one hit shows which
// of the nearer ones were passed over.
TEST_F(QueryTest, RaySkipsIgnoreRaycastAndTriggersUnlessAsked) {
  Wall("Hidden", 2.0f, false, Layer("Ignore Raycast"));
  Wall("Zone", 4.0f, true);
  Wall("Target", 6.0f, false, Layer("Ground"));
  const Vec3 origin(0.0f, 0.0f, 0.0f), along(1.0f, 0.0f, 0.0f);
  struct Case {
    // Null means that the ray must meet nothing.
    const char* expected;
    std::uint32_t mask;
    TriggerQuery triggers;
    // Counts only in rows that pass UseGlobal: Collide finds the zone with this off, and Ignore
    // passes through it with this on.
    bool globalTriggers;
  };
  const Case cases[] = {
      {"Target", PhysicsWorld::kDefaultRaycastLayers, TriggerQuery::UseGlobal, false},
      {"Zone", PhysicsWorld::kDefaultRaycastLayers, TriggerQuery::Collide, false},
      {"Zone", PhysicsWorld::kDefaultRaycastLayers, TriggerQuery::UseGlobal, true},
      {"Target", PhysicsWorld::kDefaultRaycastLayers, TriggerQuery::Ignore, true},
      {"Hidden", PhysicsWorld::kAllLayers, TriggerQuery::UseGlobal, false},
      {nullptr, 1u << Layer("Motorcycle"), TriggerQuery::Collide, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected : "nothing");
    // Set anew for each row, so no row depends on the one before.
    world.SetQueriesHitTriggers(c.globalTriggers);
    // The direction is three units long on purpose: distances must still come out in world units.
    // For the target that is 5.9, not 5.9 / 3.
    auto hit = world.Raycast(origin, along * 3.0f, 100.0f, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), c.expected);
    // The ray starts at x = 0, so its distance and the x of the hit point are the same number, for
    // example 6.0 - 0.1 = 5.9 for the target.
    const float face = hit->collider->object().position().x - 0.1f;
    EXPECT_NEAR(hit->distance, face, 1e-3f);
    EXPECT_NEAR(hit->point.x, face, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  }
  // With triggers off, the zone's face at 3.9 does not count although it is within reach, and the
  // target's face at 5.9 lies beyond the length of 5.
  world.SetQueriesHitTriggers(false);
  EXPECT_FALSE(world.Raycast(origin, along, 5.0f));  // too short for the target
  // A zero vector points nowhere and cannot be normalised; the answer must be no hit.
  EXPECT_FALSE(world.Raycast(origin, Vec3(0.0f)));
}

TEST_F(QueryTest, RayFindsTheChildColliderOfABodyAndAMeshRoad) {
  Object& road = engine.CreateObject("Road");
  // The road rises across z from y = 0 at -2 to y = 1 at 2, so on its centre line z = 0 it is 0.5
  // high.
  road.AddComponent<MeshCollider>()->SetMesh({{-10, 0, -2}, {10, 0, -2}, {10, 1, 2}, {-10, 1, 2}}, {0, 2, 1, 0, 3, 2});
  Object& bike = engine.CreateObject("Bike");
  bike.SetPosition({0.0f, 5.0f, 0.0f});
  // Without gravity the bike stays at y = 5 through the step, which the 1e-3 tolerance on the
  // seat's height relies on.
  bike.AddComponent<RigidBody>()->SetUseGravity(false);
  bike.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
  // The seat has no body of its own and rides on the bike's. A hit must still name the seat, whose
  // top is at 5 + 0.5 = 5.5, and not the bike.
  Object& seat = engine.CreateObject("Seat", &bike);
  seat.SetLocalPosition({3.0f, 0.0f, 0.0f});
  seat.AddComponent<SphereCollider>()->SetRadius(0.5f);
  Steps(1);

  auto seatHit = world.Raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(seatHit);
  EXPECT_EQ(&seatHit->collider->object(), &seat);
  EXPECT_NEAR(seatHit->point.y, 5.5f, 1e-3f);
  auto roadHit = world.Raycast({-5.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(roadHit);
  EXPECT_EQ(&roadHit->collider->object(), &road);
  EXPECT_NEAR(roadHit->point.y, 0.5f, 1e-3f);
}

TEST_F(QueryTest, RaysMeetALongFlatGroundWhereverTheyStart) {
  // A course's ground is one box hundreds of metres long; a wheel's probe a few tenths long must meet
  // its top at the right distance from any point along it, straight down or a little tilted.
  Object& ground = engine.CreateObject("Ground");
  // The box spans x from -35 to 325 with its top at y = 0, so every start below lies well inside
  // its edges.
  ground.SetPosition({145.0f, -1.0f, 0.0f});
  ground.AddComponent<BoxCollider>()->SetSize({360.0f, 2.0f, 60.0f});
  Steps(1);
  int missed = 0, tried = 0;
  // The second direction differs from the first only in the sign of its zeros, whose reciprocals
  // are infinities of opposite sign; a box test that divides by the direction must cope with both.
  for (float x = -20.0f; x < 20.0f; x += 0.173f)
    for (const Vec3 down : {Vec3(0.0f, -1.0f, 0.0f), Vec3(-0.0f, -1.0f, -0.0f), Vec3(0.02f, -1.0f, 0.0f)}) {
      ++tried;
      // From 0.37 above the ground a ray of 0.57 ends about 0.2 below the top, so each one has to
      // hit.
      const auto hit = world.Raycast({x, 0.37f, 0.0f}, down, 0.57f);
      // A hit at the wrong height counts as a miss too. Counting gives one total instead of
      // hundreds of separate failures.
      if (!hit || std::abs(hit->point.y) > 1e-3f) ++missed;
    }
  EXPECT_EQ(missed, 0) << "of " << tried;
}

TEST_F(QueryTest, StaticCollidersMovedByCodeAreFoundWhereTheyNowStand) {
  // Static colliders are only re-read when something moves them: every way of
  // moving one, directly or through a parent, must reach the world by the next step.
  struct Case {
    const char* name;
    // Gets all four objects, so that each case can move whichever one it is about; the checks
    // afterwards look only at the piece.
    std::function<void(Object& grand, Object& parent, Object& piece, Object& elsewhere)> move;
  };
  const Case cases[] = {
      {"piece placed", [](Object&, Object&, Object& piece, Object&) { piece.SetPosition({-6.0f, 0.0f, 3.0f}); }},
      {"piece shifted", [](Object&, Object&, Object& piece, Object&) { piece.SetLocalPosition({0.0f, 0.0f, -4.0f}); }},
      {"parent placed", [](Object&, Object& parent, Object&, Object&) { parent.SetPosition({5.0f, 0.0f, 5.0f}); }},
      {"grandparent turned",
       [](Object& grand, Object&, Object&, Object&) { grand.SetRotation(AngleAxisDegrees(90.0f, {0.0f, 1.0f, 0.0f})); }},
      {"grandparent turned by angles",
       [](Object& grand, Object&, Object&, Object&) { grand.SetLocalEulerAngles({0.0f, -90.0f, 0.0f}); }},
      {"parent scaled", [](Object&, Object& parent, Object&, Object&) { parent.SetLocalScale(Vec3(2.5f)); }},
      {"piece re-parented",
       [](Object&, Object&, Object& piece, Object& elsewhere) { piece.SetParent(&elsewhere, false); }},
      {"re-parented, then the new parent moved",
       [](Object&, Object&, Object& piece, Object& elsewhere) {
         // Keeping the world pose leaves the piece where it was, so the move that follows can
         // reach it only through its new parent.
         piece.SetParent(&elsewhere, true);
         elsewhere.SetPosition({-8.0f, 0.0f, -8.0f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own family with the piece at (4, 0, 0), the sum of the two local
    // offsets.
    Object& grand = engine.CreateObject("Grand");
    Object& parent = engine.CreateObject("Parent", &grand);
    parent.SetLocalPosition({2.0f, 0.0f, 0.0f});
    Object& piece = engine.CreateObject("Piece", &parent);
    piece.SetLocalPosition({2.0f, 0.0f, 0.0f});
    // Two colliders on the piece, one above the other: a ray from above meets the upper one,
    // a ray from below the lower one.
    auto* lower = piece.AddComponent<BoxCollider>();
    auto* upper = piece.AddComponent<BoxCollider>();
    upper->SetCenter({0.0f, 3.0f, 0.0f});
    Object& elsewhere = engine.CreateObject("Elsewhere");
    elsewhere.SetPosition({0.0f, 0.0f, 9.0f});
    Steps(1);
    const Vec3 before = piece.position();
    // Starting 12 away and reaching 24, the rays pass through both colliders' heights, even when
    // the scaled parent lifts the upper one's top to 3.5 * 2.5 = 8.75.
    auto down = [&](Vec3 at) { return world.Raycast(at + Vec3(0.0f, 12.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 24.0f); };
    auto up = [&](Vec3 at) { return world.Raycast(at - Vec3(0.0f, 12.0f, 0.0f), {0.0f, 1.0f, 0.0f}, 24.0f); };
    // Checked before the move as well: otherwise the misses expected at the old place could come
    // from rays that never worked.
    for (auto [found, collider] : {std::pair(down(before), upper), std::pair(up(before), lower)}) {
      ASSERT_TRUE(found);
      ASSERT_EQ(found->collider.Get(), collider);
    }

    c.move(grand, parent, piece, elsewhere);
    const Vec3 after = piece.position();
    // The old and new places must lie far enough apart for a ray at one to miss the piece at the
    // other. The shortest move is the scaling, from x = 4 to 7, where the grown box reaches back
    // only to 5.75.
    ASSERT_GT(glm::length(after - before), 2.0f);
    Steps(1);
    for (auto [found, collider] : {std::pair(down(after), upper), std::pair(up(after), lower)}) {
      ASSERT_TRUE(found);
      EXPECT_EQ(found->collider.Get(), collider);
    }
    // A hit here would mean that the world still holds a collider at its old pose.
    EXPECT_FALSE(down(before));
    EXPECT_FALSE(up(before));
    // Both roots go, because the re-parenting cases leave the piece under the second one. The next
    // case casts its rays at the same spot and must find it clear.
    engine.Destroy(grand);
    engine.Destroy(elsewhere);
    Steps(1);
  }
}

TEST_F(QueryTest, TriggerMovedOntoARestingBodyReportsIt) {
  Ground();
  Object& box = Box({0.0f, 0.5f, 0.0f});
  // The body sleeps and only the zone's parent is moved, so the report cannot come from the box's
  // own motion.
  box.GetComponent<RigidBody>()->Sleep();
  Object& holder = engine.CreateObject("Holder");
  holder.SetPosition({10.0f, 0.5f, 0.0f});
  Object& zone = engine.CreateObject("Zone", &holder);
  zone.AddComponent<BoxCollider>()->SetTrigger(true);
  Listen(zone, "zone");
  Steps(3);
  EXPECT_TRUE(log.empty());
  holder.SetPosition({0.0f, 0.5f, 0.0f});
  Steps(2);
  // Exactly one entry after two steps: the enter is not repeated while the overlap lasts, and the
  // ground, whose top the zone's underside touches, is not reported.
  EXPECT_THAT(log, ::testing::ElementsAre("zone:TriggerEnter:Box"));
}

TEST_F(QueryTest, DebugSwitchListsColliderOutlines) {
  Ground();
  Box({0.0f, 2.0f, 0.0f});
  EXPECT_TRUE(world.DebugLines().empty());
  world.SetDebugDraw(true);
  // At least, not exactly, so that further lines may be drawn.
  EXPECT_GE(world.DebugLines().size(), 24u);  // two boxes, twelve edges each
}

// The same scene and inputs give the same trajectory bit for bit.
std::vector<float> RecordRun() {
  // A new engine and world for every call, so nothing is carried over from one run to the next.
  Engine engine(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
  auto& world = engine.AddService<PhysicsWorld>();
  Object& ground = engine.CreateObject("Ground");
  ground.AddComponent<MeshCollider>()->SetMesh({{-20, 0, -5}, {20, 0, -5}, {20, -2, 5}, {-20, -2, 5}}, {0, 2, 1, 0, 3, 2});
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 6; ++i) {
    Object& o = engine.CreateObject("Piece");
    o.SetPosition({0.3f * i, 2.0f + 1.1f * i, 0.1f * i});
    o.SetRotation(AngleAxisDegrees(17.0f * i, {0.3f, 1.0f, 0.2f}));
    // Boxes and spheres alternate, so several kinds of contact enter the recording.
    if (i % 2)
      o.AddComponent<SphereCollider>()->SetRadius(0.4f);
    else
      o.AddComponent<BoxCollider>()->SetSize({0.8f, 0.5f, 0.6f});
    bodies.push_back(o.AddComponent<RigidBody>());
  }
  // Ties the top two pieces together, so the joint's solving is compared as well.
  auto* joint = bodies[5]->object().AddComponent<CharacterJoint>();
  joint->SetConnectedBody(bodies[4]);
  std::vector<float> trace;
  for (int step = 0; step < 150; ++step) {
    // Pushing beside the centre turns the piece as well as moving it. A force lasts one step,
    // hence the repeat.
    bodies[0]->AddForceAtPosition({3.0f, 0.0f, 1.0f}, bodies[0]->object().position() + Vec3(0.1f, 0.2f, 0.0f));
    // Changes the mass centre in mid-run, so this path has to repeat exactly too.
    if (step == 40) bodies[2]->SetCenterOfMass({0.1f, -0.1f, 0.0f});
    engine.Frame(0.02);
    for (RigidBody* b : bodies) {
      const Vec3 p = b->object().position();
      const Quat q = b->object().rotation();
      trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    auto hit = world.Raycast(bodies[1]->object().position(), {0.0f, -1.0f, 0.0f});
    // A miss is stored as -1, which no real distance can be, so every step adds the same number of
    // floats: 6 * 7 + 1 = 43.
    trace.push_back(hit ? hit->distance : -1.0f);
  }
  return trace;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveIdenticalTrajectories) {
  const std::vector<float> first = RecordRun();
  const std::vector<float> second = RecordRun();
  // The sizes must agree first, since the byte comparison reads the first run's length from both.
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes allows no tolerance: even 0.0 against -0.0 would fail.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Something actually moved.
  EXPECT_NE(first[1], first[first.size() - 8 * 6 + 1]);
}

}  // namespace
}  // namespace stuntline::test
