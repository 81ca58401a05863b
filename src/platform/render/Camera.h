#pragma once
// A perspective camera placed by its object: it looks along the object's
// forward (+z) with the object's up (+y) at the top of the picture. A scene may
// hold several; the one that draws is the enabled camera of highest depth on an
// active object, ties going to the main camera (its object tagged
// "MainCamera"), then to the earliest created.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace stuntline {

class Engine;

class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Higher depth wins when several cameras are enabled.
  float depth = 0.0f;
  /// Clear to the scene's sky gradient; false clears to backgroundColor.
  bool skybox = true;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// World-to-camera matrix from the object's drawn pose (scale ignored).
  Mat4 ViewMatrix() const;
  /// Camera-to-clip matrix for a picture of the given width / height.
  Mat4 ProjectionMatrix(float aspect) const;
  /// Where a world point lands: x, y from 0 to 1 across the picture from its
  /// bottom-left corner, z the distance in front of the camera (negative behind).
  Vec3 WorldToViewportPoint(Vec3 world, float aspect) const;
  /// Direction from the camera through a viewport point (0..1 from bottom-left).
  Vec3 ViewportPointToDirection(Vec2 viewport, float aspect) const;

  /// The tag that marks the main camera's object.
  static constexpr const char* kMainCameraTag = "MainCamera";
  /// True when the camera's object carries the main camera's tag.
  bool IsMain() const;
  /// The enabled camera on the earliest active object tagged "MainCamera", or null.
  static Camera* Main(const Engine& engine);
  /// The camera that draws this frame, or null when none is enabled.
  static Camera* Current(const Engine& engine);
  /// Of these cameras in their objects' creation order, the one that draws (see
  /// the top of this file); disabled ones and those of inactive or dying objects never do.
  static Camera* Choose(const std::vector<Camera*>& cameras);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace stuntline
