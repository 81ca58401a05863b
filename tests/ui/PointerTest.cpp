// Pointer routing: the top-most raycast target takes a pointer, panels block
// what is behind them, a non-interactable button blocks without acting, each
// finger is tracked on its own, and scripted clicks meet the same rules.
#include "UiTestKit.h"

namespace stuntline::test {
namespace {

// Canvas
//   Back     full-screen image
//     Right  button, {840, 310, 200, 100}
//     Left   button, {240, 310, 200, 100}, covered by Cover
//   Cover    image over the left half
//     Top    button, {220, 110, 200, 100}
//   Locked   non-interactable button over the middle of Right, {890, 335, 100, 50}
class PointerTest : public UiFixture {
 protected:
  PointerTest() {
    back = &Panel("Back", *canvas, Stretch());
    right = &MakeButton("Right", *back, Centered({300, 0}, {200, 100}));
    left = &MakeButton("Left", *back, Centered({-300, 0}, {200, 100}));
    cover = &Panel("Cover", *canvas, Layout{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    top = &MakeButton("Top", *cover, Centered({0, 200}, {200, 100}));
    locked = &MakeButton("Locked", *canvas, Centered({300, 0}, {100, 50}));
    locked->interactable = false;
    for (Button* b : {right, left, top, locked}) counts[b].Watch(*b);
  }
  Object* back;
  Object* cover;
  Button *right, *left, *top, *locked;
  std::map<Button*, Counts> counts;
};

TEST_F(PointerTest, TopMostTargetTakesThePointer) {
  struct Case {
    const char* what;
    Vec2 at;
    Object* hit;
    Button* control;
  };
  const Case cases[] = {
      {"a free corner of Right", {850, 320}, &right->object(), right},
      {"Locked covers Right's middle and does nothing", {940, 360}, &locked->object(), nullptr},
      {"Cover hides Left", {340, 360}, cover, nullptr},
      {"Top lies on Cover", {320, 160}, &top->object(), top},
      {"the back image is no control", {1200, 100}, back, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui.RaycastAt(c.at), c.hit) << c.what;
    EXPECT_EQ(ui.ControlAt(c.at), c.control) << c.what;
  }
  // Out of the way, or no longer a target, the cover lets Left have it.
  cover->GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(ui.ControlAt({340, 360}), left);
  cover->GetComponent<UiImage>()->raycastTarget = true;
  cover->SetActive(false);
  EXPECT_EQ(ui.ControlAt({340, 360}), left);
}

TEST_F(PointerTest, TapsActOnlyOnWhatTheyReach) {
  Tap({940, 360});  // on Locked, above Right
  Tap({340, 360});  // on Cover, above Left
  Tap({850, 320});  // on Right
  EXPECT_EQ(counts[right].clicks, 1);
  EXPECT_EQ(counts[left].clicks + counts[locked].clicks + counts[locked].presses, 0);
  // Lifting somewhere else is no click, but the hold ends.
  Pointer(3, PointerKind::Down, {320, 160});
  Frame();
  EXPECT_TRUE(top->isHeld());
  Pointer(3, PointerKind::Move, {1000, 600});
  Pointer(3, PointerKind::Up, {1000, 600});
  Frame();
  EXPECT_EQ(counts[top].clicks, 0);
  EXPECT_EQ(counts[top].releases, 1);
  EXPECT_FALSE(top->isHeld());
}

TEST_F(PointerTest, SelectedObjectIsTheButtonClickedLast) {
  EXPECT_EQ(ui.selectedObject(), nullptr);
  Tap(CentreOf(top->object()));
  EXPECT_EQ(ui.selectedObject(), &top->object());
  Tap({850, 320});
  EXPECT_EQ(ui.selectedObject(), &right->object());
  Tap({1200, 100});  // the back image: no control, the selection stays
  EXPECT_EQ(ui.selectedObject(), &right->object());
  // A click handler reads the selection already pointing at its own button.
  Object* seen = nullptr;
  top->onClick.AddListener([&] { seen = ui.selectedObject(); });
  Tap(CentreOf(top->object()));
  EXPECT_EQ(seen, &top->object());
}

TEST_F(PointerTest, ListenerReplacementKeepsOnlyTheNewOne) {
  int first = 0, second = 0;
  right->onClick.RemoveAllListeners();
  right->onClick.AddListener([&] { ++first; });
  Tap({850, 320});
  right->onClick.RemoveAllListeners();
  right->onClick.AddListener([&] { ++second; });
  Tap({850, 320});
  Tap({850, 320});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

class TwoFingerTest : public UiFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoFingerTest, HoldsTwoButtonsAndReleasesInEitherOrder) {
  Button& throttle = MakeButton("Throttle", *canvas, Layout{{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {150, 150}});
  Button& lean = MakeButton("Lean", *canvas, Layout{{0, 0}, {0, 0}, {0, 0}, {20, 20}, {150, 150}});
  Counts t, l;
  t.Watch(throttle);
  l.Watch(lean);
  Pointer(11, PointerKind::Down, CentreOf(throttle.object()));
  Frame();
  Pointer(12, PointerKind::Down, CentreOf(lean.object()));
  Frame();
  EXPECT_TRUE(throttle.isHeld());
  EXPECT_TRUE(lean.isHeld());
  EXPECT_EQ(t.presses + l.presses, 2);

  const bool throttleFirst = GetParam();
  Button& firstUp = throttleFirst ? throttle : lean;
  Button& stillHeld = throttleFirst ? lean : throttle;
  Pointer(throttleFirst ? 11 : 12, PointerKind::Up, CentreOf(firstUp.object()));
  Frame();
  EXPECT_FALSE(firstUp.isHeld());
  EXPECT_TRUE(stillHeld.isHeld());
  EXPECT_EQ((throttleFirst ? t : l).releases, 1);
  EXPECT_EQ((throttleFirst ? l : t).releases, 0);
  Pointer(throttleFirst ? 12 : 11, PointerKind::Up, CentreOf(stillHeld.object()));
  Frame();
  EXPECT_FALSE(stillHeld.isHeld());
  EXPECT_EQ(t.presses, 1);
  EXPECT_EQ(t.releases, 1);
  EXPECT_EQ(l.presses, 1);
  EXPECT_EQ(l.releases, 1);
}

INSTANTIATE_TEST_SUITE_P(Order, TwoFingerTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "ThrottleFirst" : "LeanFirst"; });

TEST_F(PointerTest, HidingAHeldButtonReleasesIt) {
  Pointer(5, PointerKind::Down, {850, 320});
  Frame();
  ASSERT_TRUE(right->isHeld());
  right->object().SetActive(false);
  Frame();
  EXPECT_FALSE(right->isHeld());
  EXPECT_EQ(counts[right].releases, 1);
  right->object().SetActive(true);
  Pointer(5, PointerKind::Up, {850, 320});
  Frame();
  EXPECT_EQ(counts[right].releases, 1);
  EXPECT_EQ(counts[right].clicks, 0);
}

TEST_F(PointerTest, ScriptedClicksMeetTheSameRules) {
  EXPECT_TRUE(Script("click Canvas/Back/Left"));  // under Cover
  Frame();
  Frame();
  EXPECT_EQ(counts[left].clicks, 0);

  EXPECT_TRUE(Script("click Canvas/Cover/Top"));
  Frame();
  EXPECT_EQ(counts[top].presses, 1);
  EXPECT_EQ(counts[top].clicks, 0);  // the up lands in the next frame
  Frame();
  Frame();
  EXPECT_EQ(counts[top].clicks, 1);
  EXPECT_EQ(ui.selectedObject(), &top->object());

  // A hold across frames; Right's middle lies under Locked, so pressing it holds nothing.
  EXPECT_TRUE(Script("press Canvas/Cover/Top"));
  EXPECT_TRUE(Script("press Canvas/Back/Right"));
  Frame();
  Frame();
  EXPECT_TRUE(top->isHeld());
  EXPECT_FALSE(right->isHeld());
  EXPECT_TRUE(Script("release Canvas/Cover/Top"));
  Frame();
  EXPECT_FALSE(top->isHeld());
  EXPECT_EQ(counts[top].clicks, 2);

  // Unknown, hidden or never pressed: a warning, and the action counts as played.
  cover->SetActive(false);
  for (const char* line : {"click Canvas/Nowhere", "click Canvas/Cover/Top", "release Canvas/Back/Left"})
    EXPECT_TRUE(Script(line)) << line;
  Frame();
  Frame();
  EXPECT_EQ(counts[top].clicks, 2);
  EXPECT_FALSE(Script("key Space down"));
}

}  // namespace
}  // namespace stuntline::test
