/*
 * Turns particle systems into one list of triangle corners plus the runs to draw them in. Build
 * takes the camera's axes from the view, empties its lists, then adds the depth-sorted blended
 * particles before the additive ones. AddSprite reads right_, up_ and additive_, so Build must set
 * them first, and the order of its calls becomes the draw order.
 */
#include "platform/render/ParticleSprites.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GpuUploads.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/image/Image.h"

namespace stuntline {

namespace {

constexpr int kSpriteSize = 64;

// White with an opacity that falls smoothly from the middle to nothing at the rim.
Image SoftDot() {
  Image image(kSpriteSize, kSpriteSize, Color{1, 1, 1, 0});
  for (int y = 0; y < kSpriteSize; ++y)
    for (int x = 0; x < kSpriteSize; ++x) {
      // Sampled at pixel centres, which keeps the dot symmetric: x = 0 gives -0.984 and x = 63
      // gives +0.984.
      const float dx = (x + 0.5f) / kSpriteSize * 2.0f - 1.0f;
      const float dy = (y + 0.5f) / kSpriteSize * 2.0f - 1.0f;
      const float fall = Clamp01(1.0f - (dx * dx + dy * dy));
      // Squaring flattens the fade at the rim. Halfway out, fall is 0.75 and the opacity 0.5625 *
      // 255, stored as 143.
      image.At(x, y)[3] = static_cast<std::uint8_t>(std::lround(fall * fall * 255.0f));
      image.At(x, y)[0] = image.At(x, y)[1] = image.At(x, y)[2] = 255;
    }
  return image;
}

}  // namespace

ParticleSprites::ParticleSprites() : defaultSprite_(std::make_shared<Texture>(SoftDot())) {}

ParticleSprites::~ParticleSprites() = default;

const Texture& ParticleSprites::SpriteOf(const ParticleSystem& system) const {
  return system.texture.asset ? *system.texture.asset : *defaultSprite_;
}

void ParticleSprites::AddSprite(const ParticleSystem& system, Vec3 centre, float age, GLuint texture) {
  // A lifetime of zero or less counts as fully aged, which avoids dividing by zero.
  const float life = system.lifetime > 0.0f ? Clamp01(age / system.lifetime) : 1.0f;
  const float half = 0.5f * LerpUnclamped(system.startSize, system.endSize, life);
  const Vec4 color = ToVec4(Lerp(system.startColor, system.endColor, life));
  // Only the last run can grow, since runs are contiguous: sprites sorted as textures A, B, A make
  // three batches.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().additive != additive_)
    batches_.push_back({static_cast<GLint>(vertices_.size()), 0, texture, additive_});
  const Vec3 r = right_ * half, u = up_ * half;
  // Images are stored top row first, so the sprite's top edge takes v = 0.
  const SpriteVertex topLeft{centre - r + u, {0, 0}, color}, topRight{centre + r + u, {1, 0}, color},
      bottomRight{centre + r - u, {1, 1}, color}, bottomLeft{centre - r - u, {0, 1}, color};
  vertices_.insert(vertices_.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
  batches_.back().count += 6;
}

bool ParticleSprites::Build(const std::vector<const ParticleSystem*>& systems, const Mat4& view,
                            GpuUploads& uploads) {
  // Returns before the lists are cleared, so they still hold the previous build's sprites.
  if (systems.empty()) return false;
  const Mat4 cameraWorld = glm::inverse(view);
  // The view's x and y axes in the world: the screen's right and up.
  right_ = glm::normalize(Vec3(cameraWorld[0]));
  up_ = glm::normalize(Vec3(cameraWorld[1]));
  vertices_.clear();
  batches_.clear();
  order_.clear();

  for (std::uint32_t s = 0; s < systems.size(); ++s) {
    const ParticleSystem& system = *systems[s];
    if (system.additive) continue;
    const auto& particles = system.particles();
    for (std::uint32_t i = 0; i < particles.size(); ++i) {
      const Vec4 seen = view * Vec4(system.WorldPosition(particles[i]), 1.0f);
      order_.push_back({seen.z, s, i});  // the view looks down -z: lower z is farther
    }
  }
  // std::sort does not keep equal items in order, so ties fall back to system and particle index,
  // giving one definite order.
  std::sort(order_.begin(), order_.end(), [](const SortKey& a, const SortKey& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.system != b.system) return a.system < b.system;
    return a.particle < b.particle;
  });
  additive_ = false;
  for (const SortKey& key : order_) {
    const ParticleSystem& system = *systems[key.system];
    const Particle& p = system.particles()[key.particle];
    AddSprite(system, system.WorldPosition(p), p.age, uploads.TextureOnGpu(SpriteOf(system)));
  }
  additive_ = true;
  // Going system by system keeps each one's sprites in a single run.
  for (const ParticleSystem* system : systems) {
    if (!system->additive) continue;
    const GLuint texture = uploads.TextureOnGpu(SpriteOf(*system));
    for (const Particle& p : system->particles()) AddSprite(*system, system->WorldPosition(p), p.age, texture);
  }
  return !vertices_.empty();
}

}  // namespace stuntline
