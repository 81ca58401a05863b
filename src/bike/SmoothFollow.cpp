/*
 * Moves the camera's heading and height part of the way to the target's each frame, then places it
 * on a circle around the target at that heading. The aim is computed last, from the position
 * actually reached, so it stays right when CamFlg holds the camera still.
 */
#include "bike/SmoothFollow.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace stuntline {

Ref<SmoothFollow> SmoothFollow::Instent;
float SmoothFollow::height = 1;

void SmoothFollow::Start() { Instent = Ref<SmoothFollow>(this); }

void SmoothFollow::LateUpdate() {
  Object* t = target.Get();
  if (!t) return;
  const float dt = engine().time().deltaTime();
  Object& camera = object();

  const float wantedHeading = t->eulerAngles().y;
  const float wantedHeight = t->position().y + height;
  float heading = camera.eulerAngles().y;
  float y = camera.position().y;

  // The turn is taken the short way: 350 degrees apart is 10 degrees back.
  float turn = std::fmod(wantedHeading - heading, 360.0f);
  // fmod keeps the sign of the difference, so both ends need folding. Heading 350 with 10 wanted
  // gives -340, then 20: the camera turns 20 degrees onward through 360.
  if (turn < 0) turn += 360.0f;
  if (turn > 180.0f) turn -= 360.0f;
  heading += turn * Clamp01(rotationDamping * dt);
  // The clamp stops a long frame from overshooting: at damping 2 a frame of 0.02 s covers 4% of
  // the gap, and one of 0.5 s or more covers it all.
  y += (wantedHeight - y) * Clamp01(heightDamping * dt);

  if (CamFlg) {
    const float rad = glm::radians(heading);
    Vec3 p = t->position() - Vec3(std::sin(rad), 0.0f, std::cos(rad)) * distance;
    p.y = y;
    camera.SetPosition(p);
  }
  const Vec3 look = t->position() - camera.position();
  // With the camera exactly on the target there is no direction to look in, so the old rotation is
  // kept.
  if (glm::dot(look, look) > 1e-12f) camera.SetRotation(LookRotation(look, kUp));
}

}  // namespace stuntline
