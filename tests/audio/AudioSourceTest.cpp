// The source state machine as a headless run sees it: play, stop, loop, pitch,
// enabling, roll-off, the global volume, and several sources on one object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioTestKit.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneFile.h"

namespace stuntline::test {
namespace {

// Frames of 1/8 s: exact in binary, so clip ends land on a frame boundary.
constexpr double kFrame = 0.125;

struct PlayCase {
  const char* name;
  float pitch;
  bool loop;
  int framesPlaying;  // frames after Play during which isPlaying stays true (-1: never stops)
};

class AudioPlayTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(AudioPlayTest, ClipEndsAfterItsDurationOverPitch) {
  const PlayCase& c = GetParam();
  auto engine = MakeAudioEngine();
  AudioSource& source = AddSource(*engine, SineClip(440, 1.0, 0.5, 8000));
  source.pitch = c.pitch;
  source.loop = c.loop;
  source.Play();
  ASSERT_TRUE(source.isPlaying());
  const int limit = c.framesPlaying < 0 ? 64 : c.framesPlaying;
  for (int i = 1; i < limit; ++i) {
    engine->Frame(kFrame);
    ASSERT_TRUE(source.isPlaying()) << "frame " << i;
  }
  engine->Frame(kFrame);
  EXPECT_EQ(source.isPlaying(), c.framesPlaying < 0);
  if (c.framesPlaying < 0) {
    EXPECT_LT(source.time(), 1.0);  // the playhead wraps instead of running off the clip
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioPlayTest,
                         ::testing::Values(PlayCase{"Pitch1", 1.0f, false, 8}, PlayCase{"Pitch2", 2.0f, false, 4},
                                           PlayCase{"EngineIdle", 0.5f, false, 16},
                                           PlayCase{"Looping", 1.0f, true, -1},
                                           PlayCase{"LoopingFast", 1.2f, true, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AudioSourceTest, StopPlayAndPitchChangesMidway) {
  auto engine = MakeAudioEngine();
  AudioSource& source = AddSource(*engine, SineClip(440, 1.0, 0.5, 8000));
  source.Play();
  engine->Frame(kFrame * 2);
  EXPECT_DOUBLE_EQ(source.time(), 0.25);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  engine->Frame(kFrame);
  EXPECT_FALSE(source.isPlaying());

  // Play restarts from the beginning, also while already playing.
  source.Play();
  engine->Frame(kFrame * 4);
  source.Play();
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  // Halfway through, doubling the pitch halves what is left.
  engine->Frame(0.5);
  source.pitch = 2.0f;
  engine->Frame(kFrame);
  EXPECT_DOUBLE_EQ(source.time(), 0.75);
  engine->Frame(kFrame);
  EXPECT_FALSE(source.isPlaying());

  // The global time scale (pause, slow motion) does not slow sounds.
  engine->time().timeScale = 0.0f;
  source.pitch = 1.0f;
  source.Play();
  engine->Frame(kFrame);
  EXPECT_DOUBLE_EQ(source.time(), kFrame);
  // Pitch 0 holds the playhead.
  source.pitch = 0.0f;
  engine->Frame(10.0);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), kFrame);
  // The app in the background holds it too.
  source.pitch = 1.0f;
  engine->SetAppPaused(true);
  engine->Frame(kFrame);
  EXPECT_DOUBLE_EQ(source.time(), kFrame);
  engine->SetAppPaused(false);
  engine->Frame(kFrame);
  EXPECT_DOUBLE_EQ(source.time(), 2 * kFrame);
}

TEST(AudioSourceTest, EnablingAndPlayOnAwake) {
  auto engine = MakeAudioEngine();
  auto clip = SineClip(440, 1.0, 0.5, 8000);
  AudioSource& source = AddSource(*engine, clip);
  source.loop = true;
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();  // a disabled source does not play
  EXPECT_FALSE(source.isPlaying());

  source.playOnAwake = true;
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  source.object().SetActive(false);
  EXPECT_FALSE(source.isPlaying());

  // Added at run time the clip is not set yet, so play-on-awake has nothing to play.
  Object& holder = engine->CreateObject("Holder");
  auto* added = holder.AddComponent<AudioSource>();
  EXPECT_TRUE(added->playOnAwake);
  EXPECT_FALSE(added->isPlaying());

  // Cloned with its clip, a play-on-awake source starts as the copy goes live.
  Object& original = engine->CreateObject("Original");
  original.SetActive(false);
  AudioSource& withClip = AddSource(*engine, clip, &original);
  withClip.playOnAwake = true;
  Object& copy = engine->Instantiate(original);
  copy.SetActive(true);
  ASSERT_NE(copy.GetComponent<AudioSource>(), nullptr);
  EXPECT_TRUE(copy.GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(copy.GetComponent<AudioSource>()->clipName(), "sine");
  engine->Destroy(copy);
  engine->Frame(kFrame);
  EXPECT_EQ(engine->Service<AudioSystem>()->sourceCount(), 1);  // only `added` is left live
}

TEST(AudioSourceTest, RollOffAndGlobalVolume) {
  auto engine = MakeAudioEngine();
  AudioSystem& audio = *engine->Service<AudioSystem>();
  Object& camera = engine->CreateObject("Main Camera");
  camera.SetPosition({100, 0, 0});
  AudioSource& source = AddSource(*engine, SineClip(440, 1.0, 0.5, 8000));
  source.loop = true;
  source.spatialBlend = 1.0f;
  source.minDistance = 2.0f;
  source.maxDistance = 12.0f;
  source.volume = 0.8f;

  struct Case {
    float distance;
    float rollOff;
  };
  for (Case c : {Case{0, 1}, Case{2, 1}, Case{7, 0.5f}, Case{9.5f, 0.25f}, Case{12, 0}, Case{40, 0}}) {
    EXPECT_FLOAT_EQ(source.RollOff(c.distance), c.rollOff) << c.distance;
  }
  EXPECT_EQ(source.audibleGain(), 0.0f);  // stopped
  source.Play();
  source.object().SetPosition({107, 0, 0});
  engine->Frame(kFrame);
  EXPECT_FLOAT_EQ(source.audibleGain(), 0.4f);
  // Flat (2D) sounds ignore distance; half-way blends half the roll-off.
  source.spatialBlend = 0.0f;
  engine->Frame(kFrame);
  EXPECT_FLOAT_EQ(source.audibleGain(), 0.8f);
  source.spatialBlend = 0.5f;
  engine->Frame(kFrame);
  EXPECT_FLOAT_EQ(source.audibleGain(), 0.6f);

  // An AudioListener takes over from the main camera.
  source.spatialBlend = 1.0f;
  Object& ears = engine->CreateObject("Ears");
  ears.SetPosition({108, 0, 0});
  auto* listener = ears.AddComponent<AudioListener>();
  engine->Frame(kFrame);
  EXPECT_EQ(audio.listenerObject(), &ears);
  EXPECT_FLOAT_EQ(source.audibleGain(), 0.8f);

  // The global volume mutes everything and keeps every source's own state.
  listener->SetVolume(0.0f);
  engine->Frame(kFrame);
  EXPECT_EQ(audio.volume(), 0.0f);
  EXPECT_EQ(source.audibleGain(), 0.0f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.volume, 0.8f);
  EXPECT_EQ(SceneFile::DumpComponent(*listener)["volume"], 0.0f);
  audio.SetVolume(1.5f);
  EXPECT_EQ(listener->volume(), 1.0f);
}

TEST(AudioSourceTest, ThreeSourcesOnOneObjectKeepTheirOwnState) {
  auto engine = MakeAudioEngine();
  Object& rider = engine->CreateObject("Rider");
  const std::vector<std::string> names{"bones", "hit", "crowd"};
  std::vector<AudioSource*> sources;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* s = rider.AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = engine->LoadAsset<AudioClip>("sounds/" + names[i] + ".ogg");
    ASSERT_TRUE(s->clip) << names[i];
    s->pitch = 1.0f + 0.25f * static_cast<float>(i);
    sources.push_back(s);
  }
  for (AudioSource* s : sources) s->Play();
  sources[1]->Stop();
  engine->Frame(kFrame);

  const nlohmann::json dump = SceneFile::DumpObject(rider);
  ASSERT_EQ(dump["components"].size(), 3u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const nlohmann::json& c = dump["components"][i];
    EXPECT_EQ(c["type"], "AudioSource");
    EXPECT_EQ(c["clip"], names[i]);
    EXPECT_EQ(c["playing"], i != 1) << names[i];
    EXPECT_EQ(c["loop"], false);
    EXPECT_FLOAT_EQ(c["pitch"].get<float>(), 1.0f + 0.25f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(c["volume"].get<float>(), 1.0f);
    EXPECT_DOUBLE_EQ(sources[i]->time(), i == 1 ? 0.0 : kFrame * sources[i]->pitch);
  }
  // Each runs out on its own clip's clock.
  for (int i = 0; i < 200 && (sources[0]->isPlaying() || sources[2]->isPlaying()); ++i) engine->Frame(kFrame);
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[2]->isPlaying());
}

}  // namespace
}  // namespace stuntline::test
