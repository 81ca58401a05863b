/*
 * Runs the one modal message box on a fixed tree of scene objects. Both Show forms with texts look
 * the tree up afresh through Find and, if it is whole, let Present record the message, fill in the
 * labels, place the buttons and set OK's action. The dialog's active flag is the only shown state:
 * Present sets it, Close clears it and Active reads it. A new message replaces the one on screen,
 * so a caller with several must wait for Active to turn false.
 */
#include "menu/MessagePanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SingleCopy.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace stuntline {

Ref<MessagePanel> MessagePanel::Instance;
std::vector<MessagePanel::Shown> MessagePanel::shownMessages;

// Raw pointers that live for one Show call only; nothing here is kept between messages.
struct MessagePanel::Parts {
  Object* dialog = nullptr;
  Text* message = nullptr;
  Button* okay = nullptr;
  RectTransform* okayRect = nullptr;
  Text* okayCaption = nullptr;
  Object* close = nullptr;
  RectTransform* closeRect = nullptr;
  Text* closeCaption = nullptr;
};

namespace {

Text* Caption(Object* button) {
  Object* label = button ? button->GetChild(0) : nullptr;
  return label ? label->GetComponent<Text>() : nullptr;
}

void Place(RectTransform& rect, Vec2 anchor, Vec2 pivot) {
  rect.SetAnchors(anchor);
  rect.pivot = pivot;
}

}  // namespace

void MessagePanel::Awake() {
  // Persistent from creation on, so that a scene started directly from the
  // command line keeps the panel although the start-up screen never runs a frame.
  duplicate_ = !KeepSingleCopy(*this);
}

void MessagePanel::Start() {
  // A duplicate must not take over Instance, or callers would hold a panel that is being removed.
  if (duplicate_) return;
  Instance = Ref<MessagePanel>(this);
}

bool MessagePanel::Find(Parts& p) {
  p.dialog = object().GetChild(0);
  Object* box = p.dialog ? p.dialog->GetChild(0) : nullptr;
  Object* label = box ? box->GetChild(0) : nullptr;
  Object* okay = box ? box->GetChild(1) : nullptr;
  p.close = box ? box->GetChild(2) : nullptr;
  p.message = label ? label->GetComponent<Text>() : nullptr;
  p.okay = okay ? okay->GetComponent<Button>() : nullptr;
  p.okayRect = okay ? okay->GetComponent<RectTransform>() : nullptr;
  p.okayCaption = Caption(okay);
  p.closeRect = p.close ? p.close->GetComponent<RectTransform>() : nullptr;
  p.closeCaption = Caption(p.close);
  // A label or button can only be found through the dialog and the box, so this test also proves
  // that dialog and close are not null, and Present may use them unchecked.
  const bool whole = p.message && p.okay && p.okayRect && p.okayCaption && p.closeRect && p.closeCaption;
  if (!whole && !reported_) {
    reported_ = true;
    LogError("menu", "{}: the message panel lacks its dialog, box, label or buttons; no message is shown",
             object().Path());
  }
  return whole;
}

void MessagePanel::Present(Parts& p, const std::string& Message, const std::string& OkayText,
                           const std::string* CloseText, std::function<void()> OkayMethod) {
  const bool twoButtons = CloseText != nullptr;
  shownMessages.push_back(
      Shown{Message, OkayText, twoButtons ? *CloseText : "", twoButtons ? 2 : 1, engine().time().unscaledTime()});
  p.dialog->SetActive(true);
  p.message->SetText(Message);
  p.okayCaption->SetText(OkayText);
  if (twoButtons) {
    p.closeCaption->SetText(*CloseText);
    // With anchor and pivot both at x 0, OK sits at the left edge; the one-button form uses 0.5
    // for both to centre it.
    Place(*p.okayRect, Vec2(0, 0), Vec2(0, 0));
    p.close->SetActive(true);
    // The pivot stays at the left: the scene's offset puts the button inside the box.
    Place(*p.closeRect, Vec2(1, 0), Vec2(0, 0));
  } else {
    Place(*p.okayRect, Vec2(0.5f, 0), Vec2(0.5f, 0));
    p.close->SetActive(false);
  }
  // The button is reused, so without this an earlier message's action would run again along with
  // the new one.
  p.okay->onClick.RemoveAllListeners();
  p.okay->onClick.AddListener(std::move(OkayMethod));
}

void MessagePanel::Show(const std::string& Message, const std::string& OkayText, std::function<void()> OkayMethod) {
  // With an incomplete tree nothing is shown or recorded, and OkayMethod is dropped without being
  // run.
  if (Parts p; Find(p)) Present(p, Message, OkayText, nullptr, std::move(OkayMethod));
}

void MessagePanel::Show(const std::string& Message, const std::string& OkayText, const std::string& CloseText,
                        std::function<void()> OkayMethod) {
  if (Parts p; Find(p)) Present(p, Message, OkayText, &CloseText, std::move(OkayMethod));
}

void MessagePanel::Show() { object().SetActive(true); }

void MessagePanel::Close() {
  engine().time().timeScale = 1;
  if (Object* dialog = object().GetChild(0)) dialog->SetActive(false);
}

bool MessagePanel::Active() const {
  const Object* dialog = object().GetChild(0);
  return dialog && dialog->activeSelf();
}

}  // namespace stuntline
