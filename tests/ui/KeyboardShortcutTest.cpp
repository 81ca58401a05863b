// Keys press buttons as fingers would, and only buttons a finger could press.
#include "UiTestKit.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/KeyboardShortcut.h"

namespace stuntline::test {
namespace {

// Reads two buttons in its per-frame handler, as the bike's input reads its
// on-screen buttons.
struct HeldProbe : Behaviour {
  Button* byKey = nullptr;
  Button* byFinger = nullptr;
  std::vector<std::pair<bool, bool>> seen;
  void Update() override { seen.emplace_back(byKey->isHeld(), byFinger->isHeld()); }
};

class KeyboardShortcutTest : public UiFixture {
 protected:
  void SetUp() override {
    button = &MakeButton("Throttle", *canvas, Centered({0, 0}, {100, 100}));
    auto* keys = button->object().AddComponent<KeyboardShortcut>();
    keys->keys = {"Up", "W"};
    button->onPress.AddListener([this] { log += "press "; });
    button->onRelease.AddListener([this] { log += "release "; });
    button->onClick.AddListener([this] { log += "click "; });
  }
  void Key(const char* name, bool down) {
    input.QueueKey(Input::KeyFromName(name), down);
    Frame();
  }
  Button* button = nullptr;
  std::string log;
};

TEST_F(KeyboardShortcutTest, EitherKeyHoldsTheButtonLikeAFinger) {
  Key("W", true);
  EXPECT_TRUE(button->isHeld());
  Frame();
  EXPECT_TRUE(button->isHeld());
  Key("W", false);
  EXPECT_FALSE(button->isHeld());
  Key("Up", true);
  Key("Up", false);
  EXPECT_EQ(log, "press release click press release click ");
}

TEST_F(KeyboardShortcutTest, AnActionsBoundKeysPressTheButtonAndFollowARebinding) {
  auto* keys = button->object().GetComponent<KeyboardShortcut>();
  keys->keys.clear();
  keys->action = "accelerate";
  Key("Up", true);
  EXPECT_FALSE(button->isHeld()) << "nothing bound yet";
  Key("Up", false);
  input.SetBinding("accelerate", {"Up", "W"});
  Key("W", true);
  EXPECT_TRUE(button->isHeld());
  Key("W", false);
  // Bound again while the button is in use: the old keys stop, the new ones press.
  input.SetBinding("accelerate", {"I"});
  Key("W", true);
  EXPECT_FALSE(button->isHeld());
  Key("W", false);
  Key("I", true);
  EXPECT_TRUE(button->isHeld());
  Key("I", false);
  EXPECT_EQ(log, "press release click press release click ");
}

TEST_F(KeyboardShortcutTest, HiddenOrLockedButtonsIgnoreTheirKeys) {
  button->interactable = false;
  Key("Up", true);
  Key("Up", false);
  button->interactable = true;
  button->object().SetActive(false);
  Key("Up", true);
  Key("Up", false);
  EXPECT_EQ(log, "");

  // Hidden while held: the button lets go, as it would of a finger.
  button->object().SetActive(true);
  Key("Up", true);
  button->object().SetActive(false);
  Frame();
  EXPECT_EQ(log, "press release ");
}

TEST_F(KeyboardShortcutTest, AKeyAndAFingerInOneFrameReachThatFramesHandlers) {
  // The reader is made before the buttons, so its handler runs before anything of theirs would.
  auto* probe = engine.CreateObject("Bike").AddComponent<HeldProbe>();
  probe->byKey = &MakeButton("Brake", *canvas, Centered({-300, 0}, {100, 100}));
  probe->byKey->object().AddComponent<KeyboardShortcut>()->keys = {"Down"};
  probe->byFinger = &MakeButton("Lean", *canvas, Centered({300, 0}, {100, 100}));
  Frame();
  const Vec2 lean = CentreOf(probe->byFinger->object());

  input.QueueKey(Input::KeyFromName("Down"), true);
  Pointer(5, PointerKind::Down, lean);
  Frame();
  input.QueueKey(Input::KeyFromName("Down"), false);
  Pointer(5, PointerKind::Up, lean);
  Frame();
  const std::vector<std::pair<bool, bool>> expected = {{false, false}, {true, true}, {false, false}};
  EXPECT_EQ(probe->seen, expected);
}

}  // namespace
}  // namespace stuntline::test
