// Layout rectangles: stretch and corner anchors, the message dialog's one- and
// two-button forms and the completion panel's corner button, which move by
// anchors and pivots alone; and the canvas scale for other window sizes.
#include "UiTestKit.h"

namespace stuntline::test {
namespace {

struct LayoutCase {
  const char* name;
  Layout layout;
  bool inBox;     // inside the 600x300 dialog box centred on the screen, else on the canvas
  Vec4 expected;  // x, y, w, h in window pixels
};

class LayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheRectangle) {
  const LayoutCase& c = GetParam();
  Object& box = Element("Box", *canvas, Centered({0, 0}, {600, 300}));
  ASSERT_EQ(RectOf(box), Vec4(340, 210, 600, 300));
  Object& e = Element("E", c.inBox ? box : *canvas, c.layout);
  EXPECT_EQ(RectOf(e), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTest,
    ::testing::Values(
        LayoutCase{"StretchWithInsets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, false, {20, 10, 1240, 700}},
        LayoutCase{"StretchMoved", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 5}, {-40, -20}}, false, {30, 5, 1240, 700}},
        LayoutCase{"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, false, {0, 0, 1280, 80}},
        LayoutCase{"TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, false, {1170, 10, 100, 50}},
        LayoutCase{"BottomLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}}, false, {10, 660, 100, 50}},
        LayoutCase{"Centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, false,
                   {540, 310, 200, 100}},
        // The dialog's OK button, one-button form: bottom centre of the box.
        LayoutCase{"OkAlone", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {20, 20}, {200, 60}}, true, {560, 430, 200, 60}},
        // Two-button form: the same offsets, OK at the bottom left...
        LayoutCase{"OkOfTwo", {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 60}}, true, {360, 430, 200, 60}},
        // ...and Close anchored bottom right with pivot (0, 0): its left edge sits at the anchor plus its offset.
        LayoutCase{"CloseOfTwo", {{1, 0}, {1, 0}, {0, 0}, {-220, 20}, {200, 60}}, true, {720, 430, 200, 60}},
        // The completion panel's home button re-anchored to the bottom-right corner.
        LayoutCase{"HomeBottomRight", {{1, 0}, {1, 0}, {1, 0}, {-150, 40}, {160, 80}}, false, {970, 600, 160, 80}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LayoutTest, SwitchingDialogFormsMovesOnlyByAnchorsAndPivots) {
  Object& box = Element("Box", *canvas, Centered({0, 0}, {600, 300}));
  Object& ok = Element("Ok", box, Layout{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {20, 20}, {200, 60}});
  auto* rt = ok.GetComponent<RectTransform>();
  const auto oneButton = [&] { rt->SetAnchors({0.5f, 0}), rt->pivot = {0.5f, 0}; };
  const auto twoButtons = [&] { rt->SetAnchors({0, 0}), rt->pivot = {0, 0}; };
  twoButtons();
  EXPECT_EQ(RectOf(ok), Vec4(360, 430, 200, 60));
  oneButton();
  EXPECT_EQ(RectOf(ok), Vec4(560, 430, 200, 60));
  twoButtons();
  EXPECT_EQ(RectOf(ok), Vec4(360, 430, 200, 60));
  EXPECT_EQ(rt->anchoredPosition, Vec2(20, 20));
  EXPECT_EQ(rt->sizeDelta, Vec2(200, 60));
  EXPECT_EQ(rt->size(), Vec2(200, 60));
}

struct ScaleCase {
  Vec2 window;
  float match;
  float scale;
};

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesFromTheReferenceResolution) {
  const ScaleCase& c = GetParam();
  ui.SetScreenSize(c.window);
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
  // A centred 200x100 element keeps its look, scaled about the window's centre.
  Object& e = Element("E", *canvas, Centered({0, 0}, {200, 100}));
  const Vec4 r = RectOf(e);
  EXPECT_NEAR(r.z, 200 * c.scale, 1e-3f);
  EXPECT_NEAR(r.w, 100 * c.scale, 1e-3f);
  EXPECT_NEAR(r.x + r.z / 2, c.window.x / 2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasScaleTest,
                         ::testing::Values(ScaleCase{{1280, 720}, 0.5f, 1.0f}, ScaleCase{{2560, 1440}, 0.5f, 2.0f},
                                           ScaleCase{{1920, 1080}, 0.0f, 1.5f}, ScaleCase{{2560, 720}, 0.0f, 2.0f},
                                           ScaleCase{{2560, 720}, 1.0f, 1.0f},
                                           ScaleCase{{2560, 720}, 0.5f, 1.41421356f}));

}  // namespace
}  // namespace stuntline::test
