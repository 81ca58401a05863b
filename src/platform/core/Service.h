#pragma once
// Engine services: the modules (store, physics, rendering, input, audio, UI, net)
// plug into the main loop through these hooks. The core calls them in the order
// written in Engine::Frame and knows nothing else about them.

namespace stuntline {

class Engine;
class Scene;

class EngineService {
 public:
  virtual ~EngineService() = default;

  /// Called once when the service is added to an engine.
  virtual void Attach(Engine&) {}
  /// Start of a frame, before any handler: poll devices, route pointer events.
  virtual void BeginFrame(double /*unscaledDt*/) {}
  /// One fixed physics step of the given length, after the fixed-step handlers.
  virtual void FixedStep(float /*dt*/) {}
  /// After the late per-frame handlers: draw the frame. alpha is how far the
  /// frame time lies between the last physics step and the next one (0..1).
  virtual void Render(float /*alpha*/) {}
  /// End of the frame, after destruction and scene switches.
  virtual void EndFrame() {}
  /// A scene has just replaced the previous one (its objects exist; set-up not yet run).
  virtual void SceneLoaded(Scene&) {}
  /// The app was paused (true) or resumed (false).
  virtual void AppPaused(bool) {}
  /// In place of a frame while the app is paused: keep up with the device (so
  /// that the way back is seen) and nothing else.
  virtual void PausedFrame() {}
  /// The engine is shutting down; flush whatever must reach the disk.
  virtual void Shutdown() {}
};

}  // namespace stuntline
