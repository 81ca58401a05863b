#pragma once
// One entry of the course list: takes its three star slots and its lock
// marker (children 1 to 4) at set-up. The home menu sets what they show.
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

namespace stuntline {

class LevelStars : public Behaviour {
 public:
  AssetRef<Sprite> StarDark;
  AssetRef<Sprite> StarLight;
  Ref<Object> Star1;
  Ref<Object> Star2;
  Ref<Object> Star3;
  Ref<Object> Lock;

  void Start() override;
};

}  // namespace stuntline
