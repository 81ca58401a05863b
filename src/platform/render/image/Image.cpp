/*
 * Holds pictures as RGBA bytes and converts them to and from PNG and JPEG. Decode picks a codec
 * from the leading bytes, and both codecs check the size in the header before allocating pixels.
 * Errors in libjpeg leave the library by longjmp to a setjmp in the function that called it, while
 * libpng's simplified API reports them by return value. Load and Save put file access around
 * Decode and the encoders, adding the file name to the error text.
 */
#include "platform/render/image/Image.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <fmt/format.h>

#include "platform/core/AssetReader.h"

#include <algorithm>
#include <cctype>
#include <cassert>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace stuntline {

namespace {

// Rounds to the nearest byte after clamping: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5,
// cut to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// Both the fixed limits and the caller's maxPixels apply, with products taken in 64 bits. 16384 x
// 2048 is exactly 2^25 pixels and passes the fixed limits; 16384 x 16384 has allowed sides but too
// many pixels.
bool SizeAllowed(std::int64_t w, std::int64_t h, std::int64_t maxPixels, std::string& error) {
  if (w <= 0 || h <= 0 || w > Image::kMaxSide || h > Image::kMaxSide || w * h > Image::kMaxPixels ||
      w * h > maxPixels) {
    error = fmt::format("image size {}x{} is outside the allowed range", w, h);
    return false;
  }
  return true;
}

// ---- libjpeg plumbing: errors and warnings both jump back out of the library.

struct JpegContext {
  // Must stay the first member: JpegFail casts the library's pointer to it back to the whole
  // context.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  unsigned char* output = nullptr;  // encoder's memory destination
  unsigned long outputSize = 0;
};

// libjpeg requires its error handler not to return. The message is formatted into the context
// first, because the code after setjmp reads it from there.
[[noreturn]] void JpegFail(j_common_ptr info) {
  auto* ctx = reinterpret_cast<JpegContext*>(info->err);
  (*info->err->format_message)(info, ctx->message);
  std::longjmp(ctx->jump, 1);
}

void JpegMessage(j_common_ptr info, int level) {
  // Level -1 is a warning about corrupt data (a truncated file still decodes
  // with grey rows): from an untrusted source that is a broken picture.
  if (level < 0) JpegFail(info);
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, int& width, int& height, std::vector<std::uint8_t>& pixels,
                std::int64_t maxPixels, std::string& error) {
  jpeg_decompress_struct info;
  JpegContext ctx;
  info.err = jpeg_std_error(&ctx.manager);
  ctx.manager.error_exit = JpegFail;
  ctx.manager.emit_message = JpegMessage;
  // Returns 0 when first called and 1 when JpegFail jumps back, so any later libjpeg error in this
  // function ends in this branch. It must come before the library calls below.
  if (setjmp(ctx.jump)) {
    jpeg_destroy_decompress(&info);
    error = std::string("JPEG: ") + ctx.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!SizeAllowed(info.image_width, info.image_height, maxPixels, error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&info);
    error = "JPEG: CMYK pictures are not supported";
    return false;
  }
  // Set after the header is read, since that call fills in defaults, and before decompression
  // starts. This libjpeg-turbo format gives four bytes a pixel with opaque alpha, also for grey
  // pictures.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  while (info.output_scanline < info.output_height) {
    // Each read advances output_scanline, which in turn picks the next row: at width 10, row 2
    // starts at byte 80.
    JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool DecodePng(std::span<const std::uint8_t> bytes, int& width, int& height, std::vector<std::uint8_t>& pixels,
               std::int64_t maxPixels, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  // The header alone is trusted by nothing: a forged size must not allocate.
  if (!SizeAllowed(image.width, image.height, maxPixels, error)) {
    png_image_free(&image);
    return false;
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it: 64 x 64
  // in RGBA takes 16384 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels = std::move(buffer);
  return true;
}

bool EncodeJpegBytes(int width, int height, const std::uint8_t* pixels, int quality, std::vector<std::uint8_t>& out,
                     std::string& error) {
  jpeg_compress_struct info;
  JpegContext ctx;
  info.err = jpeg_std_error(&ctx.manager);
  ctx.manager.error_exit = JpegFail;
  if (setjmp(ctx.jump)) {
    jpeg_destroy_compress(&info);
    std::free(ctx.output);
    error = std::string("JPEG: ") + ctx.message;
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &ctx.output, &ctx.outputSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on in_color_space, so that is set above; they also reset the quality, so
  // that is set below. TRUE there keeps the quantization tables within baseline JPEG's range.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, Clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is not const; it only reads the rows.
    JSAMPROW row = const_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(info.next_scanline) * width * 4;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Only finishing the compression settles the final buffer and its size, so the copy comes after
  // it. jpeg_mem_dest leaves the buffer to the caller, hence the free below.
  out.assign(ctx.output, ctx.output + ctx.outputSize);
  jpeg_destroy_compress(&info);
  std::free(ctx.output);
  return true;
}

}  // namespace

Image::Image(int width, int height, Color fill) : width_(width), height_(height) {
  assert(width >= 0 && height >= 0);
  // Widening to size_t before multiplying keeps large sizes from overflowing int. With a zero side
  // the buffer is empty and the fill loop does not run.
  pixels_.resize(static_cast<std::size_t>(width) * height * 4);
  const std::uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], rgba, 4);
}

// The inverse of ToByte, so a pixel read and set again keeps its bytes. Neither this nor SetPixel
// checks that x and y lie inside the picture.
Color Image::GetPixel(int x, int y) const {
  const std::uint8_t* p = At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color c) {
  std::uint8_t* p = At(x, y);
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Image::FlipVertically() {
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  // Works inwards from both ends and leaves a middle row in place: with height 5, rows 0 and 4
  // swap, then 1 and 3. An empty picture starts with bottom at -1 and does nothing.
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels_.begin() + top * stride, pixels_.begin() + (top + 1) * stride,
                     pixels_.begin() + bottom * stride);
}

Image Image::HalfSize() const {
  // Sides round down: width 5 gives 2, built from columns 0 to 3. The clamping below matters for a
  // side of 1, where index 1 becomes 0 and the same row or column counts twice.
  Image half(std::max(1, width_ / 2), std::max(1, height_ / 2));
  if (empty()) return half;
  for (int y = 0; y < half.height_; ++y) {
    const int y0 = std::min(2 * y, height_ - 1), y1 = std::min(2 * y + 1, height_ - 1);
    for (int x = 0; x < half.width_; ++x) {
      const int x0 = std::min(2 * x, width_ - 1), x1 = std::min(2 * x + 1, width_ - 1);
      const std::uint8_t *a = At(x0, y0), *b = At(x1, y0), *c = At(x0, y1), *d = At(x1, y1);
      std::uint8_t* out = half.At(x, y);
      // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7, and (7 + 2) / 4 gives 2. The sum is taken
      // as int, so it cannot overflow a byte.
      for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return half;
}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes, std::string& error, std::int64_t maxPixels) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Image image;
  bool ok = false;
  // The length is tested first so that short input is never read past its end.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) {
    ok = DecodePng(bytes, image.width_, image.height_, image.pixels_, maxPixels, error);
  } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    ok = DecodeJpeg(bytes, image.width_, image.height_, image.pixels_, maxPixels, error);
  } else {
    error = "not a PNG or JPEG picture";
  }
  if (!ok) return std::nullopt;
  return image;
}

std::optional<Image> Image::Load(const std::filesystem::path& file, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (std::string why; !AssetReader::Read(file, bytes, why)) {
    error = fmt::format("{}: cannot open ({})", file.string(), why);
    return std::nullopt;
  }
  auto image = Decode(bytes, error);
  if (!image) error = fmt::format("{}: {}", file.string(), error);
  return image;
}

std::vector<std::uint8_t> Image::EncodePng(std::string& error) const {
  if (empty()) {
    error = "PNG: empty image";
    return {};
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call then writes the data
  // and updates size to the bytes used.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
    error = std::string("PNG: ") + image.message;
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
    error = std::string("PNG: ") + image.message;
    return {};
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> Image::EncodeJpeg(int quality, std::string& error) const {
  if (empty()) {
    error = "JPEG: empty image";
    return {};
  }
  std::vector<std::uint8_t> out;
  if (!EncodeJpegBytes(width_, height_, pixels_.data(), quality, out, error)) return {};
  return out;
}

ImageFormat Image::FormatForPath(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // Taking unsigned char matters because tolower is undefined for negative values, which bytes of
  // a non-ASCII name can be.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".jpg" || ext == ".jpeg" ? ImageFormat::Jpeg : ImageFormat::Png;
}

bool Image::Save(const std::filesystem::path& file, std::string& error, int jpegQuality) const {
  std::vector<std::uint8_t> bytes =
      FormatForPath(file) == ImageFormat::Jpeg ? EncodeJpeg(jpegQuality, error) : EncodePng(error);
  if (bytes.empty()) {
    error = fmt::format("{}: {}", file.string(), error);
    return false;
  }
  // Write beside the target and rename, so a failed write never leaves half a picture.
  std::filesystem::path temp = file;
  // Appends to the full name, so "shot.png" becomes "shot.png.part". Staying in the same folder
  // lets the rename replace the target without copying.
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = fmt::format("{}: cannot write", file.string());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = fmt::format("{}: {}", file.string(), ec.message());
    // The message is built before this call because remove overwrites ec.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace stuntline
