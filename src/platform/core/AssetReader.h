#pragma once
// Reads an asset file whole through SDL's file reader (SDL_RWops), which on a
// phone also reaches the files packed inside the app's package, where the file
// system's own calls cannot.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace stuntline {

class AssetReader {
 public:
  /// Largest asset read whole; a bigger file is refused rather than read into memory.
  static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

  /// The file's bytes; false (error "file: why") when it cannot be opened or read, or is too big.
  static bool Read(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error);
};

}  // namespace stuntline
