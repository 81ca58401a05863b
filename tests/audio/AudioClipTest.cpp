// Sound files: broken ones give a clear error and a silent stand-in, and the
// game's generated sounds load in the format the game ships them in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AudioTestKit.h"

namespace stuntline::test {
namespace {

namespace fs = std::filesystem;

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("stuntline-audio-" + std::to_string(getpid()));
    fs::create_directories(dir / "sounds");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = dir / "sounds" / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  fs::path dir;
};

std::string WavHeader(std::uint32_t dataBytes, std::uint16_t channels, std::uint32_t rate) {
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) + u32(rate) +
         u32(rate * channels * 2) + u16(channels * 2) + u16(16) + "data" + u32(dataBytes);
}

TEST_F(AudioClipTest, BrokenFilesGiveAnErrorNamingTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty.wav", ""},
      {"garbage.wav", std::string(300, '\x5a')},
      {"text.ogg", "OggS this is not a vorbis stream at all"},
      {"nochannels.wav", WavHeader(64, 0, 22050) + std::string(64, '\0')},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::Load(Write(c.name, c.bytes), error), nullptr) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(AudioClip::Load(dir / "sounds" / "missing.wav", error), nullptr);
  EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;

  // A file cut short plays what it holds.
  std::string cut = WavHeader(20000, 1, 22050) + std::string(1000, '\x01');
  error.clear();
  auto clip = AudioClip::Load(Write("cut.wav", cut), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->frames(), 500);
  EXPECT_EQ(clip->name(), "cut");

  // A shipped sound, compressed, cut short: inside its first page it is an
  // error, past its headers it plays the part that arrived. (Cut between the
  // two, libsndfile 1.2 refuses it too but leaks the codec's header state.)
  std::ifstream in(fs::path(STUNTLINE_ASSET_DIR) / "sounds" / "crowd.ogg", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 8000u);
  auto full = AudioClip::Load(Write("whole.ogg", whole), error);
  ASSERT_NE(full, nullptr) << error;
  auto half = AudioClip::Load(Write("half.ogg", whole.substr(0, whole.size() / 2)), error);
  ASSERT_NE(half, nullptr) << error;
  EXPECT_GT(half->frames(), full->frames() / 4);
  EXPECT_LT(half->frames(), full->frames());
  error.clear();
  EXPECT_EQ(AudioClip::Load(Write("headers.ogg", whole.substr(0, 40)), error), nullptr);
  EXPECT_NE(error.find("headers.ogg"), std::string::npos) << error;

  // Damaged in the middle with its last page whole (a third of it is lost):
  // it keeps the length that page gives, and what is lost plays as silence.
  std::string damaged = whole;
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 200; ++i) damaged[i] = '\x5a';
  auto hurt = AudioClip::Load(Write("damaged.ogg", damaged), error);
  ASSERT_NE(hurt, nullptr) << error;
  EXPECT_EQ(hurt->frames(), full->frames());
  EXPECT_EQ(static_cast<std::int64_t>(hurt->samples().size()), full->frames());
  EXPECT_EQ(hurt->samples().back(), 0);
}

TEST_F(AudioClipTest, ABrokenAssetPlaysSilenceWithoutStoppingTheGame) {
  Write("garbage.wav", std::string(300, '\x5a'));
  Write("stereo.wav", WavHeader(8, 2, 22050) + std::string("\x00\x10\x00\xf0\x00\x10\x00\xf0", 8));
  auto engine = MakeAudioEngine();
  std::string error;
  auto asset = engine->LoadAsset(typeid(AudioClip), (dir / "sounds" / "garbage.wav").string(), error);
  EXPECT_TRUE(error.empty());
  ASSERT_NE(asset, nullptr);
  auto clip = std::static_pointer_cast<AudioClip>(asset);
  EXPECT_EQ(clip->frames(), 0);

  AudioSource& source = AddSource(*engine, clip);
  source.Play();
  engine->Frame(0.02);
  EXPECT_FALSE(source.isPlaying());
  source.loop = true;
  source.Play();
  engine->Frame(0.02);
  EXPECT_TRUE(source.isPlaying());  // a looping silence plays on, as any loop would
  EXPECT_EQ(source.clipName(), "garbage");

  auto stereo = AudioClip::Load(dir / "sounds" / "stereo.wav", error);
  ASSERT_NE(stereo, nullptr) << error;
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frames(), 2);
}

TEST(AudioAssetsTest, TheGamesSoundsLoadAsShipped) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"engine", 0.5, 4},      {"bones", 0.2, 2},      {"hit", 0.2, 2},       {"crowd", 1, 4},
      {"coin", 0.2, 1.5},      {"star", 0.3, 2},       {"checkpoint", 0.3, 2}, {"landing", 0.1, 1},
      {"click", 0.02, 0.3},    {"fireworks", 1, 5},    {"finish", 0.5, 4},    {"music_home", 10, 20},
      {"music_course", 10, 20},
  };
  std::uintmax_t total = 0;
  for (const Case& c : cases) {
    const fs::path file = fs::path(STUNTLINE_ASSET_DIR) / "sounds" / (std::string(c.name) + ".ogg");
    std::string error;
    auto clip = AudioClip::Load(file, error);
    ASSERT_NE(clip, nullptr) << error;
    // The length known before decoding is the decoded one: a run without a
    // sound device, which never decodes, ends each sound when a device would.
    const std::int64_t frames = clip->frames();
    EXPECT_EQ(static_cast<std::int64_t>(clip->samples().size()), frames * clip->channels()) << c.name;
    EXPECT_EQ(clip->frames(), frames) << c.name;
    EXPECT_EQ(clip->sampleRate(), 22050) << c.name;
    EXPECT_EQ(clip->channels(), 1) << c.name;
    EXPECT_GE(clip->duration(), c.minSeconds) << c.name;
    EXPECT_LE(clip->duration(), c.maxSeconds) << c.name;
    int peak = 0;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << c.name << " is nearly silent";
    EXPECT_LT(peak, 32767) << c.name << " clips";
    total += fs::file_size(file);
  }
  // Compressed: a phone's page downloads every sound before the game starts
  // (the same sounds as PCM are over 2 MB).
  EXPECT_LT(total, 512u * 1024);

  // Loops join without a click: the last sample leads into the first.
  for (const char* name : {"engine", "music_home", "music_course"}) {
    std::string error;
    auto clip = AudioClip::Load(fs::path(STUNTLINE_ASSET_DIR) / "sounds" / (std::string(name) + ".ogg"), error);
    ASSERT_NE(clip, nullptr) << error;
    const auto& s = clip->samples();
    EXPECT_LT(std::abs(s.front() - s.back()), 3000) << name;
  }
}

}  // namespace
}  // namespace stuntline::test
