/*
 * Moves the camera rig with the bike body and eases its heading by speed. The smoothed Rotation
 * drives both the heading and the follow camera's distance, a quarter of it but at least 3, so
 * from 3 up to 7.5. Start needs BikeController::instance to be set already.
 */
#include "bike/BikePos.h"

#include "bike/BikeController.h"
#include "bike/SmoothFollow.h"
#include "platform/core/Engine.h"

namespace stuntline {

void BikePos::Start() {
  object().SetRotation(Quat(1, 0, 0, 0));
  if (Object* player = engine().FindWithTag("Player"))
    if (BikeController* controller = player->GetComponent<BikeController>())
      if (controller->body) bike = Ref<Object>(&controller->body->object());
  if (BikeController* running = BikeController::instance.Get()) body = running->body;
}

void BikePos::Update() {
  const float dt = engine().time().deltaTime();
  if (RigidBody* b = body.Get()) {
    const Vec3 v = b->velocity();
    // About 5.5 units a second and faster swing the rig the full 30 degrees.
    const float s = std::min(glm::dot(v, v), 30.0f);
    // The capped square of the speed serves directly as degrees: 3 units a second aims at 9.
    Rotation += Smoothing(10, dt) * (s - Rotation);
  }
  const Quat wanted = AngleAxisDegrees(Rotation, kUp);
  object().SetRotation(Nlerp(object().rotation(), wanted, Clamp01(dt)));

  // The follow camera is the main camera's SmoothFollow.
  if (SmoothFollow* follow = SmoothFollow::Instent.Get())
    follow->distance += Clamp01(dt) * (Clamp(Rotation * 0.25f, 3.0f, 10.0f) - follow->distance);

  if (Object* b = bike.Get()) {
    const Vec3 p = object().position();
    object().SetPosition(p + (b->position() - p) * Smoothing(100, dt));
  }
}

}  // namespace stuntline
