#pragma once
// The camera rig of a course: keeps itself on the bike body, swings its heading
// with speed and sets how far back the follow camera stays.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace stuntline {

class BikePos : public Behaviour {
 public:
  Ref<Object> bike;
  Ref<RigidBody> body;

  void Start() override;
  void Update() override;

  /// The wanted heading in degrees (0 to 30).
  float rotation() const { return Rotation; }

 private:
  float Rotation = 0;
};

}  // namespace stuntline
