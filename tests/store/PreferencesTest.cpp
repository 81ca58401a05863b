/*
 * Checks the Preferences key-value store through its public calls, both in memory and on an SQLite
 * file. Several file tests write inside an inner block, let the store go out of scope and open the
 * same file again, so the second round of reads comes from disk. Tests that must see the file
 * while the store is still open go round it with ReadIntFromFile. Stored, Store and ExpectReads
 * let one table of values drive both the writes and the checks. Each file test declares its
 * TempDir before the store, so the store is destroyed first and the folder after it.
 */
#include "platform/store/Preferences.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <thread>

namespace stuntline {
namespace {

using namespace std::chrono_literals;

// These defaults differ from 0, 0.0f and the empty string, and no entry of ValueTable holds them,
// so a read that fell back can't be mistaken for a stored or zeroed value.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = 2.5f;
const std::string kStringDefault = "default";

// What a key holds, and so what each typed read must give back.
struct Stored {
  std::string key;
  // Selects which of i, f and s counts. The other two keep their zero values, and neither Store
  // nor ExpectReads looks at them.
  PrefType type;
  int i = 0;
  float f = 0.0f;
  std::string s;
};

// The setters' results are dropped here. A refused write still shows, because ExpectReads then
// finds the key missing or holding something else.
void Store(Preferences& prefs, const Stored& value) {
  switch (value.type) {
    case PrefType::Int: prefs.SetInt(value.key, value.i); break;
    case PrefType::Float: prefs.SetFloat(value.key, value.f); break;
    case PrefType::String: prefs.SetString(value.key, value.s); break;
  }
}

// Every typed read of the key: its own type gives the value (bit for bit for
// floats), the other two give their defaults.
void ExpectReads(const Preferences& prefs, const Stored& value) {
  SCOPED_TRACE("key \"" + value.key + "\"");
  // A failed ASSERT leaves only this helper, so a caller looping over a table goes on to its next
  // value.
  ASSERT_TRUE(prefs.HasKey(value.key));
  EXPECT_EQ(prefs.TypeOf(value.key), value.type);
  EXPECT_EQ(prefs.GetInt(value.key, kIntDefault), value.type == PrefType::Int ? value.i : kIntDefault);
  float expectedFloat = value.type == PrefType::Float ? value.f : kFloatDefault;
  // Compared as bits because NaN never equals itself, which would fail a correct read, while -0.0f
  // equals 0.0f, which would hide a lost sign.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat(value.key, kFloatDefault)),
            std::bit_cast<std::uint32_t>(expectedFloat))
      << "read " << prefs.GetFloat(value.key, kFloatDefault) << ", expected " << expectedFloat;
  EXPECT_EQ(prefs.GetString(value.key, kStringDefault), value.type == PrefType::String ? value.s : kStringDefault);
}

Stored Int(std::string key, int v) { return {std::move(key), PrefType::Int, v, 0.0f, ""}; }
Stored Float(std::string key, float v) { return {std::move(key), PrefType::Float, 0, v, ""}; }
Stored String(std::string key, std::string v) { return {std::move(key), PrefType::String, 0, 0.0f, std::move(v)}; }

// Keys must stay unique: the reopen test expects the snapshot to have as many entries as this
// table.
std::vector<Stored> ValueTable() {
  float quietNaN = std::numeric_limits<float>::quiet_NaN();
  // Sign bit, quiet bit and the payload 0x12345 are all set, so a store that turns each NaN into
  // one standard pattern changes the bits and fails.
  float payloadNaN = std::bit_cast<float>(std::uint32_t{0xffc12345});
  // EmbeddedNul passes its length, 6 + 1 + 5 = 12, because a string built from the bare literal
  // would stop at the zero byte after "before".
  return {
      Int("Coin", 2000),
      Int("coin", -1),  // keys are case-sensitive: three different keys
      Int("COIN", 0),
      Int("IntMin", INT_MIN),
      Int("IntMax", INT_MAX),
      Float("BestAirTime", 1.0f / 3.0f),
      Float("NegativeZero", -0.0f),
      Float("Negative", -123.456f),
      Float("Denormal", std::numeric_limits<float>::denorm_min()),
      Float("NegativeDenormal", -std::numeric_limits<float>::denorm_min() * 77.0f),
      Float("Smallest", FLT_MIN),
      Float("Largest", FLT_MAX),
      Float("NegativeLargest", -FLT_MAX),
      Float("Infinity", std::numeric_limits<float>::infinity()),
      Float("NegativeInfinity", -std::numeric_limits<float>::infinity()),
      Float("NaN", quietNaN),
      Float("NaNWithPayload", payloadNaN),
      String("CONTROLBY", "BUTTON"),
      String("Empty", ""),
      String("Quotes", "it's a \"quoted\" 'value'; --"),
      String("Unicode", "Motorrad \xc3\xbc \xe2\x82\xac \xf0\x9f\x8f\x8d"),
      String("EmbeddedNul", std::string("before\0after", 12)),
      String("Long", std::string(100000, 'x')),
      String("a'); DROP TABLE prefs;--", "a'); DROP TABLE x;--"),
      String("\" OR 1=1 --", "%_*?"),
      Int("", 42),  // the empty key is a key like any other
      Int("Level12TimePass", 1),
  };
}

TEST(PreferencesTest, MissingKeysReadAsTheirDefaults) {
  auto prefs = Preferences::InMemory();
  EXPECT_FALSE(prefs->HasKey("Coin"));
  EXPECT_EQ(prefs->TypeOf("Coin"), std::nullopt);
  EXPECT_EQ(prefs->GetInt("Coin"), 0);
  EXPECT_EQ(prefs->GetFloat("Coin"), 0.0f);
  EXPECT_EQ(prefs->GetString("Coin"), "");
  EXPECT_EQ(prefs->GetInt("Coin", kIntDefault), kIntDefault);
  EXPECT_EQ(prefs->GetFloat("Coin", kFloatDefault), kFloatDefault);
  EXPECT_EQ(prefs->GetString("Coin", kStringDefault), kStringDefault);
  // Persistent() tells the two kinds of store apart: false here, true for one opened on a file
  // until Shutdown().
  EXPECT_FALSE(prefs->Persistent());
  EXPECT_TRUE(prefs->File().empty());
}

TEST(PreferencesTest, InMemoryStoreHoldsEveryTypeAndKey) {
  auto prefs = Preferences::InMemory();
  auto table = ValueTable();
  // All writes come before the first read, so a key that overwrites another one shows up. If case
  // were ignored, "Coin" would no longer read as 2000 once "coin" and "COIN" were written.
  for (const Stored& value : table) Store(*prefs, value);
  for (const Stored& value : table) ExpectReads(*prefs, value);
  EXPECT_FALSE(prefs->HasKey("cOIN"));
}

TEST(PreferencesTest, FileStoreKeepsEveryValueExactlyAcrossReopen) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  auto table = ValueTable();
  {
    // Nothing calls Flush() in this block. The test relies on the store's destructor to bring the
    // pending writes to the file.
    auto prefs = Preferences::Open(file);
    ASSERT_TRUE(prefs->Persistent());
    EXPECT_EQ(prefs->File(), file);
    for (const Stored& value : table) Store(*prefs, value);
    // Visible at once, before anything reached the file.
    for (const Stored& value : table) ExpectReads(*prefs, value);
  }
  auto reopened = Preferences::Open(file);
  ASSERT_TRUE(reopened->Persistent());
  for (const Stored& value : table) ExpectReads(*reopened, value);
  // Equal sizes rule out extra rows, which the reads by key above would not notice.
  EXPECT_EQ(reopened->Snapshot().size(), table.size());
  // The injection-looking key did not drop anything: a third open still reads the table.
  reopened.reset();
  EXPECT_EQ(Preferences::Open(file)->GetInt("Coin"), 2000);
}

// Only UTF-8 text is stored: anything else would reach the report's JSON.
TEST(PreferencesTest, BytesThatAreNotUtf8AreRefusedAndTheKeyKeepsItsValue) {
  // Several entries are well formed by lead and continuation bytes alone and fail only on the
  // value they decode to: c0 af gives 0x2f, a plain slash in two bytes, ed a0 80 gives U+D800, and
  // f4 90 80 80 gives U+110000, one past the end.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"stray continuation", "\x80"},
      {"two bytes of a byte-order mark", "\xff\xfe"},
      {"cut short", "caf\xc3"},
      {"overlong slash", "\xc0\xaf"},
      {"overlong three bytes", "\xe0\x80\xaf"},
      {"surrogate", "\xed\xa0\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80"},
      {"five-byte lead", "\xf8\x88\x80\x80\x80"},
  };
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  {
    auto prefs = Preferences::Open(file);
    prefs->SetString("Nick", "rider");
    for (const auto& [what, bytes] : bad) {
      SCOPED_TRACE(what);
      // Capture starts and ends in each round, since gtest allows one stderr capture at a time and
      // the count below is per round.
      testing::internal::CaptureStderr();
      // The bad bytes follow valid text here, so a check of the first character alone is not
      // enough. The next two calls put them at the end of a key and make them the whole key.
      EXPECT_FALSE(prefs->SetString("Nick", "ok" + bytes));
      EXPECT_FALSE(prefs->SetInt("Key" + bytes, 1));
      EXPECT_FALSE(prefs->SetString(bytes, "value"));
      std::string log = testing::internal::GetCapturedStderr();
      // One line for each of the three refusals above.
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
      EXPECT_EQ(log.find(bytes), std::string::npos) << "the log line is text too";
      EXPECT_EQ(prefs->GetString("Nick"), "rider");
      EXPECT_FALSE(prefs->HasKey("Key" + bytes));
    }
    // These bytes are U+10FFFF. The next value up, f4 90 80 80, is in the refused list, so the two
    // pin the limit from both sides.
    EXPECT_TRUE(prefs->SetString("Nick", "\xf4\x8f\xbf\xbf \xc3\xbc"));  // the highest code point is fine
    // A single entry shows that no refused key slipped in, including the keys made of bad bytes
    // alone, which HasKey was not asked about.
    EXPECT_EQ(prefs->Snapshot().size(), 1u);
  }
  EXPECT_EQ(Preferences::Open(file)->GetString("Nick"), "\xf4\x8f\xbf\xbf \xc3\xbc");
}

TEST(PreferencesTest, WritingAnotherTypeReplacesTheKey) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  {
    auto prefs = Preferences::Open(file);
    prefs->SetInt("Sound", 1);
    prefs->SetString("Sound", "on");
    ExpectReads(*prefs, String("Sound", "on"));
    prefs->SetFloat("Music", 0.5f);
    // Music ends as Int 0, so GetFloat must give its default 2.5, neither the old 0.5 nor a
    // converted 0.
    prefs->SetInt("Music", 0);
    ExpectReads(*prefs, Int("Music", 0));
    prefs->SetString("Name", "rider");
    // Not read back before the block ends, so this change of type is checked from the file alone.
    prefs->SetFloat("Name", 3.0f);
  }
  auto prefs = Preferences::Open(file);
  ExpectReads(*prefs, String("Sound", "on"));
  ExpectReads(*prefs, Int("Music", 0));
  ExpectReads(*prefs, Float("Name", 3.0f));
}

TEST(PreferencesTest, DeletesReachTheFile) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  {
    auto prefs = Preferences::Open(file);
    prefs->SetInt("LevelPass1", 1);
    prefs->SetInt("LevelPass2", 1);
    prefs->SetString("CONTROLBY", "TILT");
    prefs->DeleteKey("LevelPass1");
    // Deleting a key that was never stored must do no harm to the writes around it.
    prefs->DeleteKey("NeverStored");
    // Set, delete, set on one key must take effect in that order: the file has to end with 2, not
    // 1 and not a missing row.
    prefs->SetInt("Revived", 1);
    prefs->DeleteKey("Revived");
    prefs->SetInt("Revived", 2);
    prefs->SetInt("Gone", 1);
    prefs->DeleteKey("Gone");
    EXPECT_FALSE(prefs->HasKey("LevelPass1"));
    EXPECT_EQ(prefs->GetInt("LevelPass1", 5), 5);
  }
  {
    auto prefs = Preferences::Open(file);
    EXPECT_FALSE(prefs->HasKey("LevelPass1"));
    EXPECT_TRUE(prefs->HasKey("LevelPass2"));
    EXPECT_EQ(prefs->GetInt("Revived"), 2);
    EXPECT_FALSE(prefs->HasKey("Gone"));
    // The wipe must reach the file before the Coin write that follows. In the other order Coin
    // would be lost, and the last open would find no entries instead of one.
    prefs->DeleteAll();
    EXPECT_TRUE(prefs->Snapshot().empty());
    prefs->SetInt("Coin", 10);  // after the wipe, in the same batch
  }
  auto prefs = Preferences::Open(file);
  auto entries = prefs->Snapshot();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "Coin");
  EXPECT_EQ(entries[0].i, 10);
}

// The order is by byte value, not by alphabet or number: 'B' (0x42) comes before 'a' (0x61), and
// "a10" before "a2" because '1' is less than '2'.
TEST(PreferencesTest, SnapshotIsSortedByKey) {
  auto prefs = Preferences::InMemory();
  prefs->SetInt("b", 2);
  prefs->SetString("B", "upper");
  prefs->SetFloat("a10", 1.5f);
  prefs->SetInt("a2", 3);
  auto entries = prefs->Snapshot();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].key, "B");
  EXPECT_EQ(entries[0].type, PrefType::String);
  EXPECT_EQ(entries[0].s, "upper");
  EXPECT_EQ(entries[1].key, "a10");
  EXPECT_EQ(entries[1].f, 1.5f);
  EXPECT_EQ(entries[2].key, "a2");
  EXPECT_EQ(entries[3].key, "b");
  EXPECT_EQ(entries[3].i, 2);
}

// Reads the value column of key straight from the file, as another process would.
std::optional<sqlite3_int64> ReadIntFromFile(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<sqlite3_int64> result;
  // Read-only mode never creates the file. A missing file, table or row gives an empty result, so
  // a caller may poll before anything has been committed.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
      // SQLITE_TRANSIENT makes SQLite take its own copy of the key. The length of -1 means the key
      // is read up to its first zero byte.
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW) result = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  // Runs after a failed open too, because SQLite usually hands back a handle even then. Closing a
  // null handle does nothing.
  sqlite3_close(db);
  return result;
}

TEST(PreferencesTest, WritesReachTheFileWithoutAFlush) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  auto prefs = Preferences::Open(file);
  prefs->SetInt("Coin", 1500);
  // The game never flushes: the writer must commit by itself. The wait is only a
  // bound for a broken writer, not a speed check (the benchmark measures that).
  auto deadline = std::chrono::steady_clock::now() + 5s;
  std::optional<sqlite3_int64> seen;
  // Each round opens a new connection, so it sees only what the writer has committed by then,
  // while the store stays open.
  while (!(seen = ReadIntFromFile(file, "Coin")) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  // An optional left empty at the deadline compares unequal to 1500, so a timeout fails here.
  EXPECT_EQ(seen, 1500);
  EXPECT_EQ(prefs->GetInt("Coin"), 1500);
}

TEST(PreferencesTest, FlushCommitsEverythingWrittenSoFar) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  auto prefs = Preferences::Open(file);
  for (int n = 0; n < 500; ++n) prefs->SetInt("Counter", n);
  prefs->Flush();
  // The store is still open at this point, so the row comes from Flush() and not from the
  // destructor. Of the 500 writes to one key, the last, 499, must win.
  EXPECT_EQ(ReadIntFromFile(file, "Counter"), 499);
  prefs->Flush();  // nothing pending: returns at once
}

TEST(PreferencesTest, ShutdownDrainsTheQueueAndLaterWritesStayInMemory) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  {
    auto prefs = Preferences::Open(file);
    for (int n = 1; n <= 20; ++n) prefs->SetInt("LevelPass" + std::to_string(n), n);
    prefs->Shutdown();
    EXPECT_FALSE(prefs->Persistent());
    prefs->SetInt("AfterShutdown", 1);
    EXPECT_EQ(prefs->GetInt("AfterShutdown"), 1);
    EXPECT_EQ(prefs->GetInt("LevelPass20"), 20);
    // Flush() and a second Shutdown() must both return once the store is shut down, and the
    // destructor then runs on the same state.
    prefs->Flush();
    prefs->Shutdown();
  }
  auto prefs = Preferences::Open(file);
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(prefs->GetInt("LevelPass" + std::to_string(n)), n);
  // The store's destruction must not save the late write either.
  EXPECT_FALSE(prefs->HasKey("AfterShutdown"));
}

TEST(PreferencesTest, WritesFromSeveralThreadsAllArrive) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  constexpr int kThreads = 4;
  constexpr int kKeys = 200;
  {
    auto prefs = Preferences::Open(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The store is captured by reference, which holds because the threads are joined before the
      // block destroys it. The index is copied, since the loop goes on changing it.
      threads.emplace_back([&prefs, t] {
        // Every key gets its own value, so swapped writes are noticed: thread 2, key 5 stores 2 *
        // 200 + 5 = 405.
        for (int k = 0; k < kKeys; ++k) prefs->SetInt("T" + std::to_string(t) + "K" + std::to_string(k), t * kKeys + k);
      });
    }
    for (auto& thread : threads) thread.join();
  }
  auto prefs = Preferences::Open(file);
  ASSERT_EQ(prefs->Snapshot().size(), std::size_t{kThreads * kKeys});
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(prefs->GetInt("T" + std::to_string(t) + "K" + std::to_string(k)), t * kKeys + k);
  }
}

TEST(PreferencesTest, FileLockedByAnotherProgramCatchesUpOnceReleased) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  auto prefs = Preferences::Open(file);
  prefs->SetInt("Coin", 1);
  prefs->SetInt("LevelPass3", 1);
  // Puts both rows in the file before the lock is taken, so the later change and delete have
  // something on disk to act on.
  prefs->Flush();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the store's
  // commits are turned away until the ROLLBACK.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  testing::internal::CaptureStderr();
  prefs->SetInt("Coin", 2);
  prefs->DeleteKey("LevelPass3");
  prefs->Flush();  // gives up after the busy timeout
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[store] error: cannot save"), std::string::npos) << log;
  EXPECT_EQ(prefs->GetInt("Coin"), 2) << "memory keeps the write meanwhile";
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  prefs->SetInt("Tutorial", 1);
  prefs->Flush();  // the retry writes everything memory holds
  EXPECT_EQ(ReadIntFromFile(file, "Coin"), 2);
  EXPECT_EQ(ReadIntFromFile(file, "Tutorial"), 1);
  // The delete was made while the file was locked. A retry that only wrote the keys memory still
  // holds would leave this row behind.
  EXPECT_EQ(ReadIntFromFile(file, "LevelPass3"), std::nullopt);
}

TEST(PreferencesTest, OpenCreatesMissingFolders) {
  TempDir dir;
  auto file = dir.Path() / "a" / "b" / "c" / "prefs.sqlite";
  {
    auto prefs = Preferences::Open(file);
    EXPECT_TRUE(prefs->Persistent());
    prefs->SetInt("Tutorial", 1);
  }
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Preferences::Open(file)->GetInt("Tutorial"), 1);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value unsets the variable, while "" sets it to empty. The name is kept as a pointer and
  // must outlive the object.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the buffer getenv returns may change with the setenv below. It
    // stays empty if the variable was unset, so the destructor can tell that from an empty value.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PreferencesTest, DefaultDataDirFollowsTheEnvironment) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/rider", "/data/xdg/stuntline"},
      {nullptr, "/home/rider", "/home/rider/.local/share/stuntline"},
      {"", "/home/rider", "/home/rider/.local/share/stuntline"},
      {"relative/path", "/home/rider", "/home/rider/.local/share/stuntline"},  // XDG paths must be absolute
      {"/data/xdg", nullptr, "/data/xdg/stuntline"},
  };
  for (const Case& c : cases) {
    // Both variables get their old values back at the end of each round, so no case sees the one
    // before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", "
                                            << (c.home ? c.home : "(unset)");
  }
  // Without either, or with only relative ones, the folder is the platform's, never one
  // under wherever the game was started.
  const struct {
    const char* xdgDataHome;
    const char* home;
  } bare[] = {{nullptr, nullptr}, {"relative/xdg", "relative/home"}, {"", ""}};
  for (const auto& c : bare) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    const std::filesystem::path dir = DefaultDataDir();
    SCOPED_TRACE(dir.string());
    ASSERT_FALSE(dir.empty()) << "the account has a home folder on this machine";
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_EQ(dir.filename(), "stuntline");
    // Both values of the second row contain this word, so finding it means one of them was used.
    EXPECT_EQ(dir.string().find("relative"), std::string::npos);
  }
  EXPECT_EQ(DefaultPreferencesFile("/data/xdg/stuntline"), "/data/xdg/stuntline/prefs.sqlite");
}

}  // namespace
}  // namespace stuntline
