#pragma once
// An RGBA picture in memory with PNG and JPEG reading and writing. Free of GL:
// textures, screenshots and downloaded pictures all pass through it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace stuntline {

enum class ImageFormat { Png, Jpeg };

class Image {
 public:
  /// Largest width or height accepted from a file.
  static constexpr int kMaxSide = 16384;
  /// Largest pixel count accepted from a file (128 MB of RGBA).
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 25;

  /// An empty image (width and height 0).
  Image() = default;
  /// A width x height image filled with one colour.
  Image(int width, int height, Color fill = Color{0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  /// Pixels as RGBA bytes, rows top to bottom.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  /// The four bytes of one pixel (x from the left, y from the top).
  std::uint8_t* At(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
  const std::uint8_t* At(int x, int y) const { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
  /// One pixel as a colour.
  Color GetPixel(int x, int y) const;
  /// Set one pixel from a colour (clamped to 0..1).
  void SetPixel(int x, int y, Color c);
  /// Reverse the row order (GL reads rows bottom-up).
  void FlipVertically();
  /// The next level of a mip chain: half as wide and high (at least 1), each pixel the mean of the
  /// 2x2 it covers (of the last row or column where a side is odd).
  Image HalfSize() const;

  /// Decode PNG or JPEG bytes (told apart by their signature), refusing more than maxPixels before any
  /// pixel is allocated; nullopt with error set on failure.
  static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string& error,
                                     std::int64_t maxPixels = kMaxPixels);
  /// Read and decode a PNG or JPEG file; nullopt with error set on failure.
  static std::optional<Image> Load(const std::filesystem::path& file, std::string& error);

  /// Encode as PNG; empty with error set on failure.
  std::vector<std::uint8_t> EncodePng(std::string& error) const;
  /// Encode as baseline JPEG at a quality of 1 to 100 (opacity is dropped); empty with error set on failure.
  std::vector<std::uint8_t> EncodeJpeg(int quality, std::string& error) const;
  /// Write a file; the format follows the extension (.jpg/.jpeg, otherwise PNG). False with error set on failure.
  bool Save(const std::filesystem::path& file, std::string& error, int jpegQuality = 90) const;
  /// The format a file name asks for.
  static ImageFormat FormatForPath(const std::filesystem::path& file);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace stuntline
