// An object's own scale grows its element about the pivot, children included,
// as the pop and shrink animations of labels and icons expect.
#include "UiTestKit.h"

namespace stuntline::test {
namespace {

using ScaleTest = UiFixture;

TEST_F(ScaleTest, OwnScaleGrowsTheElementAndItsChildrenAboutThePivot) {
  Object& label = Panel("Label", *canvas, Centered({0, 0}, {100, 50}));
  Object& child = Panel("Child", label, Centered({20, 0}, {10, 10}));
  Frame();
  const Vec4 before = RectOf(label);
  const Vec4 childBefore = RectOf(child);
  label.SetLocalScale(Vec3(2, 2, 1));
  Frame();
  const Vec4 after = RectOf(label);
  EXPECT_NEAR(after.z, before.z * 2, 1e-3);
  EXPECT_NEAR(after.w, before.w * 2, 1e-3);
  EXPECT_NEAR(after.x + after.z / 2, before.x + before.z / 2, 1e-3);  // same centre
  const Vec4 childAfter = RectOf(child);
  EXPECT_NEAR(childAfter.z, childBefore.z * 2, 1e-3);
  const float offsetBefore = childBefore.x + childBefore.z / 2 - (before.x + before.z / 2);
  const float offsetAfter = childAfter.x + childAfter.z / 2 - (after.x + after.z / 2);
  EXPECT_NEAR(offsetAfter, offsetBefore * 2, 1e-3);

  // Shrunk to nothing it catches no finger.
  bool clicked = false;
  label.AddComponent<Button>()->onClick.AddListener([&] { clicked = true; });
  label.SetLocalScale(Vec3(0, 0, 1));
  Tap(CentreOf(label) + Vec2(20, 0));
  EXPECT_FALSE(clicked);
}

}  // namespace
}  // namespace stuntline::test
