#pragma once
// The course scene's manager: shows the selected course's root and hides the
// others, prepares the controls for the control mode and the tutorial course,
// labels the course and clears the finish flag.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace stuntline {

class GameManager : public Behaviour {
 public:
  static Ref<GameManager> insatnce;

  Ref<Button> JumpButton;
  Ref<Button> LeftButton;
  Ref<Button> RightButton;
  Ref<Button> AcceButton;
  Ref<Button> BrackButton;
  Ref<Object> JumpPanel;
  Ref<Object> LeftRightPanel;
  Ref<Object> AccePanel;
  Ref<Object> BrackPanel;
  Ref<Object> TimeText;
  std::vector<Ref<Object>> Levels;  // the scene's course roots, by entry
  std::vector<Ref<Text>> LevelText;

  /// The entry of Levels that shows course n: n - 10 from course 11 on, else n.
  static int CourseRootEntry(int course);

  void Awake() override;
  void Start() override;

 private:
  // The tutorial course's first prompt, for the throttle, a second into the ride.
  Routine TutorialStart();
};

}  // namespace stuntline
