#pragma once
// What is drawn over the 3D view, by one textured, tinted sprite shader: the
// frame's particles as camera-facing sprites (tested against the scene's depth,
// not writing it), and rectangles in pixels over everything in the order given
// (the UI, the debug panel). Used only while the renderer's context is current.
#include "platform/render/GlApi.h"

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ParticleSprites.h"
#include "platform/render/ScreenQuad.h"
#include "platform/render/SpriteVertex.h"
#include "platform/render/StreamBuffer.h"

namespace stuntline {

class GpuUploads;
class ParticleSystem;

class ScreenPass {
 public:
  ScreenPass() = default;
  ScreenPass(const ScreenPass&) = delete;
  ScreenPass& operator=(const ScreenPass&) = delete;

  /// Compile the shader; false with error set on failure.
  bool Build(bool gles, std::string& error);
  /// Draw the systems' live particles over the scene; returns the draw calls made.
  int DrawParticles(const std::vector<const ParticleSystem*>& systems, const Mat4& view, const Mat4& projection,
                    GpuUploads& uploads);
  /// Have the driver ready one of the particles' two blends (over and adding) that no
  /// frame has drawn yet, by a draw that covers no pixel; false once both are. Not in a
  /// frame that drew particles (their vertices are still in use).
  bool WarmParticles(GpuUploads& uploads);
  /// Draw the rectangles over a picture of width x height pixels; returns the draw calls made.
  int DrawQuads(const std::vector<ScreenQuad>& quads, int width, int height, GpuUploads& uploads);

 private:
  // A run of rectangles with one texture and one clip rectangle.
  struct Batch {
    GLint first = 0;
    GLsizei count = 0;
    GLuint texture = 0;
    Vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
  };

  // Particles drawn over and drawn adding: the driver has each ready once drawn.
  void SetParticleBlend(bool additive);
  bool blendDrawn_[2] = {false, false};
  GlProgram program_;
  GLint viewProjection_ = -1;
  ParticleSprites sprites_;
  StreamBuffer spriteStream_;
  StreamBuffer quadStream_;
  std::vector<SpriteVertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace stuntline
