// The rider glides between its three pose copies as the two lean flags change.
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "bike/BikeRiderAnim.h"
#include "platform/core/Engine.h"

namespace stuntline {
namespace {

// A skeleton that holds every blended path, each bone at `position` with `rotation`.
Object& Skeleton(Engine& engine, const char* name, Vec3 position, Quat rotation) {
  Object& root = engine.CreateObject(name);
  for (const auto& p : BikeRiderAnim::BonePaths()) {
    Object* at = &root;
    std::string_view path = p.path;
    // Each path is a chain of child indices. For "0/2" this makes child 0 if needed, steps into
    // it, then adds children until index 2 exists. Bones shared by several paths are created once.
    while (!path.empty()) {
      const auto slash = path.find('/');
      const int index = std::stoi(std::string(path.substr(0, slash)));
      while (at->childCount() <= index) engine.CreateObject("bone", at);
      at = at->GetChild(index);
      // With no slash left the path becomes empty, which ends the loop after the last bone.
      path = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    }
  }
  std::vector<Object*> all{&root};
  // The list grows while it is walked, giving every descendant. An index is used because push_back
  // may move the storage and would invalidate an iterator.
  for (std::size_t i = 0; i < all.size(); ++i)
    for (Object* c : all[i]->children()) all.push_back(c);
  // Starts at 1 so that the root keeps its own transform.
  for (std::size_t i = 1; i < all.size(); ++i) {
    all[i]->SetLocalPosition(position);
    all[i]->SetLocalRotation(rotation);
  }
  return root;
}

class BikeRiderAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lean flags are static, so they are reset before and after each test to keep one test's
    // pose out of the next.
    ResetGameStatics();
    engine = std::make_unique<Engine>(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
    Object& rider = Skeleton(*engine, "Rider", Vec3(0), Quat(1, 0, 0, 0));
    anim = rider.AddComponent<BikeRiderAnim>();
    // The rider's bones start at zero and each pose lies one unit along its own axis, so a bone's
    // position alone tells which pose it follows.
    anim->NormalPosition = Ref<Object>(&Skeleton(*engine, "Normal", Vec3(1, 0, 0), AngleAxisDegrees(30, kRight)));
    anim->BackSide = Ref<Object>(&Skeleton(*engine, "Back", Vec3(0, 1, 0), AngleAxisDegrees(-40, kRight)));
    anim->LeftSide = Ref<Object>(&Skeleton(*engine, "Left", Vec3(0, 0, 1), AngleAxisDegrees(50, kUp)));
  }
  void TearDown() override { ResetGameStatics(); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  Object* Bone(const char* path) { return anim->object().ChildByIndexPath(path); }

  std::unique_ptr<Engine> engine;
  BikeRiderAnim* anim = nullptr;
};

constexpr const char* kSpine = "0/0/0/0";
// A bone that only the normal pose moves; in either lean it keeps what it last had.
constexpr const char* kNormalOnly = "0/0/2/0/0/2/0/0/0/1/0";

TEST_F(BikeRiderAnimTest, EachPoseIsApproachedWithNormalOnlyBonesHeldInTheLeans) {
  // At speed 4 a frame closes 4/60 of the gap. After 200 frames about a millionth is left, well
  // inside the tolerance.
  Frames(200);  // no lean: everything, the normal-only bones too, reaches the normal pose
  EXPECT_NEAR(glm::distance(Bone(kSpine)->localPosition(), Vec3(1, 0, 0)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(Bone(kNormalOnly)->localPosition(), Vec3(1, 0, 0)), 0, 1e-4);

  // The cases run on from one another without a reset. With both flags set the left pose wins, and
  // the last row shows the way back to normal.
  const struct {
    bool back, left;
    Vec3 pose;
  } cases[] = {{true, false, Vec3(0, 1, 0)}, {false, true, Vec3(0, 0, 1)}, {true, true, Vec3(0, 0, 1)},
               {false, false, Vec3(1, 0, 0)}};
  for (const auto& c : cases) {
    BikeRiderAnim::BackFlip = c.back;
    BikeRiderAnim::LeftFlip = c.left;
    Frames(200);
    EXPECT_NEAR(glm::distance(Bone(kSpine)->localPosition(), c.pose), 0, 1e-4) << c.back << c.left;
    EXPECT_NEAR(glm::distance(Bone(kNormalOnly)->localPosition(), Vec3(1, 0, 0)), 0, 1e-4);
  }
}

TEST_F(BikeRiderAnimTest, OneFrameClosesTheFrameTimesSpeedFraction) {
  BikeRiderAnim::BackFlip = true;
  Frames(1, 0.1);  // t = 0.1 * 4
  EXPECT_NEAR(Bone(kSpine)->localPosition().y, 0.4f, 1e-6);
  // The rotation is blended by the same 0.4, as a normalised linear blend, so the expected value
  // is built that way too.
  const Quat expected = Nlerp(Quat(1, 0, 0, 0), AngleAxisDegrees(-40, kRight), 0.4f);
  EXPECT_NEAR(AngleBetween(Bone(kSpine)->localRotation(), expected), 0, 1e-3);

  // 0.25 x 4 = 1, the whole remaining gap, so the bone goes from 0.4 straight to 1.
  Frames(1, 0.25);  // a long frame: the pose is taken at once
  EXPECT_NEAR(Bone(kSpine)->localPosition().y, 1.0f, 1e-6);
}

TEST_F(BikeRiderAnimTest, FrozenWhenPausedOrAtSpeedZero) {
  BikeRiderAnim::LeftFlip = true;
  engine->time().timeScale = 0;
  Frames(30);
  // Exact equality is meant: a blend of zero must leave the bone where it was, not merely close.
  EXPECT_EQ(Bone(kSpine)->localPosition(), Vec3(0));
  // Time runs again before the speed is set to zero, so the second half tests the speed alone.
  engine->time().timeScale = 1;
  anim->AnimSpeed = 0;
  Frames(30);
  EXPECT_EQ(Bone(kSpine)->localPosition(), Vec3(0));
}

}  // namespace
}  // namespace stuntline
