// The colour picker, the circular list and the slider, driven as a finger would.
#include "UiTestKit.h"
#include "platform/ui/CircularList.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Slider.h"

namespace stuntline::test {
namespace {

class ControlsTest : public UiFixture {};

TEST_F(ControlsTest, ColorPickerRoundTrip) {
  // Picker {440, 210, 400, 300}: square x 440..800, strip x 810..840.
  Object& o = Element("Picker", *canvas, Centered({0, 0}, {400, 300}));
  auto& picker = *o.AddComponent<ColorPicker>();
  int changes = 0;
  picker.onColorChanged.AddListener([&] { ++changes; });
  const Color colours[] = {{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0.2f, 0.4f, 0.6f, 1}, {0.75f, 0.5f, 0.1f, 1},
                           {0.5f, 0.5f, 0.5f, 1}, {0.13f, 0.87f, 0.42f, 1}};
  for (const Color& c : colours) {
    picker.SetColor(c);
    EXPECT_EQ(picker.GetColor(), c);
    // The knobs read the same colour back.
    const Color again = ColorPicker::HsvToRgb(picker.hsv());
    EXPECT_NEAR(again.r, c.r, 1e-5f);
    EXPECT_NEAR(again.g, c.g, 1e-5f);
    EXPECT_NEAR(again.b, c.b, 1e-5f);
  }
  EXPECT_EQ(changes, 6);  // white was already the colour
  picker.SetColor(colours[6]);
  EXPECT_EQ(changes, 6);

  // Hue strip at a third of the way down: green; square's right edge top: full saturation and value.
  picker.SetColor(Color{1, 0, 0, 1});
  Frame();
  const int before = changes;
  Pointer(1, PointerKind::Down, {825, 210 + 100});
  Frame();
  Pointer(1, PointerKind::Up, {825, 310});
  Frame();
  Color c = picker.GetColor();
  EXPECT_NEAR(c.r, 0, 0.01f);
  EXPECT_NEAR(c.g, 1, 0.01f);
  EXPECT_NEAR(c.b, 0, 0.01f);
  // Drag in the square from the top right to the bottom left: black.
  Pointer(1, PointerKind::Down, {799, 210});
  Pointer(1, PointerKind::Move, {600, 400});
  Pointer(1, PointerKind::Move, {300, 700});
  Pointer(1, PointerKind::Up, {300, 700});
  Frame();
  EXPECT_EQ(picker.GetColor(), (Color{0, 0, 0, 1}));
  EXPECT_GE(changes - before, 3);
  // Halfway across and halfway up the square at that hue: (0.25, 0.5, 0.25).
  Tap({620, 360});
  c = picker.GetColor();
  EXPECT_NEAR(c.r, 0.25f, 0.01f);
  EXPECT_NEAR(c.g, 0.5f, 0.01f);
  EXPECT_NEAR(c.b, 0.25f, 0.01f);
}

class CircularListTest : public UiFixture {
 protected:
  CircularListTest() {
    Object& o = Panel("TorsoPanel", *canvas, Centered({0, 0}, {600, 200}));
    list = o.AddComponent<CircularList>();
    list->spacing = 200;
    Panel("Background", o, Stretch()).GetComponent<UiImage>()->raycastTarget = false;  // child 0: no entry
    for (int i = 1; i <= 5; ++i) {
      Button& b = MakeButton(std::to_string(i), o, Centered({0, 0}, {180, 180}));
      b.object().AddComponent<ListBox>();
      b.onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    list->onCenterChanged.AddListener([this] { ++centreChanges; });
  }
  float EntryX(int childIndex) {
    return list->object().GetChild(childIndex)->GetComponent<RectTransform>()->anchoredPosition.x;
  }
  void Settle() {
    for (int i = 0; i < 120; ++i) Frame();
  }
  CircularList* list;
  std::vector<int> clicked;
  int centreChanges = 0;
};

TEST_F(CircularListTest, EntriesWrapAroundTheCentre) {
  Frame();
  EXPECT_EQ(list->entryCount(), 5);
  EXPECT_EQ(engine.FindObjectsOfType<ListBox>().size(), 5u);
  EXPECT_EQ(list->centerIndex(), 0);
  EXPECT_TRUE(list->centerEntry()->isCentered());
  EXPECT_EQ(list->centerEntry()->list(), list);
  // Offsets in entries: 0, 1, 2, then the last two wrap to the left.
  const float expected[] = {0, 200, 400, -400, -200};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(EntryX(i + 1), expected[i]) << i;

  list->Previous();  // from the first entry back round to the last
  Settle();
  EXPECT_EQ(list->centerIndex(), 4);
  EXPECT_FLOAT_EQ(EntryX(5), 0);
  list->Next();
  list->Next();
  Settle();
  EXPECT_EQ(list->centerIndex(), 1);
  EXPECT_FLOAT_EQ(EntryX(2), 0);
  EXPECT_FALSE(list->moving());
  EXPECT_EQ(centreChanges, 3);
}

TEST_F(CircularListTest, DragScrollsAndSnapsWithoutClicking) {
  Frame();
  const Vec2 centre = CentreOf(list->object());
  // Two and a bit entries to the left: entry 2 (number 3) comes to the centre.
  Pointer(1, PointerKind::Down, centre);
  Frame();
  for (int step = 1; step <= 9; ++step) {
    Pointer(1, PointerKind::Move, centre - Vec2(step * 50, 0));
    Frame();
  }
  EXPECT_TRUE(list->moving());
  Pointer(1, PointerKind::Up, centre - Vec2(450, 0));
  Settle();
  EXPECT_EQ(list->centerIndex(), 2);
  EXPECT_FLOAT_EQ(EntryX(3), 0);
  EXPECT_TRUE(clicked.empty());
  // A tap without a drag clicks the entry under the finger.
  Tap(centre);
  EXPECT_EQ(clicked, std::vector<int>{3});
  EXPECT_EQ(ui.selectedObject()->name(), "3");
  // Entries are clipped to the list: one scrolled out of it takes no pointer.
  EXPECT_EQ(ui.ControlAt(centre + Vec2(400, 0)), nullptr);
}

TEST_F(ControlsTest, SliderFillFollowsTheValue) {
  Object& bar = Element("LevelNev", *canvas, Centered({0, 0}, {400, 20}));
  auto& slider = *bar.AddComponent<Slider>();
  slider.interactable = false;
  slider.minValue = 0;
  slider.maxValue = 100;
  Object& fill = Panel("Fill", bar, Stretch());
  slider.fillRect = fill.GetComponent<RectTransform>();
  slider.SetValue(25);
  Frame();
  EXPECT_EQ(RectOf(fill), Vec4(440, 350, 100, 20));
  slider.SetValue(250);
  EXPECT_EQ(slider.value, 100);
  Tap({450, 360});  // not interactable: a progress bar
  EXPECT_EQ(slider.value, 100);
  slider.interactable = true;
  Tap({740, 360});
  EXPECT_FLOAT_EQ(slider.value, 75);
}

}  // namespace
}  // namespace stuntline::test
