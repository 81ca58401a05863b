#pragma once
// A sound held in memory as 16-bit samples: read from a sound file (WAV, OGG,
// FLAC) or built from samples. Clips are shared assets; the audio service gives
// each one a device buffer the first time it plays.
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
  std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  /// Length in seconds at pitch 1.
  double duration() const { return static_cast<double>(frames()) / sampleRate_; }
  /// The samples, interleaved when stereo.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  /// A number no other clip of this process has (keys the device's buffers).
  std::uint64_t id() const { return id_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
  std::uint64_t id_;
};

}  // namespace stuntline
