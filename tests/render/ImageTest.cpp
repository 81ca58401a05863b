/*
 * Builds pictures in memory and checks how they survive encoding, decoding, halving and saving.
 * Most tests start from TestPicture and hand the encoded bytes back to Image::Decode; PNG results
 * must match exactly, while JPEG results are judged by MeanAbsoluteError. The failure test cuts
 * encoded pictures short or assembles a PNG chunk by chunk, then expects no image and a message
 * that names the trouble.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/image/Image.h"

namespace stuntline {
namespace {

namespace fs = std::filesystem;

// A picture with smooth ramps and hard colour blocks: both matter for JPEG.
Image TestPicture(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.At(x, y);
      // Dividing by w - 1 makes the last column reach exactly 255, so both sides must be at least
      // 2 pixels. With w = 67, x = 33 gives 8415 / 66 = 127.
      p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      p[2] = (x / 16 + y / 16) % 2 ? 200 : 40;
      // Opacity differs from pixel to pixel and wraps at 256, as at (40, 0) where 280 becomes 24,
      // so a codec that drops or flattens it can't match the original.
      p[3] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
    }
  return image;
}

// Loops over a's size and reads b at the same places, so b must be at least as large; the caller
// asserts the decoded size first. Passing 3 channels leaves opacity out of the mean.
double MeanAbsoluteError(const Image& a, const Image& b, int channels) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int c = 0; c < channels; ++c) sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
  return sum / (double(a.width()) * a.height() * channels);
}

fs::path TempDir() {
  // The process id keeps two test runs at the same time from writing into, or removing, each
  // other's directory.
  fs::path dir = fs::temp_directory_path() / ("stuntline_image_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

TEST(Image, PngRoundTripIsExactIncludingOpacity) {
  const Image original = TestPicture(67, 41);  // odd sizes catch row-stride slips
  std::string error;
  const auto bytes = original.EncodePng(error);
  ASSERT_FALSE(bytes.empty()) << error;
  auto decoded = Image::Decode(bytes, error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->width(), 67);
  ASSERT_EQ(decoded->height(), 41);
  EXPECT_EQ(decoded->pixels(), original.pixels());
}

// Mip levels: each pixel the rounded mean of its 2x2, opacity included; an odd
// side's last row or column is folded into the pixel before it, and the chain
// ends at 1x1 whatever the shape.
TEST(Image, HalfSizeAveragesEachTwoByTwoDownToOnePixel) {
  Image picture(5, 2);
  for (int x = 0; x < 5; ++x) {
    picture.At(x, 0)[0] = static_cast<std::uint8_t>(x * 60);  // 0 60 120 180 240
    picture.At(x, 1)[0] = 255;
    picture.At(x, 0)[3] = x % 2 ? 255 : 0;
    picture.At(x, 1)[3] = 255;
  }
  const Image half = picture.HalfSize();
  ASSERT_EQ(half.width(), 2);
  ASSERT_EQ(half.height(), 1);
  EXPECT_EQ(half.At(0, 0)[0], (0 + 60 + 255 + 255 + 2) / 4);
  // Comes to 812 / 4 = 203; the 240 in column 4 has no part in the expected value.
  EXPECT_EQ(half.At(1, 0)[0], (120 + 180 + 255 + 255 + 2) / 4);
  EXPECT_EQ(half.At(0, 0)[3], (0 + 255 + 255 + 255 + 2) / 4);
  const Image last = half.HalfSize();
  ASSERT_EQ(last.width(), 1);
  ASSERT_EQ(last.height(), 1);
  // With a single row left, that row stands in for the missing second one, so each pixel counts
  // twice: (143 * 2 + 203 * 2 + 2) / 4 = 173.
  EXPECT_EQ(last.At(0, 0)[0], (half.At(0, 0)[0] * 2 + half.At(1, 0)[0] * 2 + 2) / 4);
  const Image single = last.HalfSize();
  ASSERT_EQ(single.width(), 1);
  EXPECT_EQ(single.pixels(), last.pixels());
}

TEST(Image, JpegAtQuality75StaysCloseAndIsSmallerThanAtQuality100) {
  const Image original = TestPicture(128, 96);
  std::string error;
  const auto q75 = original.EncodeJpeg(75, error);
  const auto q100 = original.EncodeJpeg(100, error);
  ASSERT_FALSE(q75.empty()) << error;
  ASSERT_FALSE(q100.empty()) << error;
  EXPECT_LT(q75.size(), q100.size());
  auto decoded = Image::Decode(q75, error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->width(), 128);
  ASSERT_EQ(decoded->height(), 96);
  EXPECT_LT(MeanAbsoluteError(original, *decoded, 3), 6.0);
  // The top-left block is dark blue, the one beside it light: orientation kept.
  EXPECT_LT(decoded->At(4, 4)[2], 90);
  EXPECT_GT(decoded->At(20, 4)[2], 150);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(decoded->At(i * 13, i * 11)[3], 255);  // JPEG has no opacity
}

TEST(Image, SaveAndLoadFollowTheExtension) {
  const fs::path dir = TempDir();
  const Image original = TestPicture(32, 32);
  std::string error;
  ASSERT_TRUE(original.Save(dir / "shot.png", error)) << error;
  // The capitals check that the extension is matched whatever its case.
  ASSERT_TRUE(original.Save(dir / "shot.JPG", error, 75)) << error;
  auto png = Image::Load(dir / "shot.png", error);
  auto jpg = Image::Load(dir / "shot.JPG", error);
  ASSERT_TRUE(png && jpg) << error;
  EXPECT_EQ(png->pixels(), original.pixels());
  std::ifstream head(dir / "shot.JPG", std::ios::binary);
  // FF D8 opens every JPEG stream, which proves the extension chose the encoder and not only the
  // file name.
  EXPECT_EQ(head.get(), 0xFF);
  EXPECT_EQ(head.get(), 0xD8);
  EXPECT_FALSE(fs::exists(dir / "shot.png.part"));
  fs::remove_all(dir);
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, double keep) {
  bytes.resize(static_cast<std::size_t>(bytes.size() * keep));
  return bytes;
}

// Lays out one PNG chunk: the big-endian length of the data alone, four type letters, the data,
// then the CRC. The type must have at least four characters, as exactly four are copied.
void AppendChunk(std::vector<std::uint8_t>& b, const char* type, std::vector<std::uint8_t> data) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(data.size() >> s));
  // Taken after the length is written, because the CRC leaves the length out.
  const std::size_t start = b.size();
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), data.begin(), data.end());
  std::uint32_t crc = 0xFFFFFFFFu;  // CRC-32 over type and data, as libpng checks it
  for (std::size_t i = start; i < b.size(); ++i) {
    crc ^= b[i];
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(crc >> s));
}

// A well-formed PNG whose header claims 100000 x 100000 pixels over a few bytes of data.
std::vector<std::uint8_t> ForgedHugePng() {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  // Writes the same number twice, for width and then height; 100000 becomes the bytes 00 01 86 A0.
  for (int k = 0; k < 2; ++k)
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<std::uint8_t>(100000u >> s));
  // Eight bits a channel, colour type 6 (RGBA), standard compression and filtering, no
  // interlacing: valid values, so the size is what must be refused.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  AppendChunk(b, "IHDR", header);
  AppendChunk(b, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  AppendChunk(b, "IEND", {});
  return b;
}

TEST(Image, BrokenPicturesGiveAnErrorAndNoImage) {
  const Image original = TestPicture(64, 64);
  std::string error;
  const auto png = original.EncodePng(error);
  const auto jpg = original.EncodeJpeg(90, error);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* mentions;
  };
  const Case cases[] = {
      {"empty", {}, "not a PNG or JPEG"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG"},
      {"truncated png", Truncated(png, 0.5), "PNG"},
      {"png signature only", Truncated(png, 0.02), "PNG"},
      {"truncated jpeg", Truncated(jpg, 0.6), "JPEG"},
      {"jpeg markers only", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, "JPEG"},
      {"forged huge png", ForgedHugePng(), "outside the allowed range"},
  };
  for (const Case& c : cases) {
    // Without this, a message left by the case before could satisfy the check below.
    error.clear();
    auto image = Image::Decode(c.bytes, error);
    EXPECT_FALSE(image) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
  }
  error.clear();
  EXPECT_FALSE(Image::Load("/nonexistent/dir/picture.png", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(original.Save("/nonexistent/dir/picture.png", error));
  EXPECT_NE(error.find("picture.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace stuntline
