#pragma once
// Frame time, scaled and unscaled, and the fixed physics step.
#include <cstdint>

namespace stuntline {

struct Time {
  /// Global time scale: 1 riding and in menus, 0 paused, 0.5 in slow motion.
  float timeScale = 1.0f;
  /// Length of one fixed physics step in seconds (the project settings set it).
  float fixedDeltaTime = 0.02f;
  /// At most this many fixed steps run in one frame; the rest of a long frame is dropped.
  int maxFixedStepsPerFrame = 8;

  /// Scaled frame time; inside a fixed step, the step length.
  float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDelta; }
  float unscaledDeltaTime() const { return unscaledFrameDelta; }
  /// Scaled seconds since start.
  double time() const { return scaledTime; }
  /// Real seconds since start.
  double unscaledTime() const { return realTime; }
  /// Frames completed so far.
  std::int64_t frameCount() const { return frames; }
  /// True while fixed-step handlers and the physics step run.
  bool inFixedStepNow() const { return inFixedStep; }

  // Kept by the engine's main loop.
  float frameDelta = 0;
  float unscaledFrameDelta = 0;
  double scaledTime = 0;
  double realTime = 0;
  double fixedAccumulator = 0;
  double fixedTime = 0;
  std::int64_t frames = 0;
  std::int64_t fixedSteps = 0;
  bool inFixedStep = false;
};

}  // namespace stuntline
