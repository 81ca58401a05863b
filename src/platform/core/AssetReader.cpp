#include "platform/core/AssetReader.h"

#include <SDL_error.h>
#include <SDL_rwops.h>

namespace stuntline {

bool AssetReader::Read(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": is a folder, not a file";
    return false;
  }
  SDL_RWops* in = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!in) {
    error = file.string() + ": " + SDL_GetError();
    return false;
  }
  const Sint64 size = SDL_RWsize(in);
  if (size > static_cast<Sint64>(kMaxBytes)) {
    SDL_RWclose(in);
    error = file.string() + ": larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    return false;
  }
  // A size the reader cannot tell (-1) is read in pieces until the end.
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (size >= 0 && got == static_cast<std::size_t>(size)) break;
      if (bytes.size() >= kMaxBytes) break;
      bytes.resize(bytes.size() + 65536);
    }
    const std::size_t n = SDL_RWread(in, bytes.data() + got, 1, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  SDL_RWclose(in);
  if (size >= 0 && got != static_cast<std::size_t>(size)) {
    error = file.string() + ": read " + std::to_string(got) + " of " + std::to_string(size) + " bytes";
    return false;
  }
  bytes.resize(got);
  return true;
}

}  // namespace stuntline
