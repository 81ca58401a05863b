// Joints: a hinged wheel drives a cart, a cloned cart is joined like the
// original, a ragdoll chain hangs within its limits.
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"

namespace stuntline::test {
namespace {

class JointTest : public PhysicsFixture {
 protected:
  /// A cart along x: a chassis with a rear and a front wheel on hinges about z.
  Object& Cart(Vec3 at) { return MakeCart(engine, at); }
  static Object& MakeCart(Engine& engine, Vec3 at) {
    Object& root = engine.CreateObject("Cart");
    root.SetPosition(at);
    Object& chassis = engine.CreateObject("Chassis", &root);
    chassis.SetLocalPosition({0.0f, 0.6f, 0.0f});
    chassis.AddComponent<BoxCollider>()->SetSize({1.6f, 0.2f, 0.4f});
    auto* body = chassis.AddComponent<RigidBody>();
    body->SetMass(5.0f);
    for (float x : {-0.7f, 0.7f}) {
      Object& wheel = engine.CreateObject(x < 0 ? "Rear" : "Front", &root);
      wheel.SetLocalPosition({x, 0.35f, 0.0f});
      auto* tyre = wheel.AddComponent<CylinderCollider>();
      tyre->SetRadius(0.35f);
      tyre->SetHeight(0.15f);
      tyre->SetFriction(1.0f);
      auto* rb = wheel.AddComponent<RigidBody>();
      rb->SetMaxAngularVelocity(50.0f);
      auto* hinge = wheel.AddComponent<HingeJoint>();
      hinge->SetAxis({0.0f, 0.0f, 1.0f});
      hinge->SetConnectedBody(body);
      EXPECT_TRUE(hinge->active());
    }
    return root;
  }
  static RigidBody& Part(Object& cart, const char* name) { return *cart.Find(name)->GetComponent<RigidBody>(); }
};

TEST_F(JointTest, HingedWheelWithNegativeTorqueAboutZRollsForward) {
  Ground();
  Object& cart = Cart({0.0f, 0.02f, 0.0f});
  Steps(20);
  const float start = Part(cart, "Chassis").object().position().x;
  for (int i = 0; i < 100; ++i) {
    Part(cart, "Rear").AddTorque({0.0f, 0.0f, -0.3f}, ForceMode::Impulse);
    Steps(1);
  }
  EXPECT_GT(Part(cart, "Chassis").object().position().x, start + 2.0f);
  EXPECT_LT(Part(cart, "Rear").angularVelocity().z, -1.0f);
  // The wheels stay on their axles.
  const Vec3 axle = Part(cart, "Chassis").object().TransformPoint({-0.7f, -0.25f, 0.0f});
  EXPECT_LT(glm::length(Part(cart, "Rear").object().position() - axle), 0.05f);
}

TEST_F(JointTest, ClonedCartIsJoinedLikeTheOriginalAndOutlivesIt) {
  auto drive = [](Object& cart, int steps, Engine& e) {
    std::vector<Vec3> path;
    for (int i = 0; i < steps; ++i) {
      Part(cart, "Rear").AddTorque({0.0f, 0.0f, -0.5f});
      e.Frame(kStep);
      path.push_back(Part(cart, "Chassis").object().position());
    }
    return path;
  };
  // Reference: the original cart driven by itself.
  Ground();
  const std::vector<Vec3> reference = drive(Cart({0.0f, 0.02f, 0.0f}), 80, engine);

  // The same cart cloned in a second world; the original is switched off before
  // the first step and destroyed later, as a respawn does with the wreck.
  Engine second(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
  second.AddService<PhysicsWorld>();
  RegisterPhysicsClasses(second.registry());
  Object& ground = second.CreateObject("Ground");
  ground.SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 20.0f});
  Object& original = MakeCart(second, {0.0f, 0.02f, 0.0f});
  Object& copy = second.Instantiate(original, {0.0f, 0.02f, 0.0f}, Quat(1, 0, 0, 0));
  original.SetActive(false);
  auto* copiedHinge = copy.Find("Rear")->GetComponent<HingeJoint>();
  ASSERT_NE(copiedHinge, nullptr);
  EXPECT_EQ(copiedHinge->connectedBody(), &Part(copy, "Chassis"));
  EXPECT_TRUE(copiedHinge->active());
  std::vector<Vec3> cloned = drive(copy, 40, second);
  second.Destroy(original);
  const std::vector<Vec3> rest = drive(copy, 40, second);
  cloned.insert(cloned.end(), rest.begin(), rest.end());

  ASSERT_EQ(cloned.size(), reference.size());
  EXPECT_GT(reference.back().x, reference.front().x + 0.1f);
  // Not bit for bit: the second world holds more objects, so Bullet's solver meets them in another order.
  for (std::size_t i = 0; i < reference.size(); i += 10) {
    SCOPED_TRACE(i);
    EXPECT_LT(glm::length(cloned[i] - reference[i]), 5e-3f);
  }
}

TEST_F(JointTest, ShiftingTheCentreOfMassKeepsJointsInPlace) {
  Ground();
  Object& cart = Cart({0.0f, 0.02f, 0.0f});
  Steps(20);
  RigidBody& chassis = Part(cart, "Chassis");
  for (int i = 0; i < 30; ++i) {
    chassis.SetCenterOfMass(chassis.centerOfMass() + Vec3(0.02f, -0.01f, 0.0f));
    Steps(1);
  }
  const Vec3 axle = chassis.object().TransformPoint({0.7f, -0.25f, 0.0f});
  EXPECT_LT(glm::length(Part(cart, "Front").object().position() - axle), 0.05f);
}

TEST_F(JointTest, RagdollChainHangsWithinItsLimits) {
  Object& anchor = engine.CreateObject("Anchor");
  anchor.SetPosition({0.0f, 5.0f, 0.0f});
  anchor.AddComponent<RigidBody>()->SetKinematic(true);
  RigidBody* above = anchor.GetComponent<RigidBody>();
  std::vector<Object*> bones;
  for (int i = 0; i < 3; ++i) {
    Object& bone = engine.CreateObject("Bone" + std::to_string(i));
    bone.SetPosition({0.5f + i * 1.0f, 5.0f, 0.0f});
    auto* capsule = bone.AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(0.1f);
    capsule->SetHeight(1.0f);
    bone.AddComponent<RigidBody>();
    auto* joint = bone.AddComponent<CharacterJoint>();
    joint->SetAnchor({-0.5f, 0.0f, 0.0f});
    joint->SetAxis({1.0f, 0.0f, 0.0f});
    joint->SetLimits(-10.0f, 10.0f, 30.0f, 30.0f);
    joint->SetConnectedBody(above);
    above = bone.GetComponent<RigidBody>();
    bones.push_back(&bone);
  }
  Steps(200);
  // Each link bends at most about its swing limit, so the tip stays well above a free drop.
  const Vec3 tip = bones.back()->TransformPoint({0.5f, 0.0f, 0.0f});
  EXPECT_GT(tip.y, 5.0f - 3.0f + 0.2f);
  EXPECT_LT(tip.y, 5.0f - 0.3f);
  for (Object* bone : bones) {
    const Vec3 start = bone->TransformPoint({-0.5f, 0.0f, 0.0f});
    EXPECT_GT(start.y, 2.0f);
  }
}

TEST_F(JointTest, FixedJointHoldsTwoBodiesTogether) {
  Ground();
  Object& a = Box({0.0f, 3.0f, 0.0f}, Vec3(1.0f), 1.0f, "A");
  Object& b = Box({1.0f, 3.0f, 0.0f}, Vec3(1.0f), 1.0f, "B");
  b.AddComponent<FixedJoint>()->SetConnectedBody(a.GetComponent<RigidBody>());
  a.GetComponent<RigidBody>()->AddForceAtPosition({0.0f, 0.0f, 20.0f}, {0.0f, 3.5f, 0.0f}, ForceMode::Impulse);
  Steps(100);
  EXPECT_NEAR(glm::length(b.position() - a.position()), 1.0f, 0.02f);
}

}  // namespace
}  // namespace stuntline::test
