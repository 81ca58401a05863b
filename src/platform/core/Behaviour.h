#pragma once
// A behaviour is a component with per-frame handlers: the game's classes all
// derive from it. The engine calls the handlers in the order written in
// Engine::Frame; a disabled behaviour or one on an inactive object gets none.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace stuntline {

class Collider;
class Collision;

class Behaviour : public Component {
 public:
  /// Set-up: once, before the first frame, after every creation handler of its scene.
  virtual void Start() {}
  /// Once per rendered frame.
  virtual void Update() {}
  /// Once per frame after every Update and the routines (cameras follow here).
  virtual void LateUpdate() {}
  /// Once per fixed physics step, before the physics world steps.
  virtual void FixedUpdate() {}
  /// A trigger collider began or stopped overlapping another collider.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  /// A solid contact began or ended.
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnCollisionExit(Collision&) {}
  /// The app was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool) {}
  /// The app is quitting; runs before any object is destroyed.
  virtual void OnApplicationQuit() {}

  /// Start a routine owned by this behaviour; it runs at once up to its first wait.
  RoutineId StartCoroutine(Routine routine);
  /// Stop one routine of this behaviour.
  void StopCoroutine(RoutineId id);
  /// Stop every routine of this behaviour.
  void StopAllCoroutines();

  /// True once Start has run.
  bool started() const { return started_; }

 private:
  friend class Engine;
  bool started_ = false;
  bool startPending_ = false;
};

}  // namespace stuntline
