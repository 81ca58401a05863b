#pragma once
// A spray of small camera-facing sprites: dirt behind a wheel, flip bursts,
// star pickups, fireworks, an explosion. Particles leave along the object's +y
// inside a cone of `spread` degrees, so a spray is aimed by turning its object.
// The simulation runs in scaled game time (a time scale of 0 freezes it) with
// or without a renderer, so headless runs and the dump see the same counts.
//
// A system plays for `duration` seconds: `burstCount` particles at the start of
// each cycle and `emissionRate` per second throughout; a looping system starts
// a new cycle at the end of each one. Live particles always finish their lives.
#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace stuntline {

/// World gravity that the `gravity` multiplier scales.
inline constexpr Vec3 kParticleGravity{0.0f, -9.81f, 0.0f};

/// One live particle; positions and velocities are in world space for world-space
/// systems, else in the object's space (the object's scale is ignored).
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;
};

class ParticleSystem : public Behaviour {
 public:
  /// Start playing when the system becomes active and enabled.
  bool playOnAwake = true;
  /// Start a new cycle at the end of each one instead of stopping.
  bool loop = false;
  /// Length of one cycle in seconds.
  float duration = 1.0f;
  /// Particles per second while playing.
  float emissionRate = 10.0f;
  /// Particles emitted at once at the start of each cycle.
  int burstCount = 0;
  /// Emission stops while this many particles live.
  int maxParticles = 1000;
  /// Seconds each particle lives.
  float lifetime = 1.0f;
  /// Speed at emission in m/s.
  float startSpeed = 5.0f;
  /// Half-angle in degrees of the cone around the object's +y that particles leave in (180: every way).
  float spread = 25.0f;
  /// Sprite side in metres at birth and at death, blended over the life.
  float startSize = 0.5f;
  float endSize = 0.5f;
  /// Colour at birth and at death, blended over the life; opacity fades the same way.
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  /// Multiplier of world gravity (0, -9.81, 0).
  float gravity = 0.0f;
  /// Particles stay where they were emitted when the object moves; else they move with it.
  bool worldSpace = true;
  /// Light adds up (fire, sparks); else blended by opacity (dust, smoke).
  bool additive = false;
  /// The sprite; a soft round dot when empty.
  AssetRef<Texture> texture;
  /// Seed of the random directions; the same seed gives the same spray on every Play. 0: a new spray every time.
  int seed = 0;

  /// Start a new cycle from its beginning (its burst included); live particles stay.
  void Play();
  /// Stop emitting; live particles finish their lives.
  void Stop();
  /// True from Play until Stop, or until a cycle that does not loop has ended and its last particle died.
  bool isPlaying() const { return playing_; }
  /// Emit count particles now, playing or not (up to maxParticles).
  void Emit(int count);
  /// Remove every live particle.
  void Clear();
  /// Particles alive now.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// The live particles.
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return static_cast<float>(cycleTime_); }

  /// Advance by dt seconds of game time (Update calls this with the scaled frame time).
  void Simulate(float dt);
  /// World position of a particle.
  Vec3 WorldPosition(const Particle& particle) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Reseed();
  void EmitOne(Vec3 emitterPosition);

  std::vector<Particle> particles_;
  Random random_{0u};  // seeded for real at set-up (Reseed)
  bool playing_ = false;
  bool emitting_ = false;
  double cycleTime_ = 0.0;  // seconds into the current cycle
  std::int64_t emittedInCycle_ = 0;
  Vec3 lastEmitterPosition_{0.0f};
  bool hasLastPosition_ = false;
};

}  // namespace stuntline
