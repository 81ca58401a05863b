#pragma once
// A picture for drawing: an Image plus how it is sampled. Textures come from
// PNG/JPEG files under assets/ or from a generator description such as
// "generated:checker?size=64&cells=8&a=#ffffff&b=#cccccc" (see TextureGenerator).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/image/Image.h"

namespace stuntline {

enum class TextureFilter { Linear, Nearest };

class Texture {
 public:
  explicit Texture(Image image, TextureFilter filter = TextureFilter::Linear);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const Image& image() const { return image_; }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  TextureFilter filter() const { return filter_; }
  /// Replace the pixels (the renderer uploads them again).
  void SetImage(Image image);
  /// Changes whenever the pixels are replaced.
  std::uint64_t version() const { return version_; }

  /// A PNG/JPEG file or a "generated:" description; null with error set on failure.
  static std::shared_ptr<Texture> Load(std::string_view nameOrDescription, const std::filesystem::path& assetDir,
                                       std::string& error);

  /// Where the renderer keeps this texture's GPU object (opaque to everyone else).
  std::shared_ptr<void>& gpuSlot() const { return gpu_; }

 private:
  Image image_;
  TextureFilter filter_;
  std::uint64_t version_ = 0;
  mutable std::shared_ptr<void> gpu_;
};

}  // namespace stuntline
