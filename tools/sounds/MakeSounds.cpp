// make-sounds: synthesises every sound of the game into assets/sounds/ as
// mono Ogg Vorbis at 22050 Hz. Fixed seeds, our own random source and plain
// double arithmetic, so running it again writes the same files.
//
//   make-sounds [output folder]      (default: assets/sounds)
#include <cstdio>
#include <functional>
#include <iostream>

#include "Synth.h"
#include "VorbisWriter.h"

namespace sounds {
namespace {

/// Add f(t) for t in [0, length) seconds at `start` seconds into b (growing it as needed).
template <class F>
void Render(Buffer& b, double start, double length, F&& f) {
  const std::size_t first = Samples(start);
  const std::size_t n = Samples(length);
  if (b.size() < first + n) b.resize(first + n, 0.0);
  for (std::size_t i = 0; i < n; ++i) b[first + i] += f(static_cast<double>(i) / kRate);
}

// ---------------------------------------------------------------- the engine

// A single-cylinder four-stroke at 35 firings a second: the game pitches it
// from 0.3 (a lumpy 10 Hz idle) to 1.2 (a 42 Hz growl). Every layer repeats a
// whole number of times in the loop, so it loops without a seam.
Buffer EngineLoop() {
  constexpr int kCycle = 630;  // samples per firing: 22050 / 630 = 35 Hz
  constexpr int kCycles = 70;  // two seconds
  const std::size_t n = static_cast<std::size_t>(kCycle) * kCycles;
  const double f0 = static_cast<double>(kRate) / kCycle;
  Random rng(11);
  Buffer b(n + kCycle * 4, 0.0);

  for (int k = 0; k < kCycles; ++k) {
    // Combustion varies from one firing to the next; every other one is a little weaker.
    const double punch = (k % 2 ? 0.82 : 1.0) * rng.Range(0.85, 1.12);
    const double grit = rng.Range(0.6, 1.2);
    const double tone = rng.Range(0.97, 1.03);
    Random burst(1000 + k);
    Biquad bright;
    bright.BandPass(1900.0 * tone, 0.9);
    const std::size_t start = static_cast<std::size_t>(k) * kCycle;
    for (int j = 0; j < kCycle * 3; ++j) {
      const double t = static_cast<double>(j) / kRate;
      // The exhaust pulse: a fast pressure rise, a slower fall, ringing in the pipe.
      const double pulse = std::exp(-t / 0.009) - std::exp(-t / 0.0012);
      const double ring = std::exp(-t / 0.011) * (std::sin(kTwoPi * 4.0 * f0 * tone * t) +
                                                  0.55 * std::sin(kTwoPi * 9.0 * f0 * t + 0.7));
      const double noise = bright.Run(burst.Noise()) * std::exp(-t / 0.005) * grit;
      b[start + j] += punch * (1.1 * pulse + 0.45 * ring + 0.9 * noise);
    }
  }
  WrapTail(b, n);

  Saw body;
  Pulse growl;
  Sine whine;
  Random hiss(12);
  OnePole bodyTone, growlTone;
  for (std::size_t i = 0; i < n; ++i) {
    const double cyclePos = static_cast<double>(i % kCycle) / kCycle;
    const double intake = hiss.Noise() * (0.4 + 0.6 * std::exp(-cyclePos * 6.0));
    b[i] += 0.32 * bodyTone.Run(body.Next(f0), 520.0) + 0.16 * growlTone.Run(growl.Next(2.0 * f0, 0.3), 1100.0) +
            0.025 * whine.Next(12.0 * f0) + 0.05 * intake;
  }
  Biquad muffler, rumble;
  muffler.LowPass(4200.0, 0.7);
  rumble.HighPass(28.0, 0.7);
  ProcessLoop(b, [&](double x) { return Soft(1.6 * rumble.Run(muffler.Run(x))); });
  Finish(b, 0.85, false);
  return b;
}

// ---------------------------------------------------------------- crash

// Bones cracking: a few dry clacks with hollow, inharmonic rings and a crunch between.
Buffer Bones() {
  Random rng(21);
  Buffer b;
  const double times[] = {0.0, 0.038, 0.1, 0.142, 0.23, 0.31};
  double level = 1.0;
  for (double at : times) {
    const double f = rng.Range(650.0, 1300.0);
    Random noise(rng.Next());
    Biquad snap;
    snap.BandPass(rng.Range(2200.0, 3400.0), 2.5);
    const double decay = rng.Range(0.01, 0.022);
    Render(b, at, 0.12, [=](double t) mutable {
      const double click = snap.Run(noise.Noise()) * std::exp(-t / 0.0025);
      const double wood = std::exp(-t / decay) *
                          (std::sin(kTwoPi * f * t) + 0.6 * std::sin(kTwoPi * f * 2.31 * t + 1.0) +
                           0.35 * std::sin(kTwoPi * f * 4.07 * t + 2.0));
      return level * (1.4 * click + 0.5 * wood);
    });
    level *= rng.Range(0.7, 0.9);
  }
  for (int i = 0; i < 45; ++i) {
    const double at = rng.Range(0.0, 0.36);
    const double a = rng.Range(0.05, 0.25) * (1.0 - at / 0.4);
    Random noise(rng.Next());
    Render(b, at, 0.006, [=](double t) mutable { return a * noise.Noise() * std::exp(-t / 0.001); });
  }
  Render(b, 0.0, 0.7, [](double) { return 0.0; });
  AddReverb(b, 0.12, 0.5);
  Finish(b, 0.89);
  return b;
}

// A body blow: a deep falling thump under a burst of darkening noise.
Buffer Hit() {
  Buffer b;
  Random noise(31);
  Phase phase;
  OnePole dark;
  Biquad crack;
  crack.HighPass(2500.0, 0.7);
  Render(b, 0.0, 0.9, [&](double t) {
    const double hz = 42.0 + 95.0 * std::exp(-t / 0.035);
    const double thump = std::sin(kTwoPi * phase.Advance(hz)) * Strike(t, 0.002, 0.16);
    const double n = noise.Noise();
    const double body = dark.Run(n, 200.0 + 3200.0 * std::exp(-t / 0.045)) * Strike(t, 0.001, 0.09);
    const double snap = crack.Run(n) * Strike(t, 0.0003, 0.004);
    return Soft(1.8 * (1.0 * thump + 1.3 * body + 0.5 * snap));
  });
  AddReverb(b, 0.12, 0.7);
  Finish(b, 0.89);
  return b;
}

// The crowd's "ooooh": a couple of dozen voices swell on an "oo" that opens to
// "oh" and sags in pitch, with breath under it.
Buffer Crowd() {
  Random rng(41);
  const double length = 2.8;
  Buffer voices(Samples(length), 0.0);
  for (int v = 0; v < 26; ++v) {
    const bool low = v % 5 < 3;
    const double base = low ? rng.Range(98.0, 150.0) : rng.Range(185.0, 280.0);
    const double start = rng.Range(0.0, 0.35);
    const double hold = rng.Range(1.1, 1.6);
    const double vibRate = rng.Range(4.5, 6.0);
    const double vibPhase = rng.Range(0.0, kTwoPi);
    const double level = rng.Range(0.6, 1.0);
    Saw saw;
    Render(voices, start, length - start, [=](double t) mutable {
      const double contour = 1.0 + 0.06 * std::min(t / 0.3, 1.0) - 0.14 * std::max(0.0, t - 0.3) / 2.0;
      const double hz = base * contour * (1.0 + 0.012 * std::sin(kTwoPi * vibRate * t + vibPhase));
      return level * saw.Next(hz) * Held(t, 0.3, hold, 0.45);
    });
  }
  voices.resize(Samples(length));
  Buffer b(voices.size(), 0.0);
  Biquad f1, f2, air;
  Random breath(42);
  OnePole glottal;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double open = std::min(t / 1.2, 1.0);  // "oo" to "oh"
    f1.BandPass(310.0 + 150.0 * open, 5.0);
    f2.BandPass(820.0 + 60.0 * open, 6.0);
    air.BandPass(600.0, 0.8);
    const double src = glottal.Run(voices[i], 1800.0);
    const double swell = Held(t, 0.5, 1.5, 0.5);
    b[i] = swell * (f1.Run(src) + 0.55 * f2.Run(src) + 0.5 * air.Run(breath.Noise()));
  }
  AddReverb(b, 0.35, 1.3);
  Finish(b, 0.89);
  return b;
}

// ---------------------------------------------------------------- pickups

// A bell partial set: the fundamental rings, the upper partials fade fast.
double Chime(double hz, double t, double decay) {
  return Strike(t, 0.002, decay) * std::sin(kTwoPi * hz * t) +
         0.35 * Strike(t, 0.001, decay * 0.3) * std::sin(kTwoPi * 2.0 * hz * t) +
         0.12 * Strike(t, 0.001, decay * 0.15) * std::sin(kTwoPi * 3.0 * hz * t);
}

// The coin: two quick chimes a fourth apart.
Buffer Coin() {
  Buffer b;
  Render(b, 0.0, 0.09, [](double t) { return 0.75 * Chime(NoteHz(83), t, 0.12); });
  Render(b, 0.075, 0.65, [](double t) { return Chime(NoteHz(88), t, 0.22); });
  AddReverb(b, 0.15, 0.8);
  Finish(b, 0.89);
  return b;
}

// The star: a rising glassy arpeggio with sparkles scattered over it.
Buffer Star() {
  Buffer b;
  const int notes[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) {
    const double hz = NoteHz(notes[i]);
    Render(b, 0.055 * i, 0.9, [=](double t) {
      const double index = 1.6 * std::exp(-t / 0.08);
      const double mod = index * std::sin(kTwoPi * 2.0 * hz * t);
      return (0.6 + 0.1 * i) * Strike(t, 0.002, 0.3) * std::sin(kTwoPi * hz * t + mod);
    });
  }
  Random rng(51);
  for (int i = 0; i < 34; ++i) {
    const double at = rng.Range(0.06, 0.95);
    const double hz = rng.Range(3000.0, 6500.0);
    const double a = 0.22 * (1.0 - at);
    Render(b, at, 0.08, [=](double t) { return a * Strike(t, 0.001, 0.018) * std::sin(kTwoPi * hz * t); });
  }
  Render(b, 0.0, 1.4, [](double) { return 0.0; });
  AddReverb(b, 0.3, 1.2);
  Finish(b, 0.89);
  return b;
}

// A soft "ta-da": a pick-up note into a ringing major chord with a little vibrato.
Buffer Checkpoint() {
  Buffer b;
  auto voice = [](double hz, double t, double vib) {
    const double f = hz * (1.0 + vib * 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.15) * 5));
    const double ph = kTwoPi * f * t;
    return 0.7 * (2.0 / kPi) * std::asin(std::sin(ph)) + 0.3 * std::sin(2.0 * ph);
  };
  Render(b, 0.0, 0.14, [&](double t) { return 0.7 * voice(NoteHz(79), t, 0) * Held(t, 0.004, 0.09, 0.03); });
  for (int note : {84, 88, 91}) {
    const double hz = NoteHz(note);
    Render(b, 0.12, 0.9, [&, hz](double t) { return 0.45 * voice(hz, t, 1) * Held(t, 0.006, 0.38, 0.2); });
  }
  AddReverb(b, 0.2, 1.0);
  Finish(b, 0.89);
  return b;
}

// Tyres back on the ground: a heavy thud, a suspension clunk and some gravel.
Buffer Landing() {
  Buffer b;
  Random noise(61);
  Phase phase;
  OnePole dark;
  Render(b, 0.0, 0.45, [&](double t) {
    const double hz = 38.0 + 65.0 * std::exp(-t / 0.03);
    const double thud = std::sin(kTwoPi * phase.Advance(hz)) * Strike(t, 0.002, 0.11);
    const double dirt = dark.Run(noise.Noise(), 300.0 + 900.0 * std::exp(-t / 0.04)) * Strike(t, 0.001, 0.05);
    const double clunk = std::sin(kTwoPi * 215.0 * t) * Strike(t - 0.012, 0.001, 0.03);
    return Soft(1.5 * (thud + 1.4 * dirt + 0.25 * clunk));
  });
  Random rng(62);
  for (int i = 0; i < 16; ++i) {
    const double at = rng.Range(0.005, 0.16);
    const double a = rng.Range(0.03, 0.12);
    Random grain(rng.Next());
    Render(b, at, 0.008, [=](double t) mutable { return a * grain.Noise() * std::exp(-t / 0.0012); });
  }
  Finish(b, 0.89);
  return b;
}

// A button: a short bright tick on a soft body.
Buffer Click() {
  Buffer b;
  Random noise(71);
  Biquad air;
  air.HighPass(3000.0, 0.7);
  Render(b, 0.0, 0.06, [&](double t) {
    return std::sin(kTwoPi * 1750.0 * t) * Strike(t, 0.0005, 0.006) +
           0.5 * std::sin(kTwoPi * 660.0 * t) * Strike(t, 0.001, 0.012) +
           0.3 * air.Run(noise.Noise()) * Strike(t, 0.0002, 0.0015);
  });
  Finish(b, 0.8);
  return b;
}

// ---------------------------------------------------------------- finish

// A rocket goes up with a whoosh, bursts with a boom and crackles down.
Buffer Fireworks() {
  Buffer b;
  Random noise(81);
  Biquad sweep;
  Phase whistle;
  Render(b, 0.0, 0.95, [&](double t) {
    const double x = t / 0.9;
    sweep.BandPass(320.0 * std::pow(8.0, std::min(x, 1.0)), 1.6);
    const double env = std::min(x, 1.0) * std::min(x, 1.0) * (t < 0.9 ? 1.0 : std::exp(-(t - 0.9) / 0.01));
    return env * (0.9 * sweep.Run(noise.Noise()) +
                  0.08 * std::sin(kTwoPi * whistle.Advance(900.0 + 1100.0 * std::min(x, 1.0))));
  });
  Phase boom;
  OnePole dark;
  Render(b, 0.9, 1.5, [&](double t) {
    const double hz = 32.0 + 70.0 * std::exp(-t / 0.05);
    return Soft(2.0 * (std::sin(kTwoPi * boom.Advance(hz)) * Strike(t, 0.001, 0.35) +
                       1.3 * dark.Run(noise.Noise(), 300.0 + 2500.0 * std::exp(-t / 0.1)) * Strike(t, 0.001, 0.25)));
  });
  Random rng(82);
  for (int i = 0; i < 380; ++i) {
    const double u = rng.Unit();
    const double at = 1.0 + 2.0 * u * u;  // thick at first, thinning out
    const double a = rng.Range(0.1, 0.45) * (1.0 - 0.3 * (at - 1.0));
    Random grain(rng.Next());
    Biquad bite;
    bite.HighPass(rng.Range(1500.0, 4000.0), 0.7);
    Render(b, at, 0.01, [=](double t) mutable { return a * bite.Run(grain.Noise()) * std::exp(-t / 0.0015); });
  }
  Render(b, 0.0, 3.3, [](double) { return 0.0; });
  AddReverb(b, 0.35, 1.4, 0.85);
  Finish(b, 0.89);
  return b;
}

// A brass fanfare: G C E rising into a held C major chord over a timpani hit.
Buffer Fanfare() {
  Buffer b;
  auto brass = [](double hz, double hold) {
    return [hz, hold, s1 = Saw{}, s2 = Saw{}, s3 = Saw{}, lp = Biquad{}](double t) mutable {
      const double env = Held(t, 0.02, hold, 0.12);
      lp.LowPass(500.0 + 2600.0 * env * (1.0 - 0.3 * std::exp(-t / 0.05)), 0.9);
      const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t * 3.0);
      return env * lp.Run((s1.Next(hz * vib) + s2.Next(hz * 1.004 * vib) + s3.Next(hz * 0.996 * vib)) / 3.0);
    };
  };
  const double beat = 0.14;
  Render(b, 0.0 * beat, 0.3, brass(NoteHz(67), 0.1));
  Render(b, 1.0 * beat, 0.3, brass(NoteHz(72), 0.1));
  Render(b, 2.0 * beat, 0.3, brass(NoteHz(76), 0.1));
  for (int note : {72, 76, 79, 84}) Render(b, 3.0 * beat, 1.9, brass(NoteHz(note), 1.3));
  Phase drum;
  Render(b, 3.0 * beat, 1.2, [&](double t) {
    return 0.8 * std::sin(kTwoPi * drum.Advance(70.0 + 40.0 * std::exp(-t / 0.04))) * Strike(t, 0.002, 0.4);
  });
  AddReverb(b, 0.3, 1.2);
  Finish(b, 0.89);
  return b;
}

// ---------------------------------------------------------------- music

struct Song {
  double bpm;
  int bars;
  double Beat() const { return 60.0 / bpm; }
  double Length() const { return bars * 4 * Beat(); }
};

void Kick(Buffer& b, double at, double level) {
  Render(b, at, 0.4, [level, phase = Phase{}](double t) mutable {
    const double hz = 48.0 + 120.0 * std::exp(-t / 0.03);
    return level * std::sin(kTwoPi * phase.Advance(hz)) * Strike(t, 0.001, 0.16);
  });
}

void Snare(Buffer& b, double at, double level, std::uint64_t seed) {
  Render(b, at, 0.3, [level, noise = Random(seed), bp = Biquad{}, set = false](double t) mutable {
    if (!set) bp.BandPass(2200.0, 0.6), set = true;
    return level * (0.45 * std::sin(kTwoPi * 185.0 * t) * Strike(t, 0.001, 0.05) +
                    bp.Run(noise.Noise()) * Strike(t, 0.001, 0.11));
  });
}

void Hat(Buffer& b, double at, double level, double decay, std::uint64_t seed) {
  Render(b, at, decay * 6, [level, decay, noise = Random(seed), hp = Biquad{}, set = false](double t) mutable {
    if (!set) hp.HighPass(7000.0, 0.7), set = true;
    return level * hp.Run(noise.Noise()) * Strike(t, 0.0005, decay);
  });
}

// An electric-piano pluck: a sine carrier with a fading 1:1 modulator.
void Pluck(Buffer& b, double at, double hz, double level, double decay) {
  Render(b, at, decay * 5, [=](double t) {
    const double mod = 1.4 * std::exp(-t / 0.12) * std::sin(kTwoPi * hz * t);
    return level * Strike(t, 0.003, decay) * std::sin(kTwoPi * hz * t + mod);
  });
}

// A warm pad: two detuned saws per note, low-passed, swelling in and out.
void Pad(Buffer& b, double at, double length, double hz, double level) {
  Render(b, at, length + 1.2, [=, s1 = Saw{}, s2 = Saw{}, lp = OnePole{}, lp2 = OnePole{}](double t) mutable {
    const double x = (s1.Next(hz * 1.003) + s2.Next(hz * 0.997)) * 0.5;
    return level * Held(t, 0.25, length, 0.35) * lp2.Run(lp.Run(x, 900.0), 900.0);
  });
}

void Bass(Buffer& b, double at, double length, double hz, double level, double brightness) {
  Render(b, at, length + 0.3,
         [=, saw = Saw{}, sine = Sine{}, lp = Biquad{}](double t) mutable {
           const double env = Held(t, 0.004, length * 0.9, 0.05);
           lp.LowPass(180.0 + brightness * 900.0 * std::exp(-t / 0.08), 1.1);
           return level * env * (0.7 * sine.Next(hz) + 0.6 * lp.Run(saw.Next(hz)));
         });
}

// A lead voice: a pulse wave with a little vibrato, softened.
void Lead(Buffer& b, double at, double length, double hz, double level, double duty) {
  Render(b, at, length + 0.3, [=, p = Pulse{}, lp = OnePole{}](double t) mutable {
    const double vib = 1.0 + 0.005 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.12) * 4.0);
    return level * Held(t, 0.008, length * 0.92, 0.07) * lp.Run(p.Next(hz * vib, duty), 2600.0);
  });
}

// A chime-like melody bell.
void Bell(Buffer& b, double at, double length, double hz, double level) {
  Render(b, at, length + 0.8, [=](double t) {
    const double ph = kTwoPi * hz * t;
    const double tri = (2.0 / kPi) * std::asin(std::sin(ph));
    return level * Held(t, 0.006, length * 0.8, 0.25) * (0.65 * tri + 0.35 * std::sin(2.0 * ph) * std::exp(-t / 0.2));
  });
}

struct Chord {
  int root;             // MIDI of the bass root
  std::vector<int> tones;  // chord tones, MIDI, mid register
};

struct Note {
  double beat;  // from the start of the loop
  int midi;
  double beats;
};

// The finished loop: tails folded over the seam, then the shared reverb settled on the loop.
Buffer MixLoop(Buffer b, const Song& song, double reverb) {
  const std::size_t n = Samples(song.Length());
  b.resize(std::max(b.size(), n), 0.0);
  WrapTail(b, n);
  Reverb room(1.3);
  Biquad warmth, floor;
  warmth.LowPass(7500.0, 0.7);
  floor.HighPass(25.0, 0.7);
  ProcessLoop(b, [&](double x) { return Soft(1.1 * floor.Run(warmth.Run(x + reverb * room.Run(x, 0.84)))); });
  Finish(b, 0.89, false);
  return b;
}

// The home menu: an easy-going I-vi-IV-V in C with a bell tune, 105 beats a minute.
Buffer HomeMusic() {
  const Song song{105.0, 8};
  const double beat = song.Beat();
  const std::vector<Chord> chords = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
                                     {48, {60, 64, 67}}, {40, {55, 59, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62, 65}}};
  const std::vector<Note> tune = {
      {0, 76, 2},    {2, 79, 1},    {3, 81, 1},    {4, 79, 2},    {6, 76, 2},    {8, 77, 1},    {9, 81, 1},
      {10, 84, 2},   {12, 83, 2},   {14, 86, 1},   {15, 83, 1},   {16, 84, 2},   {18, 79, 1},   {19, 76, 1},
      {20, 76, 1},   {21, 79, 1},   {22, 83, 2},   {24, 81, 1},   {25, 79, 1},   {26, 77, 1},   {27, 81, 1},
      {28, 79, 3},
  };
  Buffer b;
  Random rng(91);
  for (int bar = 0; bar < song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double t0 = bar * 4 * beat;
    for (int tone : c.tones) Pad(b, t0, 4 * beat, NoteHz(tone), 0.07);
    // Arpeggio in eighths, up and down the chord an octave above.
    const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
      const int tone = c.tones[order[e] % c.tones.size()] + 12;
      Pluck(b, t0 + e * beat / 2, NoteHz(tone), e % 2 ? 0.09 : 0.12, 0.22);
    }
    Bass(b, t0, 1.5 * beat, NoteHz(c.root), 0.32, 0.5);
    Bass(b, t0 + 1.5 * beat, 0.5 * beat, NoteHz(c.root), 0.24, 0.5);
    Bass(b, t0 + 2 * beat, 1.5 * beat, NoteHz(c.root + 7), 0.28, 0.5);
    Bass(b, t0 + 3.5 * beat, 0.5 * beat, NoteHz(c.root + 12), 0.22, 0.5);
    for (int k = 0; k < 4; ++k) {
      if (k % 2 == 0) Kick(b, t0 + k * beat, 0.6);
      else Snare(b, t0 + k * beat, 0.22, rng.Next());
      Hat(b, t0 + k * beat, 0.05, 0.02, rng.Next());
      Hat(b, t0 + (k + 0.5) * beat, 0.08, 0.03, rng.Next());
    }
    Kick(b, t0 + 2.5 * beat, 0.35);
  }
  for (const Note& n : tune) Bell(b, n.beat * beat, n.beats * beat, NoteHz(n.midi), 0.2);
  return MixLoop(std::move(b), song, 0.25);
}

// The courses: a driving A minor rock loop, 126 beats a minute, with a lead riff.
Buffer CourseMusic() {
  const Song song{126.0, 8};
  const double beat = song.Beat();
  const std::vector<Chord> chords = {{45, {57, 64, 69}}, {41, {53, 60, 65}}, {48, {60, 67, 72}}, {43, {55, 62, 67}},
                                     {45, {57, 64, 69}}, {41, {53, 60, 65}}, {48, {60, 67, 72}}, {40, {52, 59, 64}}};
  const std::vector<Note> riff = {
      {0, 81, 0.5},   {0.5, 84, 0.5}, {1, 86, 0.5},   {1.5, 88, 1},   {2.5, 86, 0.5}, {3, 84, 0.5},
      {3.5, 81, 0.5}, {4, 84, 1},     {5, 81, 1},     {6, 79, 1.5},   {7.5, 77, 0.5}, {8, 79, 0.5},
      {8.5, 84, 0.5}, {9, 88, 1},     {10, 91, 1},    {11, 88, 0.5},  {11.5, 86, 0.5}, {12, 86, 1.5},
      {13.5, 84, 0.5}, {14, 83, 1},   {15, 79, 1},
  };
  Buffer b;
  Random rng(101);
  for (int bar = 0; bar < song.bars; ++bar) {
    const Chord& c = chords[bar];
    const double t0 = bar * 4 * beat;
    // Bass in eighths, jumping the octave on the offbeats of beats 2 and 4.
    for (int e = 0; e < 8; ++e) {
      const int note = c.root + ((e == 3 || e == 7) ? 12 : 0);
      Bass(b, t0 + e * beat / 2, 0.42 * beat, NoteHz(note), 0.3, 1.0);
    }
    // Muted power chords: root, fifth and octave, chugging in eighths.
    for (int e = 0; e < 8; ++e) {
      for (int tone : {c.tones[0], c.tones[0] + 7, c.tones[0] + 12}) {
        const double hz = NoteHz(tone);
        Render(b, t0 + e * beat / 2, 0.35,
               [hz, accent = e % 2 ? 0.7 : 1.0, s1 = Saw{}, s2 = Saw{}, lp = OnePole{}](double t) mutable {
                 const double x = Soft(2.5 * (s1.Next(hz) + s2.Next(hz * 1.005)));
                 return 0.045 * accent * Strike(t, 0.002, 0.07) * lp.Run(x, 1600.0);
               });
      }
    }
    for (int k = 0; k < 4; ++k) {
      Kick(b, t0 + k * beat, 0.7);
      if (k % 2) Snare(b, t0 + k * beat, 0.32, rng.Next());
      for (int s = 0; s < 4; ++s) {
        const bool open = s == 2;
        Hat(b, t0 + (k + s * 0.25) * beat, open ? 0.09 : 0.05, open ? 0.09 : 0.015, rng.Next());
      }
    }
    if (bar == song.bars - 1)  // a snare fill into the top of the loop
      for (int s = 0; s < 4; ++s) Snare(b, t0 + (3 + s * 0.25) * beat, 0.14 + 0.05 * s, rng.Next());
  }
  for (int half = 0; half < 2; ++half)
    for (const Note& n : riff) {
      const int midi = half == 1 && n.beat >= 14 ? n.midi + 1 : n.midi;  // G# leads back to A over the E chord
      Lead(b, (half * 16 + n.beat) * beat, n.beats * beat, NoteHz(midi - 12), 0.11, half ? 0.25 : 0.5);
    }
  return MixLoop(std::move(b), song, 0.18);
}

}  // namespace
}  // namespace sounds

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path("assets/sounds");
  std::error_code ec;
  fs::create_directories(out, ec);
  struct Entry {
    const char* name;
    std::function<sounds::Buffer()> make;
  };
  // Vorbis' middle quality: about 40 kbit/s for these mono sounds, a tenth
  // of the PCM, with no audible smear on the short attacks.
  constexpr float kQuality = 0.4f;
  const Entry entries[] = {
      {"engine", sounds::EngineLoop}, {"bones", sounds::Bones},           {"hit", sounds::Hit},
      {"crowd", sounds::Crowd},       {"coin", sounds::Coin},             {"star", sounds::Star},
      {"checkpoint", sounds::Checkpoint}, {"landing", sounds::Landing},   {"click", sounds::Click},
      {"fireworks", sounds::Fireworks},   {"finish", sounds::Fanfare},    {"music_home", sounds::HomeMusic},
      {"music_course", sounds::CourseMusic},
  };
  int failures = 0;
  for (const Entry& e : entries) {
    const sounds::Buffer b = e.make();
    const fs::path file = out / (std::string(e.name) + ".ogg");
    if (!sounds::WriteOgg(file, b, kQuality)) {
      std::cerr << "make-sounds: cannot write " << file << '\n';
      ++failures;
      continue;
    }
    std::printf("%-14s %6.2f s\n", e.name, static_cast<double>(b.size()) / sounds::kRate);
  }
  return failures ? 1 : 0;
}
