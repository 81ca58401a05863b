#pragma once
// The progress bar from the bike's start to the course's end point, with a
// marker for each of the course's three stars; it also mends the course's
// bombs after a checkpoint respawn.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace stuntline {

class LevelNavigation : public Behaviour {
 public:
  static Ref<LevelNavigation> Instent;

  Ref<Object> EndPoint;
  Ref<Object> LevelNev;  // carries the bar's Slider
  Ref<Object> Star1;
  Ref<Object> Star2;
  Ref<Object> Star3;
  Ref<RectTransform> StarR1;
  Ref<RectTransform> StarR2;
  Ref<RectTransform> StarR3;
  std::vector<Ref<Object>> Bomb;

  Ref<Object> Player;  // the bike body
  float Distance = 0;
  float s1p = 0, s2p = 0, s3p = 0;  // star distances, percent of Distance
  float s1a = 0, s2a = 0, s3a = 0;  // marker x positions on the 400-unit bar

  /// Hide star marker no (1 to 3); other numbers do nothing.
  void CoinDisble(int no);
  /// Every bomb whole again: its renderer on, its explosion (child 0) hidden.
  void BombReset();

  void Start() override;
  void Update() override;

 private:
  void FindPlayer();
};

}  // namespace stuntline
