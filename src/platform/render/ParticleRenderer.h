#pragma once
// The renderer's particle pass: every live particle of the frame's systems as a
// camera-facing sprite over the scene already drawn, tested against its depth
// but not writing it. Blended systems are sorted back to front across systems;
// additive ones follow in any order (adding light does not care). Part of the
// screen pass; used only while the renderer's GL context is current.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/StreamBuffer.h"

namespace stuntline {

class GpuUploads;
class ParticleSystem;
class Texture;

class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  /// Compile the shader and make the default sprite; false with error set on failure.
  bool Build(bool gles, std::string& error);
  /// Draw the systems' particles seen through view and projection; returns the draw calls made.
  int Draw(const std::vector<const ParticleSystem*>& systems, const Mat4& view, const Mat4& projection,
           GpuUploads& uploads);

 private:
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
  };
  struct SortKey {
    float depth;
    std::uint32_t system;
    std::uint32_t particle;
  };
  struct Batch {
    GLint first;
    GLsizei count;
    GLuint texture;
    bool additive;
  };
  const Texture& SpriteOf(const ParticleSystem& system) const;
  void AddSprite(const ParticleSystem& system, Vec3 centre, float age, GLuint texture);

  GlProgram program_;
  GLint viewProjection_ = -1;
  StreamBuffer stream_;
  std::shared_ptr<Texture> defaultSprite_;  // a soft round dot, for systems without a texture
  std::vector<SortKey> order_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  Vec3 right_{1.0f, 0.0f, 0.0f};
  Vec3 up_{0.0f, 1.0f, 0.0f};
  bool additive_ = false;  // the kind of sprite being added
};

}  // namespace stuntline
