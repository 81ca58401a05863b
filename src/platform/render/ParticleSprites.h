#pragma once
// The frame's particles as camera-facing sprites, ready for the screen pass to
// draw over the scene: sized and tinted by their age, blended systems sorted
// back to front across systems, additive ones after them in any order (adding
// light does not care), in runs of one texture and one blend.
#include "platform/render/GlApi.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SpriteVertex.h"

namespace stuntline {

class GpuUploads;
class ParticleSystem;
class Texture;

class ParticleSprites {
 public:
  /// A run of sprites with one texture and one blend.
  struct Batch {
    GLint first;
    GLsizei count;
    GLuint texture;
    bool additive;
  };

  ParticleSprites();
  ParticleSprites(const ParticleSprites&) = delete;
  ParticleSprites& operator=(const ParticleSprites&) = delete;
  ~ParticleSprites();

  /// Build the sprites of the systems' live particles seen through view; false when there are none.
  bool Build(const std::vector<const ParticleSystem*>& systems, const Mat4& view, GpuUploads& uploads);
  /// The sprites' corners, six a sprite, and their runs.
  const std::vector<SpriteVertex>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  struct SortKey {
    float depth;
    std::uint32_t system;
    std::uint32_t particle;
  };
  const Texture& SpriteOf(const ParticleSystem& system) const;
  void AddSprite(const ParticleSystem& system, Vec3 centre, float age, GLuint texture);

  std::shared_ptr<Texture> defaultSprite_;  // a soft round dot, for systems without a texture
  std::vector<SortKey> order_;
  std::vector<SpriteVertex> vertices_;
  std::vector<Batch> batches_;
  Vec3 right_{1.0f, 0.0f, 0.0f};
  Vec3 up_{0.0f, 1.0f, 0.0f};
  bool additive_ = false;  // the kind of sprite being added
};

}  // namespace stuntline
