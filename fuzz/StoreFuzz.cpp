// The preference store's file as another program may have left it. The first
// byte picks the shape: odd, the bytes are the whole file (a damaged or foreign
// database); even, they are rows of our own table, with any key, type tag and
// value of any storage class. Either way the store must open, hand back only
// UTF-8 text, take a write, and read that write back after a restart.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzEngine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {

namespace fs = std::filesystem;

// Reads values off the front of the input without running past it: once the input is used up, Byte
// gives 0 and Take gives a shorter or empty view. It owns nothing, so the fuzzer's buffer must
// outlive it.
struct Bytes {
  std::string_view rest;
  unsigned char Byte() {
    if (rest.empty()) return 0;
    const auto b = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
    return b;
  }
  std::string_view Take(std::size_t n) {
    n = std::min(n, rest.size());
    const auto out = rest.substr(0, n);
    rest.remove_prefix(n);
    return out;
  }
};

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 = 6 means 2, 0xE2 >> 4 = 0xE means 3. A
    // stray continuation byte such as 0x80 gives 0 and is refused.
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The bound is tested first so that the loop below cannot read past the end of a cut-off
    // character.
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += len;
  }
  return true;
}

// Aborting is what makes the fuzzer record the input as a failure; a plain return would pass
// unnoticed.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "store fuzz: %s\n", what);
  std::abort();
}

// Our own table, filled with rows made from the bytes.
void WriteRows(const fs::path& file, Bytes in) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so it is closed here too.
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  for (int row = 0; insert && row < 64 && !in.rest.empty(); ++row) {
    // One byte steers the row: bit 0 makes the key a blob, bit 1 keeps the type tag unreduced, and
    // the bits above pick the value's storage class. 14 gives a text key, the raw tag and 14 >> 2
    // = 3, a text value.
    const unsigned char shape = in.Byte();
    const std::string_view key = in.Take(in.Byte() % 24);
    const auto type = static_cast<signed char>(in.Byte());
    const std::string_view value = in.Take(in.Byte() % 48);
    if (shape & 1)
      sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The tag is signed and % keeps the sign, so the reduced form runs from -2 to 2.
    sqlite3_bind_int(insert, 2, shape & 2 ? type : type % 3);
    switch ((shape >> 2) % 5) {
      case 0: sqlite3_bind_null(insert, 3); break;
      case 1: sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(std::hash<std::string_view>{}(value))); break;
      case 2: {
        double d = 0;
        std::memcpy(&d, value.data(), std::min(sizeof d, value.size()));
        sqlite3_bind_double(insert, 3, d);
        break;
      }
      case 3: sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
    }
    // The result is ignored, so a row the table refuses is skipped, and the reset readies the
    // statement for the next one.
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  static const fs::path dir = fs::temp_directory_path() / ("stuntline-fuzz-store-" + std::to_string(getpid()));
  static const bool quiet = (SetLogVerbose(false), true);
  (void)quiet;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const fs::path file = dir / "prefs.db";

  Bytes in{FuzzText(data, size)};
  // An empty input reads as 0, which is even, and so yields a table with no rows.
  if (in.Byte() & 1) {
    std::ofstream(file, std::ios::binary).write(in.rest.data(), static_cast<std::streamsize>(in.rest.size()));
  } else {
    WriteRows(file, in);
  }

  {
    auto store = Preferences::Open(file);
    for (const auto& entry : store->Snapshot()) {
      Check(ValidUtf8(entry.key), "a key that is not UTF-8");
      if (entry.type == PrefType::String) Check(ValidUtf8(entry.s), "a string that is not UTF-8");
      Check(store->HasKey(entry.key), "a listed key that is not there");
    }
    store->SetInt("FuzzProbe", 1234);
    store->SetString("FuzzText", "ok");
  }
  {
    // The first store's scope has ended by now, so these values have to come from the file.
    auto store = Preferences::Open(file);
    Check(store->GetInt("FuzzProbe") == 1234, "a write lost across a restart");
    Check(store->GetString("FuzzText") == "ok", "a string lost across a restart");
  }
  fs::remove_all(dir, ec);
  return 0;
}
