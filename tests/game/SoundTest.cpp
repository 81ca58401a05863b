// The course's sounds obey the "Sound" and "Music" settings.
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "bike/BGSound.h"
#include "bike/SoundManger.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"

namespace stuntline {
namespace {

// Each test runs on a headless audio system and in-memory preferences, so neither a sound device
// nor a player's saved settings affect it. The fixture builds a bike whose body holds the engine's
// source, and the tests change the "Sound" or "Music" key and then look at which sources are
// playing.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    engine = std::make_unique<Engine>(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
    engine->AddService<AudioSystem>(AudioConfig{.headless = true});
    prefs = &engine->AddService<Preferences>(Preferences::InMemory());
    // The bike: its body, child 2 of the root, carries the engine loop.
    Object& bike = engine->CreateObject("Bike");
    // The tag and the child order both matter: "0" and "1" are created first so that Body becomes
    // child 2, where the manager finds the engine's source.
    bike.SetTag("Player");
    engine->CreateObject("0", &bike);
    engine->CreateObject("1", &bike);
    engineSource = Source(engine->CreateObject("Body", &bike), true);
  }
  AudioSource* Source(Object& on, bool loop) {
    auto* s = on.AddComponent<AudioSource>();
    s->clip = AssetRef<AudioClip>{"tone", AudioClip::Silent("tone")};
    s->loop = loop;
    // With playOnAwake off, a source that is playing must have been started by the code under
    // test.
    s->playOnAwake = false;
    return s;
  }
  SoundManger* Manager() {
    Object& o = engine->CreateObject("SoundManger");
    auto* m = o.AddComponent<SoundManger>();
    m->starsSound = Ref<AudioSource>(Source(o, true));
    m->coinSound = Ref<AudioSource>(Source(o, true));
    // One frame lets the manager start, which is when it publishes its instance and looks up the
    // engine's source.
    engine->Frame(1.0 / 60);
    return m;
  }
  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
  AudioSource* engineSource = nullptr;
};

TEST_F(SoundTest, EffectsPlayOnlyWhileSoundIsOn) {
  SoundManger* m = Manager();
  EXPECT_EQ(SoundManger::instance.Get(), m);
  EXPECT_EQ(m->engineSound.Get(), engineSource);  // found on the bike body

  prefs->SetInt("Sound", 0);
  m->EngineSound();
  m->CoinSound();
  EXPECT_FALSE(engineSource->isPlaying());
  EXPECT_FALSE(m->coinSound->isPlaying());

  prefs->DeleteKey("Sound");  // a first start counts as on
  m->EngineSound();
  m->CoinSound();
  EXPECT_TRUE(engineSource->isPlaying());
  EXPECT_TRUE(m->coinSound->isPlaying());

  // The star effect silences the engine, but only while effects are on.
  prefs->SetInt("Sound", 0);
  // The engine still plays from the step above, so with effects off StarSound must leave it
  // running.
  m->StarSound();
  EXPECT_TRUE(engineSource->isPlaying());
  prefs->SetInt("Sound", 1);
  m->StarSound();
  EXPECT_FALSE(engineSource->isPlaying());
  EXPECT_TRUE(m->starsSound->isPlaying());
}

TEST_F(SoundTest, BackgroundMusicFollowsTheMusicSettingAndAMissingKeyMeansOn) {
  const struct {
    int music;  // -1: no key
    bool plays;
  } cases[] = {{-1, true}, {1, true}, {0, false}};
  for (const auto& c : cases) {
    if (c.music < 0) prefs->DeleteKey("Music");
    else prefs->SetInt("Music", c.music);
    Object& o = engine->CreateObject("Music");
    // The source is added before BGSound so that it is already there when BGSound starts. It
    // doesn't play on awake, so BGSound alone decides what the check sees.
    AudioSource* music = Source(o, true);
    o.AddComponent<BGSound>();
    engine->Frame(1.0 / 60);
    EXPECT_EQ(music->isPlaying(), c.plays) << c.music;
    // Each case removes its object so that the next one starts with a single music source.
    engine->Destroy(o);
  }
}

}  // namespace
}  // namespace stuntline
