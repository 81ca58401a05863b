#pragma once
// What the renderer's last frame cost, for the overlay and the benchmarks.
#include <cstdint>

namespace stuntline {

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int triangles = 0;
  /// Objects left out because the camera could not see them.
  int culled = 0;
  /// CPU time spent finding, culling and sorting what to draw, in ms.
  double prepareMs = 0;
  /// CPU time spent finding what the scene holds (part of prepareMs), in ms.
  double gatherMs = 0;
  /// CPU time from gathering the scene to the last GL call of the frame, in ms
  /// (a software GL does its vertex work and some waits inside those calls).
  double cpuSubmitMs = 0;
  /// Time between the starts of the last two frames, in ms (smoothed).
  double frameMs = 0;
  std::int64_t frames = 0;
};

}  // namespace stuntline
