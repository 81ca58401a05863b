// The message panel as its callers meet it: what each form shows, which
// buttons appear where, what OK runs, and Close.
#include <gtest/gtest.h>

#include <string>

#include "MenuTestKit.h"
#include "menu/MessagePanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace stuntline::test {
namespace {

// Drives a message panel through its public calls and reads the outcome back from the objects
// under it. SetUp builds the hierarchy with MakeMessagePanel, picks out the label and buttons by
// child position, and runs one frame before each test body. The tests then show, click, close,
// duplicate and destroy the panel, watching the dialog, the engine's time scale and the static
// handle.
class MessagePanelTest : public MenuFixture {
 protected:
  void SetUp() override {
    panel = &MakeMessagePanel();
    // The path "0/0" leads from the root through the dialog to the box. Its children are label, OK
    // and Close in the order MakeMessagePanel creates them, so reordering them there breaks these
    // lookups.
    Object& box = *panel->object().ChildByIndexPath("0/0");
    label = box.GetChild(0)->GetComponent<Text>();
    okay = box.GetChild(1);
    close = box.GetChild(2);
    Frames(1);
  }
  Object& Dialog() { return *panel->object().GetChild(0); }
  std::string Caption(Object* b) { return b->GetChild(0)->GetComponent<Text>()->text; }
  RectTransform& Rect(Object* b) { return *b->GetComponent<RectTransform>(); }

  MessagePanel* panel = nullptr;
  Text* label = nullptr;
  Object* okay = nullptr;
  Object* close = nullptr;
};

TEST_F(MessagePanelTest, EachFormShowsItsButtonsWhereItPutsThemAndOkRunsOnlyTheLatestAction) {
  ASSERT_EQ(MessagePanel::Instance.Get(), panel);
  EXPECT_FALSE(panel->Active());
  // The order of steps matters: one button, two, then one again. The last step proves that the
  // two-button layout is undone, with OK's anchor going from (0, 0) back to (0.5, 0) and Close
  // hidden once more.
  const struct {
    bool twoButtons;
    const char* message;
    const char* okayText;
    const char* closeText;
    Vec2 okayAnchor, okayPivot;
  } steps[] = {
      {false, "Not enough Coin for Buy this Product", "Ok", "", {0.5f, 0}, {0.5f, 0}},
      {true, "Your internet connection is slow ", "Retry", "Close", {0, 0}, {0, 0}},
      {false, "watch video & get 500 Coin ", "Watch", "", {0.5f, 0}, {0.5f, 0}},
  };
  std::string ran;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.message);
    auto action = [&ran, &s] { ran += s.okayText; };
    if (s.twoButtons) panel->Show(s.message, s.okayText, s.closeText, action);
    else panel->Show(s.message, s.okayText, action);
    EXPECT_TRUE(panel->Active());
    EXPECT_EQ(label->text, s.message);
    EXPECT_EQ(Caption(okay), s.okayText);
    EXPECT_EQ(Rect(okay).anchorMin, s.okayAnchor);
    EXPECT_EQ(Rect(okay).anchorMax, s.okayAnchor);
    EXPECT_EQ(Rect(okay).pivot, s.okayPivot);
    EXPECT_EQ(Rect(okay).anchoredPosition, Vec2(-40, 20));  // only anchors and pivots move
    EXPECT_EQ(close->activeSelf(), s.twoButtons);
    if (s.twoButtons) {
      EXPECT_EQ(Caption(close), s.closeText);
      EXPECT_EQ(Rect(close).anchorMin, Vec2(1, 0));
      EXPECT_EQ(Rect(close).pivot, Vec2(0, 0));  // the pivot stays at the left
    }
    // Two clicks tell a leftover action from a lost one: in the second step a handler kept from
    // the first would add "Ok" to the expected "RetryRetry", and a handler used up by one click
    // would leave a single "Retry".
    ran.clear();
    okay->GetComponent<Button>()->Click();
    okay->GetComponent<Button>()->Click();
    EXPECT_EQ(ran, std::string(s.okayText) + s.okayText);  // once per click, only this call's action
    EXPECT_TRUE(panel->Active());                          // OK alone does not hide the panel
  }
  ASSERT_EQ(MessagePanel::shownMessages.size(), 3u);
  EXPECT_EQ(MessagePanel::shownMessages[1].closeText, "Close");
  EXPECT_EQ(MessagePanel::shownMessages[1].buttons, 2);
}

TEST_F(MessagePanelTest, CloseHidesTheDialogAndResumesTimeWhetherShownOrNot) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    if (shown) panel->Show("Congratulations!", "Ok", [] {});
    // Time is stopped on both passes, so Close must restore it to 1 even when the dialog was
    // already hidden.
    engine->time().timeScale = 0;
    panel->Close();
    EXPECT_FALSE(panel->Active());
    EXPECT_FALSE(Dialog().activeSelf());
    EXPECT_TRUE(panel->object().activeSelf());  // the root stays active
    EXPECT_EQ(engine->time().timeScale, 1.0f);
  }
}

TEST_F(MessagePanelTest, ASecondPanelRemovesItselfAndTheHandleNeverOutlivesThePanel) {
  Object& copy = engine->CreateObject("MessagePanel");
  copy.AddComponent<MessagePanel>();
  // The copy's removal is checked only after a frame has run.
  Frames(1);
  EXPECT_EQ(engine->FindObjectsOfType<MessagePanel>(true).size(), 1u);
  EXPECT_EQ(MessagePanel::Instance.Get(), panel);
  EXPECT_TRUE(panel->object().persistent());

  engine->Destroy(panel->object());
  Frames(1);
  EXPECT_EQ(MessagePanel::Instance.Get(), nullptr);
}

}  // namespace
}  // namespace stuntline::test
