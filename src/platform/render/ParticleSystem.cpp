#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/RenderList.h"

namespace stuntline {

namespace {

// A frame longer than this many cycles of a looping system drops the rest
// instead of emitting every missed burst at once.
constexpr int kMaxCyclesPerStep = 8;
// Enough room for any effect of the game; a larger cap is a scene typo.
constexpr int kMaxReserved = 20000;

}  // namespace

void ParticleSystem::Awake() {
  particles_.reserve(static_cast<std::size_t>(Clamp(maxParticles, 0, kMaxReserved)));
  Reseed();
}

void ParticleSystem::OnEnable() {
  if (RenderList* list = RenderList::Of(engine())) list->Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (RenderList* list = RenderList::Of(engine())) list->Remove(*this);
  Stop();
  Clear();
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime()); }

void ParticleSystem::Reseed() {
  // Unseeded sprays differ from each other, but draw their seeds from one generator seeded once:
  // asking the system's entropy source for every burst created (a respawned bike brings several) is slow.
  static Random sprays;
  random_ = Random(seed != 0 ? static_cast<std::uint32_t>(seed) : static_cast<std::uint32_t>(sprays.Range(0, INT32_MAX)));
}

void ParticleSystem::Play() {
  if (seed != 0) Reseed();
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0;
  emittedInCycle_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  const int room = std::max(0, maxParticles - particleCount());
  count = std::min(count, room);
  if (count <= 0) return;
  const Vec3 origin = worldSpace ? object().position() : Vec3(0.0f);
  for (int i = 0; i < count; ++i) EmitOne(origin);
}

void ParticleSystem::EmitOne(Vec3 origin) {
  // Directions spread evenly over the cap of the cone: cos(angle) is uniform.
  const float cosSpread = std::cos(glm::radians(Clamp(spread, 0.0f, 180.0f)));
  const float cosAngle = 1.0f - random_.Value() * (1.0f - cosSpread);
  const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
  const float turn = random_.Range(0.0f, glm::two_pi<float>());
  Vec3 direction{sinAngle * std::cos(turn), cosAngle, sinAngle * std::sin(turn)};
  if (worldSpace) direction = object().rotation() * direction;
  particles_.push_back(Particle{origin, direction * startSpeed, 0.0f});
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Local particles fall along world down seen from the object.
  const Vec3 pull = (worldSpace ? kParticleGravity : object().InverseTransformDirection(kParticleGravity)) * gravity;
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    if (p.age >= lifetime) return true;
    p.velocity += pull * dt;
    p.position += p.velocity * dt;
    return false;
  });

  if (emitting_) {
    double left = dt;
    // The count due by a time is rounded down with a little slack, so that
    // 60 frames of 1/60 s at 10 per second give 10, not 9.
    auto emitUpTo = [&](double at) {
      const auto due = static_cast<std::int64_t>(std::floor(at * std::max(0.0f, emissionRate) + 1e-4));
      if (due > emittedInCycle_) Emit(static_cast<int>(due - emittedInCycle_));
      emittedInCycle_ = std::max(emittedInCycle_, due);
    };
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
      const double end = cycleTime_ + left;
      if (duration > 0.0f && end < duration) {
        cycleTime_ = end;
        emitUpTo(end);
        break;
      }
      emitUpTo(std::max(0.0f, duration));
      if (!loop || duration <= 0.0f) {
        cycleTime_ = std::max(0.0f, duration);
        emitting_ = false;
        break;
      }
      left = end - duration;
      cycleTime_ = 0.0;
      emittedInCycle_ = 0;
      Emit(burstCount);
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (worldSpace) return particle.position;
  return object().position() + object().rotation() * particle.position;
}

}  // namespace stuntline
