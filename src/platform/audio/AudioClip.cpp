#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <atomic>
#include <cassert>
#include <fmt/format.h>

namespace stuntline {
namespace {

std::atomic<std::uint64_t> gNextClipId{1};

// Ten minutes of 48 kHz stereo: anything longer is a broken header, not a game sound.
constexpr sf_count_t kMaxSamples = 48000LL * 60 * 10 * 2;

struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)),
      id_(gNextClipId.fetch_add(1)) {
  assert(sampleRate > 0 && (channels == 1 || channels == 2));
  samples_.resize(samples_.size() - samples_.size() % channels_);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
  return std::make_shared<AudioClip>(std::move(name), 22050, 1, std::vector<std::int16_t>{});
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open(file.c_str(), SFM_READ, &info));
  if (!sf) {
    error = fmt::format("sound \"{}\": {}", file.string(), sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 192000 || info.frames < 0 ||
      info.frames > kMaxSamples / info.channels) {
    error = fmt::format("sound \"{}\": {} channels at {} Hz, {} frames is not a playable sound", file.string(),
                        info.channels, info.samplerate, static_cast<long long>(info.frames));
    return nullptr;
  }
  std::vector<std::int16_t> raw(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_short(sf.get(), raw.data(), info.frames);
  if (sf_error(sf.get()) != SF_ERR_NO_ERROR) {
    error = fmt::format("sound \"{}\": {}", file.string(), sf_strerror(sf.get()));
    return nullptr;
  }
  if (read < info.frames) raw.resize(static_cast<std::size_t>(read * info.channels));

  int channels = info.channels;
  if (channels > 2) {
    std::vector<std::int16_t> mono(raw.size() / channels);
    for (std::size_t f = 0; f < mono.size(); ++f) {
      int sum = 0;
      for (int c = 0; c < channels; ++c) sum += raw[f * channels + c];
      mono[f] = static_cast<std::int16_t>(sum / channels);
    }
    raw = std::move(mono);
    channels = 1;
  }
  return std::make_shared<AudioClip>(file.stem().string(), info.samplerate, channels, std::move(raw));
}

}  // namespace stuntline
