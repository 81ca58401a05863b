#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/RenderList.h"

namespace stuntline {

Mat4 Camera::ViewMatrix() const {
  const Mat4 world = object().renderLocalToWorld();
  const Vec3 eye{world[3]};
  const Vec3 forward = glm::normalize(Vec3{world[2]});
  const Vec3 up = glm::normalize(Vec3{world[1]});
  // The camera looks along its +z with its +x on the right of the screen, so a
  // camera on the -z side of a course sees it run left to right. lookAt puts
  // +x on the left for a +z gaze; the mirror puts it back. The picture's
  // winding flips with it: the scene pass culls clockwise faces (see DrawScene).
  return glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f)) * glm::lookAt(eye, eye + forward, up);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspective(glm::radians(Clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f), nearPlane,
                          farPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(aspect) * view;
  const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::ViewportPointToDirection(Vec2 viewport, float aspect) const {
  const Mat4 inverse = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
  const Vec4 nearPoint = inverse * Vec4(viewport * 2.0f - 1.0f, -1.0f, 1.0f);
  const Vec4 farPoint = inverse * Vec4(viewport * 2.0f - 1.0f, 1.0f, 1.0f);
  return glm::normalize(Vec3(farPoint) / farPoint.w - Vec3(nearPoint) / nearPoint.w);
}

bool Camera::IsMain() const { return object().tag() == kMainCameraTag; }

Camera* Camera::Main(const Engine& engine) {
  for (Object* o : engine.FindObjectsWithTag(kMainCameraTag))
    if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

Camera* Camera::Current(const Engine& engine) { return Choose(engine.FindObjectsOfType<Camera>()); }

Camera* Camera::Choose(const std::vector<Camera*>& cameras) {
  Camera* best = nullptr;
  for (Camera* c : cameras) {
    if (!c->enabled() || !c->object().activeInHierarchy() || c->object().destroyPending()) continue;
    if (!best || c->depth > best->depth || (c->depth == best->depth && c->IsMain() && !best->IsMain())) best = c;
  }
  return best;
}

void Camera::OnEnable() {
  if (RenderList* list = RenderList::Of(engine())) list->Add(*this);
}

void Camera::OnDisable() {
  if (RenderList* list = RenderList::Of(engine())) list->Remove(*this);
}

}  // namespace stuntline
