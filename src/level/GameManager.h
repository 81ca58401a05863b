#pragma once
// The course scene's manager. For now it carries the tutorial's prompts and
// the five control buttons that the rider input's tutorial hooks unlock.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace stuntline {

class GameManager : public Behaviour {
 public:
  static Ref<GameManager> insatnce;

  Ref<Object> AccePanel;
  Ref<Object> BrackPanel;
  Ref<Object> LeftRightPanel;
  Ref<Object> JumpPanel;
  Ref<Button> BrackButton;
  Ref<Button> AcceButton;
  Ref<Button> LeftButton;
  Ref<Button> RightButton;
  Ref<Button> JumpButton;

  void Awake() override;
};

}  // namespace stuntline
