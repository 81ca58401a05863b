// One physics step of a course-sized scene: a 2000-triangle road, a bike of
// five bodies and four joints, a 15-bone capsule ragdoll and 20 loose props;
// and one ground-probe ray cast on it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace stuntline {
namespace {

struct Course {
  // The world reference comes out of the engine, so engine has to be declared before world:
  // members are initialised in declaration order. Missing project settings throw here, through
  // value().
  Course() : engine(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value()), world(engine.AddService<PhysicsWorld>()) {
    BuildRoad();
    BuildBike();
    BuildRagdoll();
    BuildProps();
    // Let things settle into the state a ride is in.
    for (int i = 0; i < 50; ++i) Step();
  }

  // The strip runs from x = -50 to x = 450 and is 6 wide, with its height staying within 0.3 of
  // zero.
  void BuildRoad() {
    // 1000 quads along x with gentle bumps: 2000 triangles.
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    constexpr int kSegments = 1000;
    // The loop includes kSegments itself because 1000 quads need 1001 cross-sections, which makes
    // 2002 vertices.
    for (int i = 0; i <= kSegments; ++i) {
      const float x = -50.0f + 0.5f * i;
      const float y = 0.3f * std::sin(x * 0.2f);
      vertices.push_back({x, y, -3.0f});
      vertices.push_back({x, y, 3.0f});
    }
    for (int i = 0; i < kSegments; ++i) {
      const int a = 2 * i;
      // Neighbouring quads share the vertex pair between them. Quad 3 has a = 6 and gives
      // triangles 6, 7, 8 and 7, 9, 8; both are wound so that their edge cross product points up.
      indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    Object& road = engine.CreateObject("Road");
    road.SetTag("Ground");
    road.layer = 10;
    road.AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
  }

  // Body, forks and wheels are siblings under an object without a rigid body of its own, and only
  // the hinges hold them together: wheel to fork, fork to chassis. The chassis must exist before
  // the forks connect to it.
  void BuildBike() {
    Object& bike = engine.CreateObject("Bike");
    bike.SetPosition({0.0f, 1.0f, 0.0f});
    Object& body = engine.CreateObject("Body", &bike);
    body.SetLocalPosition({0.0f, 0.6f, 0.0f});
    body.layer = 8;
    body.AddComponent<BoxCollider>()->SetSize({1.2f, 0.4f, 0.3f});
    chassis = body.AddComponent<RigidBody>();
    chassis->SetMass(10.0f);
    // The chassis can move in the x-y plane and turn about z only, so the bike cannot tip sideways
    // or leave its line.
    chassis->SetConstraints(RigidBodyConstraints::FreezePositionZ | RigidBodyConstraints::FreezeRotationX |
                            RigidBodyConstraints::FreezeRotationY);
    // Side -1 builds the rear half and +1 the front, mirrored in x: the forks sit at -0.55 and
    // 0.55, the wheels at -0.75 and 0.75.
    for (float side : {-1.0f, 1.0f}) {
      Object& fork = engine.CreateObject(side < 0 ? "RearFork" : "FrontFork", &bike);
      fork.SetLocalPosition({0.55f * side, 0.45f, 0.0f});
      fork.layer = 8;
      fork.AddComponent<BoxCollider>()->SetSize({0.4f, 0.1f, 0.1f});
      auto* forkBody = fork.AddComponent<RigidBody>();
      auto* forkJoint = fork.AddComponent<HingeJoint>();
      forkJoint->SetAxis({0.0f, 0.0f, 1.0f});
      forkJoint->SetLimits(true, -5.0f, 5.0f);
      forkJoint->SetConnectedBody(chassis);
      Object& wheel = engine.CreateObject(side < 0 ? "RearWheel" : "FrontWheel", &bike);
      wheel.SetLocalPosition({0.75f * side, 0.35f, 0.0f});
      wheel.layer = 8;
      auto* tyre = wheel.AddComponent<CylinderCollider>();
      tyre->SetRadius(0.35f);
      tyre->SetHeight(0.15f);
      auto* wheelBody = wheel.AddComponent<RigidBody>();
      // Step adds torque on every call, so this cap is what bounds the driven wheel's spin.
      wheelBody->SetMaxAngularVelocity(50.0f);
      // Unlike the fork's hinge, the axle gets no limits, so the wheel can turn all the way round.
      auto* axle = wheel.AddComponent<HingeJoint>();
      axle->SetAxis({0.0f, 0.0f, 1.0f});
      axle->SetConnectedBody(forkBody);
      if (side < 0) rearWheel = wheelBody;
    }
    // The wheels overlap the forks and body at rest; contacts between these parts would work
    // against the joints.
    world.IgnoreLayerCollision(8, 8);
  }

  void BuildRagdoll() {
    // A chain of capsules standing in for the rider's 15 bones.
    RigidBody* parent = nullptr;
    for (int i = 0; i < 15; ++i) {
      Object& bone = engine.CreateObject("Bone");
      bone.layer = 9;
      // The bones start in three rows of five, staggered in z. Bone 7 has column 2, row 1 and z
      // slot 1, so it starts at (-9.1, 1.95, 0.4).
      bone.SetPosition({-10.0f + 0.45f * (i % 5), 1.5f + 0.45f * (i / 5), 0.4f * (i % 3)});
      auto* capsule = bone.AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.08f);
      capsule->SetHeight(0.4f);
      capsule->SetDirection(0);
      auto* rb = bone.AddComponent<RigidBody>();
      rb->SetMass(4.0f);
      // The first bone has nothing to hang on, so 15 bones make 14 joints.
      if (parent) {
        auto* joint = bone.AddComponent<CharacterJoint>();
        // Bones in a row are 0.45 apart, so this anchor lies about halfway to the previous one.
        joint->SetAnchor({-0.22f, 0.0f, 0.0f});
        joint->SetConnectedBody(parent);
      }
      parent = rb;
    }
  }

  void BuildProps() {
    for (int i = 0; i < 20; ++i) {
      Object& prop = engine.CreateObject("Prop");
      prop.SetPosition({5.0f + 1.5f * i, 1.5f, 0.0f});
      // Odd props are spheres and even ones boxes, ten of each, spaced from x = 5 to x = 33.5
      // ahead of the bike.
      if (i % 2)
        prop.AddComponent<SphereCollider>()->SetRadius(0.3f);
      else
        prop.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
      prop.AddComponent<RigidBody>()->SetMass(2.0f);
    }
    // Coins and checkpoints: static triggers along the road.
    for (int i = 0; i < 10; ++i) {
      // A coin gets a collider but no RigidBody, which keeps it in place while the props fall.
      Object& coin = engine.CreateObject("Coin");
      coin.SetPosition({-20.0f + 4.0f * i, 1.0f, 0.0f});
      auto* trigger = coin.AddComponent<SphereCollider>();
      trigger->SetTrigger(true);
    }
  }

  // BuildBike must have set rearWheel before the first call. The torque goes in ahead of the frame
  // so that this frame's physics uses it; about -z it rolls the wheel towards +x, the front of the
  // bike.
  void Step() {
    rearWheel->AddTorque({0.0f, 0.0f, -1.0f}, ForceMode::Impulse);
    engine.Frame(0.02);
  }

  Engine engine;
  PhysicsWorld& world;
  RigidBody* chassis = nullptr;
  RigidBody* rearWheel = nullptr;
};

void BM_PhysicsStep(benchmark::State& state) {
  SetLogVerbose(false);
  // Building and settling the course happens before the timed loop, so only the steps themselves
  // count.
  Course course;
  for (auto _ : state) course.Step();
  state.counters["bodies"] = course.world.bodyCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The course is not stepped inside the loop, so the rays meet a scene that stands still after
// settling.
void BM_GroundProbe(benchmark::State& state) {
  SetLogVerbose(false);
  Course course;
  float x = -40.0f;
  for (auto _ : state) {
    // From y = 2 the ray reaches down to -0.5, below the road's lowest point of -0.3, so it cannot
    // stop short of the surface.
    auto hit = course.world.Raycast({x, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.5f);
    benchmark::DoNotOptimize(hit);
    // The probe sweeps from -40 to just past 40 and starts over. As 0.37 is no multiple of the 0.5
    // segment length, successive rays land at different places within the quads.
    x = x > 40.0f ? -40.0f : x + 0.37f;
  }
}
BENCHMARK(BM_GroundProbe)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace stuntline
