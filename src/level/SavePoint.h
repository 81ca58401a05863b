#pragma once
// A checkpoint named by its number under the course's "SavePoites": the one
// matching the stored "SavePoint" creates the bike when the course appears, and
// a wheel passing through records its number and raises its flag. Any one of
// them carries out the respawn.
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace stuntline {

class SavePoint : public Behaviour {
 public:
  PrefabRef Player;  // the bike this checkpoint creates
  Ref<Object> pl;    // the bike it created, if any

  /// The respawn after a crash: a fresh bike at the stored checkpoint, the camera, input and
  /// sound moved onto it, the bombs mended, the hearts redrawn, the wreck cleared away.
  void Reset();

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace stuntline
