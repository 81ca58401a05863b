#pragma once
// Reads an asset file whole through SDL's file reader (SDL_RWops), which on a
// phone also reaches the files packed inside the app's package, where the file
// system's own calls cannot. Every loader reads its asset through here: scenes,
// prefabs, the project settings, materials, clips, pictures, sounds, fonts and
// the game's tables. The files may instead be served from memory, which is how
// a test hands the engine a whole game without a folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stuntline {

class AssetReader {
 public:
  /// Largest asset read whole; a bigger file is refused rather than read into memory.
  static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

  /// Asset files held in memory, each under the path a loader asks for.
  using Files = std::map<std::filesystem::path, std::string>;

  /// The file's bytes; false (error "file: why") when it cannot be opened or read, or is too big.
  static bool Read(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error);
  /// The file's text (a data file), read as Read reads bytes.
  static bool ReadText(const std::filesystem::path& file, std::string& text, std::string& error);
  /// Whether a read of file would find a file (not a folder) there.
  static bool Exists(const std::filesystem::path& file);
  /// Serve every read from files, and nothing from the file system; nullptr: the file system again.
  static void ServeFrom(std::shared_ptr<const Files> files);
};

}  // namespace stuntline
