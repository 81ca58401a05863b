#pragma once
// The finish of a course: the first wheel through it without a crash ends the
// run, brakes the bike, locks the controls, lights the fireworks and the finish
// camera, scores up to three stars and pays the coins; four seconds later the
// completion panel shows and the course's achievement points are paid.
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace stuntline {

class LevelCompleteScript : public Behaviour {
 public:
  static Ref<LevelCompleteScript> Instent;

  Ref<Object> CompletePanel;
  Ref<Object> LevelTime;  // child 0's child 0 the time tick, child 1 the row's label
  Ref<Object> LevelStar;  // child 0's child 0 the all-stars tick, child 1 the row's label
  Ref<Object> Star2;
  Ref<Object> Star3;
  AssetRef<Sprite> StarSprite;
  Ref<RectTransform> HomeButton;
  Ref<Object> NextButton;
  Ref<Object> CongoPanel;
  Ref<Object> Fatakda;
  Ref<Object> Camera;
  bool onlyonetimecall = false;

  /// Show the completion panel four game seconds after the finish, then pay the course's points.
  Routine CompletDelay();
  /// Five achievement points for a course finished without losing a life, once per course.
  void LevelAchievement();

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Score();
};

}  // namespace stuntline
