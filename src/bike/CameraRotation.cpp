/*
 * Eases the camera's rotation each frame toward angles worked out from the accelerometer, and
 * eases the showcase bike toward a small roll from the same reading. CameraMotion is a single step
 * for a caller to repeat; it depends on the object that Start looked up and does nothing without
 * it.
 */
#include "bike/CameraRotation.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace stuntline {

void CameraRotation::Awake() {
  if (Bike && FistPos) Bike->SetPosition(FistPos->position());
}

void CameraRotation::Start() { bikePos_ = Ref<Object>(engine().Find("BikePos")); }

void CameraRotation::Update() {
  const float dt = engine().time().deltaTime();
  const Input* input = engine().Service<Input>();
  // Without an input service the reading is (0, 0, -1), which gives X = 10 and Y = 45. A reading
  // of a.x = 0.5, a.y = -0.5 gives X = 5 and Y = 40.
  const Vec3 a = input ? input->acceleration() : Vec3(0, 0, -1);
  X = a.y * 10 + 10;
  Y = 45 - a.x * 10;
  Z = 0;
  object().SetRotation(Slerp(object().rotation(), EulerDegrees(X, Y, Z), Clamp01(10 * dt)));
  if (Object* bike = Bike.Get()) {
    // The quaternion's own components are read as degrees: the showcase bike
    // therefore settles near its unrotated pose, rolled a little with the tilt.
    const Quat q = bike->rotation();
    bike->SetRotation(Slerp(q, EulerDegrees(q.x, q.y, q.z - 10 * a.y), Clamp01(5 * dt)));
  }
}

void CameraRotation::CameraMotion() {
  Object* target = bikePos_.Get();
  if (!target) return;
  const float dt = engine().time().deltaTime();
  const Vec3 p = object().position();
  object().SetPosition(p + (target->position() - p) * Smoothing(10, dt));
  object().SetRotation(Slerp(object().rotation(), target->rotation(), Clamp01(10 * dt)));
  const Vec3 gap = target->position() - object().position();
  // Arrival means within 1e-5 units (the gap is squared) and almost the same rotation. The dot
  // product is taken as absolute because a quaternion and its negative are one rotation.
  if (glm::dot(gap, gap) < 1e-10f && std::abs(glm::dot(object().rotation(), target->rotation())) > 0.999999f)
    BikeSelection = false;
}

}  // namespace stuntline
