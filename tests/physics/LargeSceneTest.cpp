// A scene made of thousands of colliders at once (a scene load) collides, is
// hit by rays and moves exactly as the same scene made piece by piece.
#include "PhysicsFixture.h"

#include <cstring>
#include <memory>

namespace stuntline::test {
namespace {

constexpr int kSide = 72;  // 5 184 static blocks, far more than any course holds
constexpr float kSpacing = 3.0f;

Vec3 BlockPosition(int i) {
  return {kSpacing * static_cast<float>(i % kSide), 0.0f, kSpacing * static_cast<float>(i / kSide)};
}

Object& AddBox(Engine& engine, std::string name, Vec3 position) {
  Object& box = engine.CreateObject(std::move(name));
  box.SetPosition(position);
  box.AddComponent<BoxCollider>()->SetSize(Vec3(0.6f));
  box.AddComponent<RigidBody>();
  return box;
}

/// A ledge already in the world, then a field of blocks with tops at y = 0.5, boxes dropped
/// onto a few of them and one resting on a block from the start. With `pieceByPiece`, a ray
/// cast after each block makes the world take it in at once.
std::vector<Object*> BuildField(Engine& engine, PhysicsWorld& world, bool pieceByPiece) {
  std::vector<Object*> boxes;
  Object& ledge = engine.CreateObject("Ledge");
  ledge.SetPosition({-10.0f, 0.0f, 0.0f});
  ledge.AddComponent<BoxCollider>();
  world.Raycast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
  for (int i = 0; i < kSide * kSide; ++i) {
    Object& block = engine.CreateObject("Block" + std::to_string(i));
    block.SetPosition(BlockPosition(i));
    block.AddComponent<BoxCollider>();
    if (pieceByPiece) world.Raycast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
    if (i % 997 == 0) {
      // Dropped off the block's centre and turned, so that it tips as it lands.
      Object& box = AddBox(engine, "Box" + std::to_string(i), BlockPosition(i) + Vec3(0.2f, 2.0f, 0.1f));
      box.SetRotation(glm::angleAxis(0.3f, glm::normalize(Vec3(1.0f, 0.0f, 1.0f))));
      boxes.push_back(&box);
    }
    if (i == 1500) boxes.push_back(&AddBox(engine, "Box1500", BlockPosition(i) + Vec3(0.0f, 0.8f, 0.0f)));
  }
  return boxes;
}

class LargeSceneTest : public PhysicsFixture {};

TEST_F(LargeSceneTest, BodiesLandOnTheBlocksUnderThemAndRaysFindEveryBlock) {
  const std::vector<Object*> boxes = BuildField(engine, world, false);
  auto onLedge = world.Raycast(Vec3(-10.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(onLedge);
  EXPECT_EQ(onLedge->collider->object().name(), "Ledge");
  for (Object* box : boxes) Listen(*box, box->name());
  Steps(100);

  ASSERT_EQ(boxes.size(), 7u);
  std::vector<std::string> expected;
  for (Object* box : boxes) {
    SCOPED_TRACE(box->name());
    EXPECT_NEAR(box->position().y, 0.8f, 0.05f);  // resting on the block's top
    expected.push_back(box->name() + ":CollisionEnter:Block" + box->name().substr(3));
  }
  EXPECT_THAT(log, ::testing::UnorderedElementsAreArray(expected));

  for (int i : {0, 1, kSide - 1, kSide, 2500, kSide * kSide - 1}) {
    auto hit = world.Raycast(BlockPosition(i) + Vec3(-0.4f, 5.0f, 0.4f), Vec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(hit) << i;
    EXPECT_EQ(hit->collider->object().name(), "Block" + std::to_string(i));
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
  }

  // A block moved by code and one destroyed are seen where they now are.
  Object* moved = engine.Find("Block2500");
  Object* gone = engine.Find("Block2501");
  ASSERT_TRUE(moved && gone);
  moved->SetPosition({-50.0f, 0.0f, -50.0f});
  engine.Destroy(*gone);
  Steps(1);
  auto atMoved = world.Raycast(Vec3(-50.0f, 5.0f, -50.0f), Vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(atMoved);
  EXPECT_EQ(&atMoved->collider->object(), moved);
  for (int i : {2500, 2501}) EXPECT_FALSE(world.Raycast(BlockPosition(i) + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f))) << i;
}

TEST_F(LargeSceneTest, FieldGoneAtOnceLeavesNothingBehindAndTakesNewPieces) {
  for (Object* box : BuildField(engine, world, false)) engine.Destroy(*box);
  Steps(2);
  // Every still piece in one frame, as a scene switch takes them: their tree goes whole.
  for (Object* root : engine.RootObjects()) engine.Destroy(*root);
  Steps(1);
  EXPECT_EQ(world.colliderCount(), 0);
  for (int i : {0, 2500, kSide * kSide - 1})
    EXPECT_FALSE(world.Raycast(BlockPosition(i) + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f))) << i;
  EXPECT_FALSE(world.Raycast(Vec3(-10.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f)));  // the ledge went too

  Object& block = engine.CreateObject("Fresh");
  block.AddComponent<BoxCollider>();
  Object& box = AddBox(engine, "Dropped", Vec3(0.1f, 2.0f, 0.0f));
  Steps(60);
  auto hit = world.Raycast(Vec3(-0.4f, 5.0f, 0.4f), Vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &block);
  EXPECT_NEAR(box.position().y, 0.8f, 0.05f);  // resting on the new block
}

TEST_F(LargeSceneTest, MadeAtOnceMovesAsMadePieceByPiece) {
  auto ride = [](bool pieceByPiece) {
    Engine own(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value());
    PhysicsWorld& ownWorld = own.AddService<PhysicsWorld>();
    RegisterPhysicsClasses(own.registry());
    const std::vector<Object*> boxes = BuildField(own, ownWorld, pieceByPiece);
    for (int i = 0; i < 60; ++i) own.Frame(kStep);
    return Poses(boxes);
  };
  const std::vector<float> atOnce = ride(false), pieceByPiece = ride(true);
  ASSERT_EQ(atOnce.size(), 7u * 7u);
  ASSERT_EQ(atOnce.size(), pieceByPiece.size());
  EXPECT_EQ(std::memcmp(atOnce.data(), pieceByPiece.data(), atOnce.size() * sizeof(float)), 0);
  EXPECT_LT(atOnce[1], 1.5f);  // the first box has fallen
}

}  // namespace
}  // namespace stuntline::test
