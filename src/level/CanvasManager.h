#pragma once
// The course scene's panels and the actions behind their buttons: pause and
// resume, continue after a crash, full restart, home and next course, and the
// phone's back key. The bike writes two of its labels: the air time, and the
// flip label with its "FlipTextAmin" state.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace stuntline {

class CanvasManager : public Behaviour {
 public:
  static Ref<CanvasManager> Instance;

  Ref<Object> LoadingPanel;
  Ref<Object> GameOverPanel;
  Ref<Object> CompletePanel;
  Ref<Object> PlayPanel;
  Ref<Object> TutorialPanel;
  Ref<Text> flipLabel;
  Ref<Text> AirtimeText;
  Ref<UiImage> adImage;
  Ref<UiImage> OveradImage;
  Ref<Object> StartingPanel;

  /// Continue after a crash: respawn at the checkpoint, or restart when no life was lost or none is left.
  void Reset();
  /// Restart the course from its start.
  void LevelReset();
  /// Back to the home menu.
  void Home();
  /// The tutorial-end panel's way on: back to the home menu, opened on the course list.
  void CourseList();
  /// Clear the run's checkpoint, time and star count; loads nothing.
  void Retry();
  /// Load the next course.
  void NextLevel();
  /// Resume (true) or pause (false).
  void PlayPause(bool bo);
  /// The buttons' click sound.
  void ClickPlay();
  void SetTrue(Object* obj);
  void SetFalse(Object* obj);
  /// Show obj if hidden, hide it if shown.
  void tsetkfg(Object* obj);
  /// The promotion image was tapped.
  void adButtonClick();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool TutorialPromptShown() const;
  bool Leaving() const;  // a load away from this course has started
  void StopPlayerSound();
  void ShowInterstitial();
  bool leaving_ = false;
  bool pausedByButton_ = false;  // the pause button also stopped the engine sound and the timer
};

}  // namespace stuntline
