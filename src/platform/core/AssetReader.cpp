#include "platform/core/AssetReader.h"

#include <SDL_error.h>
#include <SDL_rwops.h>
#include <SDL_thread.h>

#include <climits>
#include <mutex>

namespace stuntline {

namespace {

// The files served from memory. Loaders on other threads take their own
// reference, so a file stays alive while it is read even if the set is swapped.
std::mutex servedMutex;
std::shared_ptr<const AssetReader::Files> served;

std::shared_ptr<const AssetReader::Files> Served() {
  std::lock_guard lock(servedMutex);
  return served;
}

// SDL keeps its error text in storage of the thread that met the error; on a
// thread SDL did not start (a scene loader's), nothing frees it when the thread ends.
struct SdlThreadStorage {
  ~SdlThreadStorage() { SDL_TLSCleanup(); }
};

std::string SdlError() {
  thread_local SdlThreadStorage freedAtThreadEnd;
  (void)freedAtThreadEnd;
  return SDL_GetError();
}

template <class Bytes>
bool ReadAll(const std::filesystem::path& file, Bytes& bytes, std::string& error) {
  bytes.clear();
  SDL_RWops* in = nullptr;
  const std::shared_ptr<const AssetReader::Files> files = Served();
  if (files) {
    const auto it = files->find(file.lexically_normal());
    if (it == files->end()) {
      error = file.string() + ": no such asset among those served";
      return false;
    }
    // SDL refuses a reader over no bytes; an empty file reads as empty.
    if (it->second.empty()) return true;
    if (it->second.size() > static_cast<std::size_t>(INT_MAX)) {
      error = file.string() + ": larger than " + std::to_string(AssetReader::kMaxBytes >> 20) + " MB";
      return false;
    }
    in = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
  } else {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
      error = file.string() + ": is a directory, not a file";
      return false;
    }
    in = SDL_RWFromFile(file.string().c_str(), "rb");
  }
  if (!in) {
    error = file.string() + ": " + SdlError();
    return false;
  }
  const Sint64 size = SDL_RWsize(in);
  if (size > static_cast<Sint64>(AssetReader::kMaxBytes)) {
    SDL_RWclose(in);
    error = file.string() + ": larger than " + std::to_string(AssetReader::kMaxBytes >> 20) + " MB";
    return false;
  }
  // A size the reader cannot tell (-1) is read in pieces until the end.
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (size >= 0 && got == static_cast<std::size_t>(size)) break;
      if (bytes.size() >= AssetReader::kMaxBytes) break;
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

}  // namespace

bool AssetReader::Read(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
  return ReadAll(file, bytes, error);
}

bool AssetReader::ReadText(const std::filesystem::path& file, std::string& text, std::string& error) {
  return ReadAll(file, text, error);
}

bool AssetReader::Exists(const std::filesystem::path& file) {
  if (const auto files = Served()) return files->count(file.lexically_normal()) > 0;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

void AssetReader::ServeFrom(std::shared_ptr<const Files> files) {
  if (files) {
    Files normal;
    for (const auto& [path, bytes] : *files) normal.emplace(path.lexically_normal(), bytes);
    files = std::make_shared<const Files>(std::move(normal));
  }
  std::lock_guard lock(servedMutex);
  served = std::move(files);
}

}  // namespace stuntline
