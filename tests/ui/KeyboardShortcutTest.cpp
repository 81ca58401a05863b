// Keys press buttons as fingers would, and only buttons a finger could press.
#include "UiTestKit.h"
#include "platform/ui/KeyboardShortcut.h"

namespace stuntline::test {
namespace {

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

}  // namespace
}  // namespace stuntline::test
