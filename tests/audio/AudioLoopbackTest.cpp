// What a played clip really sounds like: mixed through OpenAL's loopback
// device (no sound card needed), a sine's frequency follows the pitch and its
// loudness follows the source volume and the global volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AudioTestKit.h"
#include "platform/audio/AudioListener.h"

namespace stuntline::test {
namespace {

constexpr int kRate = 44100;
constexpr double kToneHz = 441.0;

struct Measure {
  double hz;
  double rms;
};

// One second of the left channel, after letting the mixer settle its gain ramps.
Measure Listen(Engine& engine) {
  AudioSystem& audio = *engine.Service<AudioSystem>();
  engine.Frame(1.0 / 60.0);
  audio.RenderLoopback(kRate / 10);
  const std::vector<float> out = audio.RenderLoopback(kRate);
  int crossings = 0;
  double sum = 0;
  for (std::size_t i = 0; i + 2 < out.size(); i += 2) {
    if ((out[i] < 0.0f) != (out[i + 2] < 0.0f)) ++crossings;
    sum += static_cast<double>(out[i]) * out[i];
  }
  return {crossings / 2.0, std::sqrt(sum / (out.size() / 2))};
}

class AudioLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = MakeAudioEngine(AudioConfig{.loopback = true, .loopbackSampleRate = kRate});
    if (!engine->Service<AudioSystem>()->hasDevice()) GTEST_SKIP() << "this OpenAL has no loopback device";
    source = &AddSource(*engine, SineClip(kToneHz, 1.0, 0.5, kRate));
    source->loop = true;
  }
  std::unique_ptr<Engine> engine;
  AudioSource* source = nullptr;
};

TEST_F(AudioLoopbackTest, PitchAndGainChangeTheOutput) {
  const Measure silence = Listen(*engine);
  EXPECT_LT(silence.rms, 1e-6);

  source->Play();
  const Measure base = Listen(*engine);
  EXPECT_NEAR(base.hz, kToneHz, kToneHz * 0.01);
  EXPECT_GT(base.rms, 0.1);
  EXPECT_EQ(engine->Service<AudioSystem>()->voiceCount(), 1);

  struct Case {
    float pitch, volume, globalVolume;
    double hzFactor, rmsFactor;
  };
  for (Case c : {Case{2.0f, 1.0f, 1.0f, 2.0, 1.0}, Case{0.5f, 1.0f, 1.0f, 0.5, 1.0}, Case{1.0f, 0.5f, 1.0f, 1.0, 0.5},
                 Case{1.2f, 0.5f, 0.5f, 1.2, 0.25}}) {
    source->pitch = c.pitch;
    source->volume = c.volume;
    engine->Service<AudioSystem>()->SetVolume(c.globalVolume);
    const Measure m = Listen(*engine);
    EXPECT_NEAR(m.hz / base.hz, c.hzFactor, 0.02) << "pitch " << c.pitch;
    EXPECT_NEAR(m.rms / base.rms, c.rmsFactor, 0.02) << "volume " << c.volume << " x " << c.globalVolume;
  }

  // The global volume at 0 mutes; stopping releases the voice.
  engine->Service<AudioSystem>()->SetVolume(0.0f);
  EXPECT_LT(Listen(*engine).rms, 1e-4);
  engine->Service<AudioSystem>()->SetVolume(1.0f);
  source->Stop();
  EXPECT_LT(Listen(*engine).rms, 1e-6);
  EXPECT_EQ(engine->Service<AudioSystem>()->voiceCount(), 0);
}

TEST_F(AudioLoopbackTest, PlacedSoundsPanAndFade) {
  Object& camera = engine->CreateObject("Main Camera");
  camera.AddComponent<AudioListener>();
  source->spatialBlend = 1.0f;
  source->minDistance = 1.0f;
  source->maxDistance = 21.0f;
  source->Play();
  // The camera looks along +z, so +x is on its left.
  source->object().SetPosition({5, 0, 0});
  engine->Frame(1.0 / 60.0);
  AudioSystem& audio = *engine->Service<AudioSystem>();
  audio.RenderLoopback(kRate / 10);
  std::vector<float> out = audio.RenderLoopback(kRate / 10);
  double left = 0, right = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    left += out[i] * out[i];
    right += out[i + 1] * out[i + 1];
  }
  EXPECT_GT(left, 4 * right);

  // In front, twice as far past the full-loudness distance: the loudness falls linearly.
  source->object().SetPosition({0, 0, 11});
  const double near = Listen(*engine).rms;
  source->object().SetPosition({0, 0, 16});
  EXPECT_NEAR(Listen(*engine).rms / near, 0.5, 0.02);
}

// OpenAL reads its driver list once, at its first call in the process: without
// a sound card the default device is the null driver, which plays into nothing.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

TEST(AudioDeviceTest, TheNullDeviceRunsTheSameStateMachine) {
  ASSERT_TRUE(kNullDriver);
  auto engine = MakeAudioEngine(AudioConfig{});
  AudioSystem& audio = *engine->Service<AudioSystem>();
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL opened no null device";
  Object& bike = engine->CreateObject("Bike");
  std::vector<AudioSource*> sources;
  for (double seconds : {0.25, 0.5, 1.0}) sources.push_back(&AddSource(*engine, SineClip(220, seconds, 0.5, 22050), &bike));
  for (AudioSource* s : sources) s->Play();
  engine->Frame(0.125);
  EXPECT_EQ(audio.voiceCount(), 3);
  engine->Frame(0.125);
  engine->Frame(0.125);
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
  EXPECT_EQ(audio.voiceCount(), 2);
  engine->Destroy(bike);
  engine->Frame(0.125);
  EXPECT_EQ(audio.voiceCount(), 0);
  EXPECT_EQ(audio.sourceCount(), 0);
}

}  // namespace
}  // namespace stuntline::test
