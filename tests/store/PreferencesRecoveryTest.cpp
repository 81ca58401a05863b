// Damaged files and unusable places: the store must always come up, say once what
// happened, and keep the damaged bytes for a look later.
#include "platform/store/Preferences.h"

#include "DamagedStore.h"
#include "FaultyVfs.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace stuntline {
namespace {

namespace fs = std::filesystem;

// True for <file>.corrupt-YYYYmmdd-HHMMSS with an optional -N counter.
bool IsBackupName(const std::string& name, const std::string& file) {
  // The prefix compare comes first, so a shorter name or another file's backup is turned away
  // before anything is cut out of it.
  std::string prefix = file + ".corrupt-";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  std::string rest = name.substr(prefix.size());
  auto digits = [](const std::string& text) {
    // The empty check matters because all_of is true for an empty range; without it a bare
    // trailing "-" would pass as a counter.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // A stamp is 15 characters: 8 digits, a dash at index 8, 6 digits, as in 20250101-000000. The
  // length is tested first, so rest[8] and both substr calls stay inside the string.
  if (rest.size() < 15 || rest[8] != '-' || !digits(rest.substr(0, 8)) || !digits(rest.substr(9, 6))) return false;
  rest = rest.substr(15);
  // After the stamp either nothing follows or a dash and digits. So "-2" passes, while a sidecar
  // ending such as "-wal" fails and is not counted as a backup of its own.
  return rest.empty() || (rest[0] == '-' && digits(rest.substr(1)));
}

// Lists the backups that lie beside the store, sorted by path so that the result does not depend
// on directory order. The sort is by text, so a counter of -10 comes before -2. The parent folder
// has to exist, since directory_iterator throws otherwise.
std::vector<fs::path> Backups(const fs::path& file) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    if (IsBackupName(entry.path().filename().string(), file.filename().string())) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Splits captured output so the tests can count messages. Empty text gives no lines, and a final
// newline adds no empty line, so one logged message counts as exactly one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A failed ASSERT leaves this helper but not its caller: the test is marked failed and the next
// statements still run. ASSERT macros also need the function to return void.
void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << " in " << sql;
}

// A database written by SQLite directly.
void WriteDatabase(const fs::path& file, const std::vector<const char*>& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  for (const char* sql : statements) Exec(db, sql);
  sqlite3_close(db);
}

// A real store of several pages, cut short: its first pages are still readable.
std::string TruncatedStore(const TempDir& dir) {
  // The store is built under a name of its own, so the test's prefs.sqlite does not exist until
  // the damaged bytes are written there. The inner scope closes the store before its bytes are
  // read.
  fs::path source = dir / "source.sqlite";
  {
    auto prefs = Preferences::Open(source);
    for (int n = 0; n < 400; ++n) prefs->SetString("Key" + std::to_string(n), std::string(200, char('a' + n % 26)));
  }
  std::string bytes = ReadBytes(source);
  // 400 values of 200 characters are 80000 bytes of text alone. A smaller file would mean the
  // values had not reached the main file yet, and the cut below would not go through them.
  EXPECT_GT(bytes.size(), 40000u);
  return bytes.substr(0, bytes.size() / 2);
}

// Another program's sound database, in the journal mode it chose.
std::string AnotherProgramsDatabase(const TempDir& dir) {
  // Neither table is called prefs, so this covers a valid SQLite file that has nothing of ours in
  // it. The next helper covers the closer miss.
  fs::path source = dir / "other.sqlite";
  WriteDatabase(source, {"PRAGMA journal_mode=DELETE", "CREATE TABLE scores (player TEXT, points INTEGER)",
                         "INSERT INTO scores VALUES ('ada', 12)", "CREATE TABLE settings (name TEXT, value)"});
  return ReadBytes(source);
}

// A valid database whose table has the name the store uses but other columns: name and setting
// where the store has key, type and value. Finding a prefs table is therefore not enough to accept
// a file.
std::string ForeignDatabase(const TempDir& dir) {
  fs::path source = dir / "foreign.sqlite";
  WriteDatabase(source, {"CREATE TABLE prefs (name TEXT, setting BLOB)", "INSERT INTO prefs VALUES ('x', 1)"});
  return ReadBytes(source);
}

// One way for the store file to be bad. contents is a plain function pointer, so named helpers and
// lambdas without captures both fit; it gets the test's folder to build source files in. The name
// becomes part of the test name, so it has to be unique and made of letters, digits or
// underscores.
struct CorruptCase {
  const char* name;
  std::string (*contents)(const TempDir&);
};

class CorruptFileTest : public testing::TestWithParam<CorruptCase> {};

// Takes one damaged file through the whole path: the bytes go to a single backup, one message
// names both files, and a new store at the old path accepts values that survive a reopen.
TEST_P(CorruptFileTest, IsMovedAsideAndAFreshStoreWorks) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  std::string original = GetParam().contents(dir);
  WriteBytes(file, original);

  // The capture spans just the Open call, so the line count below is about opening and nothing
  // else. GoogleTest allows one stderr capture at a time, so each one has to be ended before the
  // next begins.
  testing::internal::CaptureStderr();
  std::unique_ptr<Preferences> prefs;
  EXPECT_NO_THROW(prefs = Preferences::Open(file));
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(prefs->Persistent());
  EXPECT_EQ(prefs->File(), file);

  auto backups = Backups(file);
  ASSERT_EQ(backups.size(), 1u) << log;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing thousands of raw bytes, which
  // EXPECT_EQ would do.
  EXPECT_TRUE(ReadBytes(backups[0]) == original) << "the damaged bytes are kept as they were";

  auto lines = Lines(log);
  ASSERT_EQ(lines.size(), 1u) << log;
  EXPECT_NE(lines[0].find("[store] error:"), std::string::npos) << log;
  EXPECT_NE(lines[0].find("'" + file.string() + "'"), std::string::npos) << log;
  EXPECT_NE(lines[0].find("'" + backups[0].string() + "'"), std::string::npos) << log;

  prefs->SetInt("Coin", 777);
  // Closes the first store before the second Open, so the value read back comes from the file and
  // not from an object still alive.
  prefs.reset();
  testing::internal::CaptureStderr();
  auto reopened = Preferences::Open(file);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the fresh store is sound";
  EXPECT_EQ(reopened->GetInt("Coin"), 777);
  // Still the one backup from the first Open: opening the fresh store must not set anything aside
  // again.
  EXPECT_EQ(Backups(file).size(), 1u);
}

// The cases run from bytes that are no database at all to sound databases that belong to something
// else. The header case takes 16 bytes of a 15-character literal, so the closing zero byte is
// included as the SQLite header needs; with 4080 random bytes after it the file is 4096 bytes
// long.
INSTANTIATE_TEST_SUITE_P(
    Store, CorruptFileTest,
    testing::Values(CorruptCase{"RandomGarbage", [](const TempDir&) { return RandomBytes(8192, 17); }},
                    CorruptCase{"TextFile", [](const TempDir&) {
                                  return std::string("Coin=2000\nSound=1\nThis is not a database.\n");
                                }},
                    CorruptCase{"GarbageAfterADatabaseHeader",
                                [](const TempDir&) { return std::string("SQLite format 3", 16) + RandomBytes(4080, 3); }},
                    CorruptCase{"TruncatedStore", TruncatedStore},
                    CorruptCase{"DatabaseOfAnotherLayout", ForeignDatabase},
                    CorruptCase{"AnotherProgramsDatabase", AnotherProgramsDatabase}),
    [](const testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

// The wrecked page belongs to the index on the key column, while the rows live in the table's own
// pages. A full read of the table can therefore still find all 300 values, though the file as a
// whole fails its check.
TEST(PreferencesRecoveryTest, DamageOutsideTheValuesKeepsEveryValue) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  constexpr int kKeys = 300;
  auto valueOf = [](int n) { return std::string(200, char('a' + n % 26)); };
  {
    auto prefs = Preferences::Open(file);
    for (int n = 0; n < kKeys; ++n) prefs->SetString("Key" + std::to_string(n), valueOf(n));
  }
  // The damaged copy is complete in memory before WriteBytes starts, so reading and overwriting
  // the same path is fine. The scope above has to close the store first, because the helper opens
  // the file itself.
  WriteBytes(file, WithWreckedIndex(file));

  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(file);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(log).size(), 1u) << log;
  EXPECT_NE(log.find("keeping 300 readable values"), std::string::npos) << log;
  EXPECT_EQ(Backups(file).size(), 1u);
  // Shared by the repaired store and the reopened one. The ASSERT returns from the lambda alone,
  // so a wrong count skips the 300 comparisons but the test goes on.
  auto check = [&](const Preferences& store) {
    ASSERT_EQ(store.Snapshot().size(), std::size_t{kKeys});
    for (int n = 0; n < kKeys; ++n) EXPECT_EQ(store.GetString("Key" + std::to_string(n)), valueOf(n)) << n;
  };
  check(*prefs);
  prefs.reset();
  // They are in the fresh file too.
  testing::internal::CaptureStderr();
  auto reopened = Preferences::Open(file);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  check(*reopened);
}

TEST(PreferencesRecoveryTest, EmptyFileIsAFreshStore) {
  // SQLite creates the file empty and writes its header with the first commit, so
  // an empty file is what a kill right after the first start leaves; nothing to move aside.
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  WriteBytes(file, "");
  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(file);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(prefs->Persistent());
  EXPECT_TRUE(Backups(file).empty());
  prefs->SetString("CONTROLBY", "TILT");
  prefs.reset();
  EXPECT_EQ(Preferences::Open(file)->GetString("CONTROLBY"), "TILT");
}

TEST(PreferencesRecoveryTest, AnEarlierBackupIsNeverOverwritten) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  std::vector<std::string> contents = {"first damaged file", "second damaged file", "third damaged file"};
  for (const std::string& bytes : contents) {
    WriteBytes(file, bytes);
    testing::internal::CaptureStderr();
    // The returned store is dropped at the end of this statement, so it is closed before the next
    // round writes new damaged bytes over the path.
    Preferences::Open(file);
    testing::internal::GetCapturedStderr();
  }
  // Opened within the same second, so the names differ by their counter.
  auto backups = Backups(file);
  ASSERT_EQ(backups.size(), contents.size());
  std::vector<std::string> kept;
  for (const auto& backup : backups) kept.push_back(ReadBytes(backup));
  // Backups come in name order, which need not be the order of the damage, so the contents are
  // sorted before comparing. The literals above are already in alphabetical order: first, second,
  // third.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, contents);
}

TEST(PreferencesRecoveryTest, StaleSidecarFilesDoNotSpoilTheFreshStore) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  WriteBytes(file, "garbage");
  // SQLite looks for a write-ahead log and its shared-memory index under the database name plus
  // -wal and -shm. Left in place, these would lie beside the fresh database as if they were its
  // own.
  WriteBytes(fs::path(file.string() + "-wal"), RandomBytes(5000, 9));
  WriteBytes(fs::path(file.string() + "-shm"), RandomBytes(5000, 10));
  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(file);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Backups(file).size(), 1u);
  EXPECT_TRUE(prefs->Persistent());
  prefs->SetInt("Coin", 5);
  prefs.reset();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Preferences::Open(file)->GetInt("Coin"), 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PreferencesRecoveryTest, RowsThatAreNotValuesAreSkipped) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  // The value column has no declared type, so SQLite keeps each value in the form it was inserted,
  // which lets text stand where a number belongs. The good rows show the type codes: 0 for an int,
  // 1 for a float, 2 for a string. 1099511627776 is an integer but does not fit in 32 bits.
  WriteDatabase(file, {
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                          "INSERT INTO prefs VALUES ('Coin', 0, 900)",
                          "INSERT INTO prefs VALUES ('Half', 1, 0.5)",
                          "INSERT INTO prefs VALUES ('Name', 2, 'rider')",
                          "INSERT INTO prefs VALUES ('UnknownType', 9, 1)",
                          "INSERT INTO prefs VALUES ('IntAsText', 0, 'twelve')",
                          "INSERT INTO prefs VALUES ('IntTooLarge', 0, 1099511627776)",
                          "INSERT INTO prefs VALUES ('FloatAsText', 1, 'half')",
                          "INSERT INTO prefs VALUES ('StringAsNull', 2, NULL)",
                          "INSERT INTO prefs VALUES ('TypeAsText', 'int', 1)",
                          // Bytes another tool wrote: the report prints strings as JSON text.
                          "INSERT INTO prefs VALUES ('StringAsBlob', 2, x'6869')",
                          "INSERT INTO prefs VALUES (x'4b6579', 0, 5)",
                          "INSERT INTO prefs VALUES ('NotUtf8', 2, CAST(x'fffe' AS TEXT))",
                          "INSERT INTO prefs VALUES (CAST(x'c0af' AS TEXT), 0, 3)",
                          "INSERT INTO prefs VALUES ('Surrogate', 2, CAST(x'eda080' AS TEXT))",
                      });
  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(file);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(prefs->Persistent());
  EXPECT_EQ(Lines(log).size(), 1u) << log;
  // 14 rows go in and 3 are values, which leaves 11. A row added above changes this count and the
  // one at the end of the test.
  EXPECT_NE(log.find("skipped 11 rows"), std::string::npos) << log;
  EXPECT_TRUE(Backups(file).empty()) << "a readable store with odd rows is not moved aside";
  auto entries = prefs->Snapshot();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(prefs->GetInt("Coin"), 900);
  EXPECT_EQ(prefs->GetFloat("Half"), 0.5f);
  EXPECT_EQ(prefs->GetString("Name"), "rider");
  // The caller's default comes back, so a number that is too large counts as absent and is not cut
  // down to fit.
  EXPECT_EQ(prefs->GetInt("IntTooLarge", -1), -1);

  // Writing a skipped key replaces the odd row.
  prefs->SetInt("IntAsText", 12);
  prefs.reset();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Preferences::Open(file)->GetInt("IntAsText"), 12);
  // One of the 11 odd rows was replaced, so 10 are left. They stay in the file, and a later start
  // reports them again.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("skipped 10 rows"), std::string::npos);
}

// A path where no store can be made. prepare puts the obstacle in place inside the test's folder
// and returns the path to open.
struct UnusablePlace {
  const char* name;
  fs::path (*prepare)(const TempDir&);  // returns the store path to open
};

class UnusablePlaceTest : public testing::TestWithParam<UnusablePlace> {};

// With no usable file the store still has to hand back what was set, for all three value types,
// and say so in a single error line.
TEST_P(UnusablePlaceTest, RunsFromMemoryAfterOneError) {
  TempDir dir;
  fs::path file = GetParam().prepare(dir);
  testing::internal::CaptureStderr();
  std::unique_ptr<Preferences> prefs;
  EXPECT_NO_THROW(prefs = Preferences::Open(file));
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(prefs, nullptr);
  EXPECT_FALSE(prefs->Persistent());
  EXPECT_EQ(prefs->File(), file);
  auto lines = Lines(log);
  ASSERT_EQ(lines.size(), 1u) << log;
  EXPECT_NE(lines[0].find("[store] error:"), std::string::npos) << log;

  prefs->SetInt("Coin", 300);
  prefs->SetFloat("BestAirTime", 2.25f);
  prefs->SetString("CONTROLBY", "TILT");
  // There is nothing to write to here, so this shows that Flush returns and leaves the values
  // readable, as the checks below confirm.
  prefs->Flush();
  EXPECT_EQ(prefs->GetInt("Coin"), 300);
  EXPECT_EQ(prefs->GetFloat("BestAirTime"), 2.25f);
  EXPECT_EQ(prefs->GetString("CONTROLBY"), "TILT");
  prefs->Shutdown();
}

// Three obstacles: the parent is a regular file, a folder further up is one so the missing folder
// cannot be created, and the store path itself is a folder. None depends on permissions, so they
// hold for root as well.
INSTANTIATE_TEST_SUITE_P(Store, UnusablePlaceTest,
                         testing::Values(UnusablePlace{"FolderIsAFile",
                                                       [](const TempDir& dir) {
                                                         WriteBytes(dir / "data", "a file, not a folder");
                                                         return dir.Path() / "data" / "prefs.sqlite";
                                                       }},
                                         UnusablePlace{"FolderBelowAFile",
                                                       [](const TempDir& dir) {
                                                         WriteBytes(dir / "data", "a file, not a folder");
                                                         return dir.Path() / "data" / "more" / "prefs.sqlite";
                                                       }},
                                         UnusablePlace{"FileIsAFolder",
                                                       [](const TempDir& dir) {
                                                         fs::create_directories(dir / "prefs.sqlite");
                                                         return dir / "prefs.sqlite";
                                                       }}),
                         [](const testing::TestParamInfo<UnusablePlace>& p) { return std::string(p.param.name); });

// Permissions where they bind, and the faulty layer for root, which they do not.
TEST(PreferencesRecoveryTest, ReadOnlyFolderRunsFromMemory) {
  TempDir dir;
  fs::path folder = dir / "locked";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // Has to exist before Open, because SQLite picks the default file system layer when a database
  // is opened. It is also declared before prefs, so prefs is destroyed first and its files are
  // closed while the layer is still registered.
  FaultyVfs fault(Fault::ReadOnlyFolder);
  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(folder / "prefs.sqlite");
  std::string log = testing::internal::GetCapturedStderr();
  // Access is given back before the checks, so a failing check cannot leave a locked folder
  // behind.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_FALSE(prefs->Persistent());
  EXPECT_EQ(Lines(log).size(), 1u) << log;
  prefs->SetInt("Coin", 1);
  EXPECT_EQ(prefs->GetInt("Coin"), 1);
}

TEST(PreferencesRecoveryTest, ReadOnlyFileKeepsItsValuesInMemory) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  // The temporary store closes at the end of this statement, so 900 is in the file before the file
  // turns read-only.
  Preferences::Open(file)->SetInt("Coin", 900);
  fs::permissions(file, fs::perms::owner_read);
  FaultyVfs fault(Fault::ReadOnlyFile);
  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(file);
  std::string log = testing::internal::GetCapturedStderr();
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(prefs->Persistent());
  EXPECT_EQ(Lines(log).size(), 1u) << log;
  EXPECT_TRUE(Backups(file).empty()) << "a sound file is never moved aside";
  EXPECT_EQ(prefs->GetInt("Coin"), 900);
  prefs->SetInt("Coin", 1000);
  EXPECT_EQ(prefs->GetInt("Coin"), 1000);
}

// A sound store where nothing can be written: its values show, the player is
// told once that progress will not be saved, and the file is left as it was.
// A closed store holding a rider's coins and control choice.
void WriteRiderStore(const fs::path& file, int coins) {
  // The store closes when this returns, so callers can read or copy the file's bytes straight
  // away.
  auto prefs = Preferences::Open(file);
  prefs->SetInt("Coin", coins);
  prefs->SetString("CONTROLBY", "TILT");
}

// Pairs a fault of the SQLite layer with real folder permissions. The permissions cover access
// that does not go through SQLite, and the fault covers root.
struct Unwritable {
  const char* name;
  Fault fault;
  fs::perms folderPerms;
};

class UnwritableStoreTest : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableStoreTest, ShowsItsValuesAndLeavesTheFileAlone) {
  TempDir dir;
  fs::path folder = dir / "data";
  fs::path file = folder / "prefs.sqlite";
  // The data folder is not created by the test, so Open has to make it. This must come before the
  // permissions change and the fault.
  WriteRiderStore(file, 2500);
  const std::string before = ReadBytes(file);
  fs::permissions(folder, GetParam().folderPerms);
  std::unique_ptr<Preferences> prefs;
  std::string log;
  {
    // The block ends the fault before the file is examined. prefs outlives the block, so it is
    // reset inside it; otherwise its files would still be open when the layer is unregistered and
    // the fault lifted, and a late save could reach the disk.
    FaultyVfs fault(GetParam().fault);
    testing::internal::CaptureStderr();
    prefs = Preferences::Open(file);
    log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(prefs->Persistent());
    EXPECT_EQ(prefs->GetInt("Coin"), 2500);
    EXPECT_EQ(prefs->GetString("CONTROLBY"), "TILT");
    // The change is accepted and readable although it cannot be saved; the reopen at the end shows
    // that 2600 stayed in memory.
    EXPECT_TRUE(prefs->SetInt("Coin", 2600));
    EXPECT_EQ(prefs->GetInt("Coin"), 2600);
    prefs->Shutdown();
    prefs.reset();
  }
  fs::permissions(folder, fs::perms::owner_all);
  auto lines = Lines(log);
  ASSERT_EQ(lines.size(), 1u) << log;
  EXPECT_NE(lines[0].find("will not be saved"), std::string::npos) << log;
  EXPECT_TRUE(ReadBytes(file) == before) << "the file is untouched";
  EXPECT_TRUE(Backups(file).empty()) << "a sound file is never moved aside";
  EXPECT_EQ(Preferences::Open(file)->GetInt("Coin"), 2500);
}

// Execute permission keeps the folder searchable, so the existing file can be opened while no new
// file can be created next to it.
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;

INSTANTIATE_TEST_SUITE_P(Store, UnwritableStoreTest,
                         testing::Values(Unwritable{"ReadOnlyFolder", Fault::ReadOnlyFolder, kReadOnlyFolder},
                                         Unwritable{"ReadOnlyFile", Fault::ReadOnlyFile, fs::perms::owner_all},
                                         Unwritable{"FullDisk", Fault::FullDisk, fs::perms::owner_all}),
                         [](const testing::TestParamInfo<Unwritable>& p) { return std::string(p.param.name); });

TEST(PreferencesRecoveryTest, ClosingWhileSavingFailsSaysWhatWasNotSaved) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  // Starts without a fault so that the store opens normally but through this layer. The later Set
  // then takes effect on the files already open, because the mode is read again at each write.
  FaultyVfs fault(Fault::None);
  auto prefs = Preferences::Open(file);
  prefs->SetInt("Saved", 1);
  // Commits this key while the disk still works, so it must be missing from the list of lost
  // changes.
  prefs->Flush();
  fault.Set(Fault::FullDisk);
  testing::internal::CaptureStderr();
  prefs->SetInt("Coin", 300);
  prefs->SetString("CONTROLBY", "TILT");
  prefs->Flush();
  prefs->Shutdown();
  std::string log = testing::internal::GetCapturedStderr();
  auto lines = Lines(log);
  // The failed save gives the first line and closing gives the second, which counts the two
  // changes still pending.
  ASSERT_EQ(lines.size(), 2u) << log;
  EXPECT_NE(lines[0].find("retrying"), std::string::npos) << log;
  EXPECT_NE(lines[1].find("2 changes not saved"), std::string::npos) << log;
  // Coin was set first but is listed second, which is byte order: capital O sorts before
  // lower-case o. Anything that reorders the names breaks this check.
  EXPECT_TRUE(lines[1].ends_with(" not saved: CONTROLBY, Coin")) << log;  // not the key saved before
}

// The states a kill can leave while a damaged store is replaced by its salvaged
// values; the next start ends with every value either way.
struct Interrupted {
  const char* name;
  bool damagedFileLeft;  // killed before the damaged file was set aside
  const char* replacement;  // what lies under the temporary name
};

class InterruptedRepairTest : public testing::TestWithParam<Interrupted> {};

// Lays out by hand the files a kill would leave, then starts twice: the first start finishes the
// repair with one message, the second must find an ordinary store and stay silent.
TEST_P(InterruptedRepairTest, NextStartHasEveryValue) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  fs::path replacement = dir / "prefs.sqlite.salvage";
  WriteRiderStore(replacement, 4321);
  const std::string salvaged = ReadBytes(replacement);
  // Taken while the replacement is still whole, since the helper has to open it as a database; the
  // partial case cuts it further down. The damaged and the salvaged bytes hold the same values, so
  // the checks are the same whichever one Open uses.
  const std::string damaged = WithWreckedIndex(replacement);
  if (GetParam().damagedFileLeft) WriteBytes(file, damaged);
  else WriteBytes(dir / "prefs.sqlite.corrupt-20250101-000000", damaged);
  // Any word other than "complete" gives the partial file, which is the first third of the bytes.
  if (std::string(GetParam().replacement) == "complete") WriteBytes(replacement, salvaged);
  else WriteBytes(replacement, salvaged.substr(0, salvaged.size() / 3));

  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(file);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(log).size(), 1u) << log;
  EXPECT_TRUE(prefs->Persistent()) << log;
  EXPECT_EQ(prefs->GetInt("Coin"), 4321) << log;
  EXPECT_EQ(prefs->GetString("CONTROLBY"), "TILT") << log;
  // The temporary name has to be free afterwards, whether its file was moved into place or thrown
  // away.
  EXPECT_FALSE(fs::exists(replacement));
  prefs.reset();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Preferences::Open(file)->GetInt("Coin"), 4321);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A missing store with a partial replacement is not among the cases: it would mean the damaged
// file was moved away before its replacement was finished.
INSTANTIATE_TEST_SUITE_P(Store, InterruptedRepairTest,
                         testing::Values(Interrupted{"WhileBuildingTheReplacement", true, "partial"},
                                         Interrupted{"AfterBuildingIt", true, "complete"},
                                         Interrupted{"BetweenTheTwoMoves", false, "complete"}),
                         [](const testing::TestParamInfo<Interrupted>& p) { return std::string(p.param.name); });

// An older game killed mid-repair left an empty store and the values in the
// set-aside copy only.
TEST(PreferencesRecoveryTest, EmptyStoreRecoversFromACopySetAsideAfterItsLastWrite) {
  TempDir dir;
  fs::path file = dir / "prefs.sqlite";
  fs::path source = dir / "old.sqlite";
  {
    auto prefs = Preferences::Open(source);
    prefs->SetInt("Coin", 900);
    prefs->SetString("Nick", "rider");
  }
  // The stamp is the current local time in the form the backup names use, 15 characters plus the
  // closing zero byte, well within the 32-byte buffer. The copy thus counts as set aside just now,
  // about when the empty store is written.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path backup = dir / (std::string("prefs.sqlite.corrupt-") + stamp);
  fs::rename(source, backup);
  // The fresh, empty store the older game made right after.
  WriteDatabase(file, {"PRAGMA journal_mode=WAL",
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"});

  testing::internal::CaptureStderr();
  auto prefs = Preferences::Open(file);
  std::string log = testing::internal::GetCapturedStderr();
  // The message has to name the copy the values came from, since the store file itself held none.
  ASSERT_EQ(Lines(log).size(), 1u) << log;
  EXPECT_NE(log.find("recovered them"), std::string::npos) << log;
  EXPECT_NE(log.find(backup.string()), std::string::npos) << log;
  EXPECT_EQ(prefs->GetInt("Coin"), 900);
  EXPECT_EQ(prefs->GetString("Nick"), "rider");
  prefs.reset();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Preferences::Open(file)->GetInt("Coin"), 900);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "recovered once, then a store like any other";

  // A player who reset the store later keeps it empty.
  Preferences::Open(file)->DeleteAll();
  // Moves the file's time five minutes ahead in place of waiting, so its last write is clearly
  // later than the stamp in the copy's name. It has to follow DeleteAll, whose own write would set
  // the time back to now.
  auto later = fs::file_time_type::clock::now() + std::chrono::minutes(5);
  fs::last_write_time(file, later);
  testing::internal::CaptureStderr();
  auto reset = Preferences::Open(file);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The copy with 900 coins still lies in the folder, so this shows that an old copy does not undo
  // a reset made after it.
  EXPECT_FALSE(reset->HasKey("Coin"));
}

}  // namespace
}  // namespace stuntline
