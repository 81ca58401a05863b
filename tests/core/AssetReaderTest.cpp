// The asset reader over SDL's file reader: a file's bytes come back exactly,
// a missing file or a folder is one error naming it, and files served from
// memory stand in for the whole file system while they are served.
#include "platform/core/AssetReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace stuntline {
namespace {

namespace fs = std::filesystem;

TEST(AssetReaderTest, BytesComeBackExactlyAndWhatIsNotAFileIsAnErrorNamingIt) {
  // A random suffix keeps runs that share the temp folder from meeting in one directory.
  const fs::path dir = fs::temp_directory_path() / ("stuntline-reader-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::vector<std::uint8_t> big(200000);
  // The cast keeps the low byte. i * 7 alone would repeat every 256 bytes; the shift adds one per
  // 512, so byte 0 is 0 and byte 512 is 1, and a repeated or misplaced block shows.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } files[] = {{"empty.bin", {}}, {"zeros.bin", {0, 0, 1, 0}}, {"big.bin", big}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // read.
    std::ofstream(dir / f.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    // Starts non-empty so that a read which appends, or leaves the buffer alone for an empty file,
    // fails the comparison.
    std::vector<std::uint8_t> read{9, 9};
    std::string error;
    ASSERT_TRUE(AssetReader::Read(dir / f.name, read, error)) << error;
    EXPECT_EQ(read, f.bytes);
  }
  for (const fs::path& bad : {dir / "missing.bin", dir}) {
    std::vector<std::uint8_t> read;
    std::string error;
    EXPECT_FALSE(AssetReader::Read(bad, read, error));
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    EXPECT_TRUE(read.empty());
  }
  fs::remove_all(dir);
}

TEST(AssetReaderTest, ServedFilesAreTheOnlyOnesReadUntilTheFileSystemIsBack) {
  const fs::path onDisk = fs::path(STUNTLINE_ASSET_DIR) / "project.json";
  // One key holds a "." step and a later read a ".." step, yet both must match. The explicit
  // length 4 keeps the leading zero bytes.
  auto files = std::make_shared<AssetReader::Files>();
  (*files)["/served/./a/empty.json"] = "";
  (*files)["/served/a/zeros.bin"] = std::string("\0\0\1\0", 4);
  AssetReader::ServeFrom(files);
  std::string text = "stale", error;
  EXPECT_TRUE(AssetReader::ReadText("/served/a/empty.json", text, error)) << error;
  EXPECT_TRUE(text.empty());
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(AssetReader::Read("/served/a/../a/zeros.bin", bytes, error)) << error;
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 1, 0}));
  EXPECT_TRUE(AssetReader::Exists("/served/a/zeros.bin"));
  EXPECT_FALSE(AssetReader::Exists(onDisk));
  EXPECT_FALSE(AssetReader::ReadText(onDisk, text, error));
  EXPECT_NE(error.find(onDisk.string()), std::string::npos) << error;

  // The served set outlasts a single call, so null must restore the disk before later tests read
  // real files.
  AssetReader::ServeFrom(nullptr);
  EXPECT_TRUE(AssetReader::ReadText(onDisk, text, error)) << error;
  EXPECT_FALSE(AssetReader::Exists("/served/a/zeros.bin"));
}

}  // namespace
}  // namespace stuntline
