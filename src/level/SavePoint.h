#pragma once
// A checkpoint named by its number under the course's "SavePoites": the one
// matching the stored "SavePoint" creates the bike when the course appears, and
// a wheel passing through records its number and raises its flag.
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace stuntline {

class SavePoint : public Behaviour {
 public:
  PrefabRef Player;  // the bike this checkpoint creates
  Ref<Object> pl;    // the bike it created, if any

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace stuntline
