#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>

#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"

namespace stuntline {
namespace {

std::atomic<std::uint64_t> gNextClipId{1};

// Ten minutes of 48 kHz stereo: anything longer is a broken header, not a game sound.
constexpr sf_count_t kMaxSamples = 48000LL * 60 * 10 * 2;

struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// libsndfile reading a clip's bytes, as the asset reader handed them over.
struct Bytes {
  const std::vector<std::uint8_t>* data;
  sf_count_t at = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<Bytes*>(user)->data->size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  Bytes& b = *static_cast<Bytes*>(user);
  const sf_count_t size = Length(user);
  const sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? b.at + offset : size + offset;
  b.at = std::clamp<sf_count_t>(to, 0, size);
  return b.at;
}

sf_count_t ReadBytes(void* out, sf_count_t count, void* user) {
  Bytes& b = *static_cast<Bytes*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(Length(user) - b.at, 0, count);
  if (n > 0) std::memcpy(out, b.data->data() + b.at, static_cast<std::size_t>(n));
  b.at += n;
  return n;
}

sf_count_t WriteNothing(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<Bytes*>(user)->at; }

// Up to frames sample frames, or what the stream holds up to the bound when its
// length is unknown; the frames read.
sf_count_t ReadFrames(SNDFILE* sf, int channels, sf_count_t frames, bool lengthUnknown, std::vector<std::int16_t>& raw) {
  sf_count_t read = 0;
  if (!lengthUnknown) {
    raw.resize(static_cast<std::size_t>(frames * channels));
    read = std::max<sf_count_t>(sf_readf_short(sf, raw.data(), frames), 0);
  } else {
    const sf_count_t maxFrames = kMaxSamples / channels;
    constexpr sf_count_t kChunk = 8192;
    for (sf_count_t got = 1; got > 0 && read < maxFrames;) {
      raw.resize(static_cast<std::size_t>((read + kChunk) * channels));
      got = sf_readf_short(sf, raw.data() + read * channels, std::min(kChunk, maxFrames - read));
      read += std::max<sf_count_t>(got, 0);
    }
  }
  raw.resize(static_cast<std::size_t>(read * channels));
  return read;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)),
      id_(gNextClipId.fetch_add(1)) {
  assert(sampleRate > 0 && (channels == 1 || channels == 2));
  samples_.resize(samples_.size() - samples_.size() % channels_);
  frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

void AudioClip::Decode() const {
  const std::vector<std::uint8_t> bytes = std::move(encoded_);
  encoded_.clear();
  SF_VIRTUAL_IO io{Length, Seek, ReadBytes, WriteNothing, Tell};
  Bytes source{&bytes};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &source));
  const sf_count_t read = sf && info.channels == channels_
                              ? ReadFrames(sf.get(), channels_, frames_, false, samples_) : 0;
  // The length was known from the file's end: a stream damaged on the way plays
  // silence for what it lost, so the clip lasts what it always said it would.
  if (read < frames_ || (sf && sf_error(sf.get()) != SF_ERR_NO_ERROR))
    LogWarning("audio", "sound \"{}\": decoded {} of its {} frames; the rest plays as silence", name_,
               static_cast<long long>(read), static_cast<long long>(frames_));
  samples_.resize(static_cast<std::size_t>(frames_ * channels_), 0);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
  return std::make_shared<AudioClip>(std::move(name), 22050, 1, std::vector<std::int16_t>{});
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (std::string why; !AssetReader::Read(file, bytes, why)) {
    error = fmt::format("sound \"{}\": {}", file.string(), why);
    return nullptr;
  }
  SF_VIRTUAL_IO io{Length, Seek, ReadBytes, WriteNothing, Tell};
  Bytes source{&bytes};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &source));
  if (!sf) {
    error = fmt::format("sound \"{}\": {}", file.string(), sf_strerror(nullptr));
    return nullptr;
  }
  // A compressed stream cut short has no last page to tell its length: its
  // length is unknown, and it plays what arrived, up to the same bound.
  const bool lengthUnknown = info.frames == SF_COUNT_MAX;
  if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 192000 || info.frames < 0 ||
      (!lengthUnknown && info.frames > kMaxSamples / info.channels)) {
    error = fmt::format("sound \"{}\": {} channels at {} Hz, {} frames is not a playable sound", file.string(),
                        info.channels, info.samplerate, static_cast<long long>(info.frames));
    return nullptr;
  }
  // Vorbis whose length its last page gives waits compressed for its first play.
  if (!lengthUnknown && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG &&
      (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS && info.channels <= 2) {
    auto clip = std::make_shared<AudioClip>(file.stem().string(), info.samplerate, info.channels,
                                            std::vector<std::int16_t>{});
    clip->frames_ = info.frames;
    sf.reset();  // done with the bytes before they move into the clip
    if (info.frames > 0) clip->encoded_ = std::move(bytes);
    return clip;
  }
  std::vector<std::int16_t> raw;
  ReadFrames(sf.get(), info.channels, info.frames, lengthUnknown, raw);
  if (sf_error(sf.get()) != SF_ERR_NO_ERROR) {
    error = fmt::format("sound \"{}\": {}", file.string(), sf_strerror(sf.get()));
    return nullptr;
  }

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
