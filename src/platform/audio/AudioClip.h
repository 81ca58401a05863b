#pragma once
// A sound held in memory as 16-bit samples: read from a sound file (WAV, OGG,
// FLAC) or built from samples. Clips are shared assets; the audio service gives
// each one a device buffer the first time it plays. An Ogg Vorbis file whose
// last page gives its length is kept compressed and decoded the first time its
// samples are asked for, so a run without a sound device never decodes it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace stuntline {

class AudioClip {
 public:
  /// A clip of 16-bit samples, interleaved when channels is 2.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Read a sound file; null with error set (naming the file) when it cannot be read.
  /// Files of more than two channels are mixed down to mono.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string& error);
  /// A clip with no samples: it plays as silence and ends at once unless looping.
  static std::shared_ptr<AudioClip> Silent(std::string name);

  /// The clip's name: its file name without the extension.
  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  /// 1 (mono, placed in 3D) or 2 (stereo, never placed).
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  std::int64_t frames() const { return frames_; }
  /// Length in seconds at pitch 1.
  double duration() const { return static_cast<double>(frames()) / sampleRate_; }
  /// The samples, interleaved when stereo (decoded now when the clip is still compressed).
  const std::vector<std::int16_t>& samples() const {
    if (!encoded_.empty()) Decode();
    return samples_;
  }
  /// A number no other clip of this process has (keys the device's buffers).
  std::uint64_t id() const { return id_; }

 private:
  void Decode() const;

  std::string name_;
  int sampleRate_;
  int channels_;
  std::int64_t frames_ = 0;
  mutable std::vector<std::int16_t> samples_;
  mutable std::vector<std::uint8_t> encoded_;  // the file, until it is decoded
  std::uint64_t id_;
};

}  // namespace stuntline
