#pragma once
// Damaged store bytes for the recovery and crash suites.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include "TempDir.h"

namespace stuntline {

inline std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// The bytes of a closed store with its key index wrecked: the integrity check
// fails, the rows themselves still read.
inline std::string WithWreckedIndex(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &query, nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_step(query), SQLITE_ROW);
  int indexPage = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);
  sqlite3_close(db);
  std::string bytes = ReadBytes(file);
  int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  bytes.replace(std::size_t(indexPage - 1) * pageSize, pageSize, RandomBytes(pageSize, 5));
  return bytes;
}

}  // namespace stuntline
