/*
 * Holds a picture with its sampling filter, makes it from a file or a generator description, and
 * stamps each new set of pixels with a fresh version number.
 */
#include "platform/render/Texture.h"

#include <atomic>

#include "platform/render/TextureGenerator.h"

namespace stuntline {

namespace {
// One counter serves all textures, so two of them do not share a number; being atomic, it also
// holds when they are made on different threads.
std::atomic<std::uint64_t> nextVersion{1};
}  // namespace

Texture::Texture(Image image, TextureFilter filter)
    : image_(std::move(image)), filter_(filter), version_(nextVersion.fetch_add(1)) {}

void Texture::SetImage(Image image) {
  image_ = std::move(image);
  version_ = nextVersion.fetch_add(1);
}

std::shared_ptr<Texture> Texture::Load(std::string_view name, const std::filesystem::path& assetDir,
                                       std::string& error) {
  // Only a generator description can change this; files stay linear.
  TextureFilter filter = TextureFilter::Linear;
  std::optional<Image> image;
  if (name.starts_with(TextureGenerator::kPrefix)) {
    image = TextureGenerator::FromDescription(name, filter, error);
  } else {
    image = Image::Load(assetDir / std::string(name), error);
  }
  if (!image) return nullptr;
  return std::make_shared<Texture>(std::move(*image), filter);
}

}  // namespace stuntline
