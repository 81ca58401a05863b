#pragma once
// Debug drawing over the scene: the frame's lines (collider outlines), seen
// through what they outline, and the F3 panel of frame time, physics time and
// draw calls in a small built-in pixel font, as rectangles for the screen pass.
// The lines are drawn only while the renderer's context is current.
#include "platform/render/GlApi.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DebugLine.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ScreenQuad.h"
#include "platform/render/StreamBuffer.h"

namespace stuntline {

class DebugOverlay {
 public:
  DebugOverlay() = default;
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  /// Get ready for a context of this kind; the lines' shader is compiled when lines are
  /// first drawn (most runs draw none), and one the driver refuses leaves them undrawn.
  void Build(bool gles) { gles_ = gles; }
  /// Draw the lines seen through viewProjection; returns the draw calls made.
  int DrawLines(const std::vector<DebugLine>& lines, const Mat4& viewProjection);
  /// The panel for the top-left corner of a picture height pixels tall, as rectangles added to out.
  static void AddPanel(const RenderStats& stats, std::optional<double> physicsMs, int height,
                       std::vector<ScreenQuad>& out);

 private:
  struct Vertex {
    Vec3 position;
    Vec4 color;
  };
  bool gles_ = false;
  bool refused_ = false;
  GlProgram program_;
  GLint viewProjection_ = -1;
  StreamBuffer stream_;
  std::vector<Vertex> vertices_;
};

}  // namespace stuntline
