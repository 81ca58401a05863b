/*
 * Turns straight-line distances into bar positions. Start measures the course once, from where the
 * bike then stands, and places the star markers; Update moves the bar by the distance still left.
 * The length is not measured again after a respawn.
 */
#include "level/LevelNavigation.h"

#include "bike/BikeController.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"

namespace stuntline {

Ref<LevelNavigation> LevelNavigation::Instent;

void LevelNavigation::FindPlayer() {
  // Child 2 is the same child that SavePoint::Reset takes as the bike's body.
  BikeController* bike = engine().FindObjectOfType<BikeController>();
  Player = Ref<Object>(bike ? bike->object().GetChild(2) : nullptr);
}

void LevelNavigation::Start() {
  Instent = Ref<LevelNavigation>(this);
  FindPlayer();
  if (!Player || !EndPoint) return;
  const Vec3 start = Player->position();
  Distance = glm::distance(start, EndPoint->position());
  if (Slider* bar = LevelNev ? LevelNev->GetComponent<Slider>() : nullptr) bar->maxValue = Distance;
  const struct {
    Ref<Object>& star;
    float& percent;
    float& at;
    Ref<RectTransform>& marker;
  } stars[] = {{Star1, s1p, s1a, StarR1}, {Star2, s2p, s2a, StarR2}, {Star3, s3p, s3a, StarR3}};
  for (const auto& s : stars) {
    // Example: with Distance 200, a star 50 from the start gets percent 25 and marker x 100.
    if (!s.star) continue;
    // An end point on the start leaves every marker at the bar's start instead of dividing by zero.
    s.percent = Distance > 0 ? glm::distance(start, s.star->position()) * 100 / Distance : 0;
    s.at = s.percent * 4;
    if (s.marker) s.marker->anchoredPosition = Vec2(s.at, 0);
  }
}

void LevelNavigation::Update() {
  if (!Player) FindPlayer();  // a respawn replaced the bike
  if (!Player || !EndPoint || Distance <= 0) return;
  // Example: with Distance 200 and 150 left, the bar is set to 52.
  if (Slider* bar = LevelNev ? LevelNev->GetComponent<Slider>() : nullptr)
    // The offset is added, not subtracted: the bar starts 2 units in.
    bar->SetValue(Distance - glm::distance(Player->position(), EndPoint->position()) + 2);
}

void LevelNavigation::CoinDisble(int no) {
  Ref<RectTransform>* marker = no == 1 ? &StarR1 : no == 2 ? &StarR2 : no == 3 ? &StarR3 : nullptr;
  if (marker && *marker) (*marker)->object().SetActive(false);
}

void LevelNavigation::BombReset() {
  for (const Ref<Object>& bomb : Bomb) {
    // An emptied slot is skipped so the remaining bombs are still mended.
    if (!bomb) continue;
    if (MeshRenderer* look = bomb->GetComponent<MeshRenderer>()) look->SetEnabled(true);
    if (Object* blast = bomb->GetChild(0)) blast->SetActive(false);
  }
}

}  // namespace stuntline
