#pragma once
// Small building blocks for the game's synthesised sounds: a seeded random
// source that gives the same numbers everywhere, oscillators, filters,
// envelopes and a reverb. Standard library only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sounds {

inline constexpr int kRate = 22050;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

inline std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// xorshift64*: the standard distributions differ between libraries, this does not.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  /// Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  /// Uniform in [-1, 1): white noise.
  double Noise() { return Range(-1.0, 1.0); }

 private:
  std::uint64_t state_;
};

/// A phase accumulator; Advance returns the phase (0..1) before the step.
struct Phase {
  double value = 0.0;
  double Advance(double hz) {
    const double p = value;
    value += hz / kRate;
    value -= std::floor(value);
    return p;
  }
};

/// The band-limiting correction for a jump at phase 0 (PolyBLEP).
inline double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

/// A sawtooth without the harsh aliasing of a naive one.
struct Saw {
  Phase phase;
  double Next(double hz) {
    const double dt = hz / kRate;
    const double t = phase.Advance(hz);
    return 2.0 * t - 1.0 - Blep(t, dt);
  }
};

/// A pulse wave of the given duty cycle, without its DC offset.
struct Pulse {
  Phase phase;
  double Next(double hz, double duty) {
    const double dt = hz / kRate;
    const double t = phase.Advance(hz);
    double v = t < duty ? 1.0 : -1.0;
    v += Blep(t, dt);
    double t2 = t - duty;
    if (t2 < 0.0) t2 += 1.0;
    v -= Blep(t2, dt);
    return v - (2.0 * duty - 1.0);  // centred on zero whatever the duty
  }
};

struct Sine {
  Phase phase;
  double Next(double hz) { return std::sin(kTwoPi * phase.Advance(hz)); }
};

/// An RBJ biquad; set the kind's coefficients, then run sample by sample.
class Biquad {
 public:
  void LowPass(double hz, double q) { Set(hz, q, 0); }
  void HighPass(double hz, double q) { Set(hz, q, 1); }
  void BandPass(double hz, double q) { Set(hz, q, 2); }
  double Run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  void Set(double hz, double q, int kind) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = kTwoPi * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    if (kind == 0) {
      b0_ = (1.0 - c) / 2.0, b1_ = 1.0 - c, b2_ = (1.0 - c) / 2.0;
    } else if (kind == 1) {
      b0_ = (1.0 + c) / 2.0, b1_ = -(1.0 + c), b2_ = (1.0 + c) / 2.0;
    } else {
      b0_ = alpha, b1_ = 0.0, b2_ = -alpha;
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// A one-pole smoother (low-pass) with a cut-off in Hz.
struct OnePole {
  double y = 0.0;
  double Run(double x, double hz) {
    const double a = 1.0 - std::exp(-kTwoPi * hz / kRate);
    y += a * (x - y);
    return y;
  }
};

/// Attack then exponential decay: 0 before t = 0, peak 1 at t = attack.
inline double Strike(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

/// Attack, sustain level, release after the hold time (a held note).
inline double Held(double t, double attack, double hold, double release) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  if (t < hold) return 1.0;
  return std::exp(-(t - hold) / release);
}

/// A small Schroeder reverb: four damped combs into two all-passes.
class Reverb {
 public:
  explicit Reverb(double size = 1.0, double damping = 0.35) : damping_(damping) {
    for (int d : {557, 593, 641, 677}) combs_.push_back(Line(static_cast<std::size_t>(d * size)));
    for (int d : {277, 211}) passes_.push_back(Line(static_cast<std::size_t>(d)));
  }
  double Run(double x, double feedback = 0.82) {
    double out = 0.0;
    for (std::size_t i = 0; i < combs_.size(); ++i) {
      Line& c = combs_[i];
      const double y = c.data[c.pos];
      c.store = y * (1.0 - damping_) + c.store * damping_;
      c.data[c.pos] = x + c.store * feedback;
      c.pos = (c.pos + 1) % c.data.size();
      out += y;
    }
    out *= 0.25;
    for (Line& a : passes_) {
      const double y = a.data[a.pos];
      a.data[a.pos] = out + y * 0.5;
      a.pos = (a.pos + 1) % a.data.size();
      out = y - out * 0.5;
    }
    return out;
  }

 private:
  struct Line {
    explicit Line(std::size_t n) : data(n, 0.0) {}
    std::vector<double> data;
    std::size_t pos = 0;
    double store = 0.0;
  };
  std::vector<Line> combs_, passes_;
  double damping_;
};

/// Add a wet reverb to a one-shot sound.
inline void AddReverb(Buffer& b, double wet, double size = 1.0, double feedback = 0.82) {
  Reverb r(size);
  for (double& x : b) x += wet * r.Run(x, feedback);
}

/// Fold everything past `length` back onto the start, so a loop's ringing tails carry over its seam.
inline void WrapTail(Buffer& b, std::size_t length) {
  for (std::size_t i = length; i < b.size(); ++i) b[i % length] += b[i];
  b.resize(length);
}

/// Run a stateful effect (double -> double) over a loop so that its seam is
/// seamless: a first pass settles its state on the loop, the second is kept.
template <class Effect>
void ProcessLoop(Buffer& b, Effect&& effect) {
  for (double x : b) (void)effect(x);
  for (double& x : b) x = effect(x);
}

/// Scale to the given peak and fade the last few milliseconds of a one-shot to silence.
inline void Finish(Buffer& b, double peak, bool oneShot = true) {
  if (oneShot) {
    const std::size_t fade = std::min(b.size(), Samples(0.01));
    for (std::size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / fade;
  }
  double top = 0.0;
  for (double x : b) top = std::max(top, std::abs(x));
  if (top > 0.0)
    for (double& x : b) x *= peak / top;
}

/// Gentle saturation that keeps small signals as they are.
inline double Soft(double x) { return std::tanh(x); }

}  // namespace sounds
