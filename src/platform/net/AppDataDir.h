#pragma once
// The game's persistent data folder (the store, caches, the desktop's stand-in
// lists), as the runner chose it; empty when there is none to write in.
#include <filesystem>
#include <utility>

#include "platform/core/Service.h"

namespace stuntline {

class AppDataDir : public EngineService {
 public:
  explicit AppDataDir(std::filesystem::path dir) : dir_(std::move(dir)) {}
  /// The folder; empty when the run has none.
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace stuntline
