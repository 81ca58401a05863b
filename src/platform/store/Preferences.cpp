#include "platform/store/Preferences.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#if defined(__unix__)
#include <pwd.h>
#include <unistd.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace stuntline {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kModule = "store";

// Codes of the type column. They are on players' disks: never change their meaning.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// How long the writer waits on another process holding the file, and between
// attempts once a commit has failed (disk full, file lost).
constexpr int kBusyTimeoutMs = 2000;
constexpr auto kRetryDelay = std::chrono::seconds(1);

int TypeCode(PrefType type) {
  switch (type) {
    case PrefType::Int: return kTypeInt;
    case PrefType::Float: return kTypeFloat;
    case PrefType::String: return kTypeString;
  }
  return kTypeInt;
}

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite's verdict that the bytes are not a sound database, as opposed to a
// place we cannot read or write (which must never get a good file moved aside).
bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Message(sqlite3* db, int rc) {
  const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text ? text : sqlite3_errstr(rc);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// A file: URI for SQLite, every byte outside the unreserved set escaped, so a
// '?' or '#' in a player's folder name is not read as a parameter.
std::string Uri(const fs::path& file, std::string_view parameters) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  uri += '?';
  uri += parameters;
  return uri;
}

// The newest modification of the file and its write-ahead log (a killed writer
// leaves its last commits in the log only).
std::optional<fs::file_time_type> LastWrite(const fs::path& file) {
  std::optional<fs::file_time_type> newest;
  for (std::string_view suffix : {"", "-wal"}) {
    std::error_code ec;
    auto at = fs::last_write_time(WithSuffix(file, suffix), ec);
    if (!ec && (!newest || at > *newest)) newest = at;
  }
  return newest;
}

// Cuts a list of keys for a log line.
std::string FewKeys(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t n = 0; n < keys.size() && n < kShown; ++n) {
    if (n) text += ", ";
    text += Excerpt(keys[n], 40);
  }
  if (keys.size() > kShown) text += fmt::format(" and {} more", keys.size() - kShown);
  return text;
}

// <file>.corrupt-YYYYmmdd-HHMMSS, with -2, -3... when that name is taken, so an
// earlier backup is never overwritten.
fs::path BackupName(const fs::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(WithSuffix(candidate, "-wal"), ec); ++n) {
    candidate = WithSuffix(base, "-" + std::to_string(n));
  }
  return candidate;
}

// The moment a set-aside copy was made, read back from its name.
std::optional<std::time_t> BackupStamp(const fs::path& backup, const fs::path& file) {
  const std::string prefix = file.filename().string() + ".corrupt-";
  const std::string name = backup.filename().string();
  if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + 15) return std::nullopt;
  std::tm local{};
  const std::string stamp = name.substr(prefix.size(), 15);
  const char* end = strptime(stamp.c_str(), "%Y%m%d-%H%M%S", &local);
  if (!end || *end) return std::nullopt;
  local.tm_isdst = -1;
  std::time_t at = std::mktime(&local);
  return at == -1 ? std::nullopt : std::optional(at);
}

// The set-aside copy with the latest stamp, if any.
std::optional<std::pair<fs::path, std::time_t>> NewestBackup(const fs::path& file) {
  std::optional<std::pair<fs::path, std::time_t>> newest;
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
    if (auto stamp = BackupStamp(path, file); stamp && (!newest || *stamp >= newest->second)) newest.emplace(path, *stamp);
  }
  return newest;
}

void RemoveWithSidecars(const fs::path& file) {
  std::error_code ec;
  for (std::string_view suffix : {"", "-wal", "-journal", "-shm"}) fs::remove(WithSuffix(file, suffix), ec);
}

// Moves the file and its write-ahead log aside; a stale log left at the path
// would be replayed into the fresh store.
bool MoveAside(const fs::path& file, const fs::path& backup, std::string& error) {
  std::error_code ec;
  fs::rename(file, backup, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (std::string_view sidecar : {"-wal", "-journal"}) {
    fs::path from = WithSuffix(file, sidecar);
    if (fs::exists(from, ec)) fs::rename(from, WithSuffix(backup, sidecar), ec);
  }
  fs::remove(WithSuffix(file, "-shm"), ec);
  return true;
}

}  // namespace

// The SQLite side: one connection, used by Open on the opening thread and then by
// the writer thread alone.
class Preferences::Database {
 public:
  enum class Status { Ok, ReadOnly, Corrupt, Unusable };

  struct Opened {
    Status status = Status::Unusable;
    std::unique_ptr<Database> database;  // set when status is Ok
    SlotMap values;                      // every readable row, even of a corrupt file
    std::size_t skippedRows = 0;
    std::string reason;
  };

  /// Read a file without writing a byte to it: check it is a sound store of
  /// ours and take its rows (every readable one, even of a damaged file).
  /// Status Ok here means sound and ours; nothing is opened for writing.
  static Opened Inspect(const fs::path& file) {
    Opened result;
    // A read-only place or a full disk cannot give a WAL file its shared-memory
    // index; an immutable open reads the file without one.
    Connection db;
    int rc = SQLITE_OK;
    for (std::string_view mode : {"mode=ro", "mode=ro&immutable=1"}) {
      sqlite3* raw = nullptr;
      rc = sqlite3_open_v2(Uri(file, mode).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      db.reset(raw);
      if (rc == SQLITE_OK) rc = Query(db.get(), "PRAGMA quick_check", &result.reason);
      if (rc == SQLITE_OK || IsCorruption(rc)) break;
    }
    if (rc != SQLITE_OK && !IsCorruption(rc)) {
      result.status = Status::Unusable;
      result.reason = "cannot read the file: " + Message(db.get(), rc);
      return result;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (rc != SQLITE_OK || result.reason != "ok") {
      result.status = Status::Corrupt;
      result.reason = rc != SQLITE_OK ? Message(db.get(), rc) : "integrity check: " + result.reason;
      std::replace(result.reason.begin(), result.reason.end(), '\n', ' ');  // the error stays one line
      // Keep whatever rows can still be read; the rest is lost with the damage.
      ReadRows(db.get(), result);
      return result;
    }
    result.reason.clear();
    // Another program's database is not ours to add a table to.
    std::string others;
    rc = Query(db.get(),
               "SELECT group_concat(name, ', ') FROM sqlite_master WHERE type IN ('table', 'view', 'trigger') "
               "AND name <> 'prefs' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
               &others);
    if (rc != SQLITE_OK) {
      result.status = IsCorruption(rc) ? Status::Corrupt : Status::Unusable;
      result.reason = "cannot read the schema: " + Message(db.get(), rc);
      return result;
    }
    if (!others.empty()) {
      result.status = Status::Corrupt;
      result.reason = "it is another program's database (tables " + Excerpt(others, 80) + ")";
      return result;
    }
    std::string tables;
    rc = Query(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables);
    if (rc != SQLITE_OK) {
      result.status = Status::Unusable;
      result.reason = "cannot read the schema: " + Message(db.get(), rc);
      return result;
    }
    if (tables != "0") {
      rc = ReadRows(db.get(), result);
      if (rc != SQLITE_OK) {
        // A table of some other layout: not a preference store either.
        result.status = IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? Status::Corrupt : Status::Unusable;
        result.reason = "cannot read the table prefs: " + Message(db.get(), rc);
        return result;
      }
    }
    result.status = Status::Ok;
    return result;
  }

  /// Open file for reading and writing, check it and read its rows. A sound file
  /// that cannot be written (read-only, full disk) gives ReadOnly with its values.
  static Opened Open(const fs::path& file) {
    std::error_code ec;
    const bool existed = fs::exists(file, ec) || ec;
    Opened result;
    if (existed) {
      // Everything is checked before the first write, so a file that is not ours
      // goes aside exactly as it was.
      result = Inspect(file);
      if (result.status != Status::Ok) return result;
    }
    // From here a failure is the place's, not the file's: the values read stay.
    auto cannotWrite = [&](std::string reason) {
      result.status = existed ? Status::ReadOnly : Status::Unusable;
      result.reason = std::move(reason);
      return std::move(result);
    };
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) return cannotWrite(Message(db.get(), rc));
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    auto fail = [&](int code, std::string_view what) {
      if (IsCorruption(code)) {
        result.status = Status::Corrupt;
        result.reason = fmt::format("{}: {}", what, Message(db.get(), code));
        return std::move(result);
      }
      return cannotWrite(fmt::format("{}: {}", what, Message(db.get(), code)));
    };
    if (sqlite3_db_readonly(db.get(), "main") == 1) return cannotWrite("the file is read-only");
    // WAL with synchronous=NORMAL: a commit costs no fsync and a killed process
    // loses nothing that was committed.
    std::string mode;
    rc = Query(db.get(), "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, "cannot switch to WAL");
    if (mode != "wal") LogWarning(kModule, "'{}' runs in journal mode '{}', not WAL", file.string(), mode);
    rc = Query(db.get(), "PRAGMA synchronous=NORMAL", nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot set synchronous");
    rc = Query(db.get(), "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
               nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the table");

    auto database = std::make_unique<Database>();
    database->db_ = std::move(db);
    if (!database->PrepareWrites()) {
      return cannotWrite(std::string("cannot prepare writes: ") + sqlite3_errmsg(database->db_.get()));
    }
    result.status = Status::Ok;
    result.database = std::move(database);
    return result;
  }

  /// In one transaction, empty the table when wipe is set, then apply writes[0, count); false (rolled back) on failure.
  bool Commit(bool wipe, const std::vector<Write>& writes, std::size_t count) {
    if (!Run(begin_.get())) return Abort();
    if (wipe && !Run(deleteAll_.get())) return Abort();
    for (std::size_t n = 0; n < count; ++n) {
      const Write& write = writes[n];
      bool ok = true;
      if (write.kind == WriteKind::Put) {
        ok = Insert(write.key, write.value);
      } else {
        sqlite3_bind_text64(delete_.get(), 1, write.key.data(), write.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        ok = Run(delete_.get());
      }
      if (!ok) return Abort();
    }
    return Run(commit_.get()) || Abort();
  }

  /// SQLite's message for the last failure.
  std::string LastError() const { return lastError_; }

 private:
  // Runs sql and keeps the first column of its first row in firstValue.
  static int Query(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      if (first && firstValue) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        *firstValue = text ? reinterpret_cast<const char*>(text) : "";
      }
      first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Reads every row it can; a row of an unknown type, a value that does not fit
  // its type or text that is not UTF-8 is skipped (a hand-edited or damaged file,
  // another tool's bytes).
  static int ReadRows(sqlite3* db, Opened& result) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    Statement rows(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = rows.get();
      int keyType = sqlite3_column_type(row, 0);
      int typeType = sqlite3_column_type(row, 1);
      int valueType = sqlite3_column_type(row, 2);
      if (keyType != SQLITE_TEXT || typeType != SQLITE_INTEGER) {
        ++result.skippedRows;
        continue;
      }
      const auto* keyBytes = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      std::string key(keyBytes ? keyBytes : "", sqlite3_column_bytes(row, 0));
      if (!IsValidUtf8(key)) {
        ++result.skippedRows;
        continue;
      }
      Value value;
      bool ok = false;
      switch (sqlite3_column_int64(row, 1)) {
        case kTypeInt: {
          sqlite3_int64 number = sqlite3_column_int64(row, 2);
          value.type = PrefType::Int;
          value.i = static_cast<int>(number);
          ok = valueType == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX;
          break;
        }
        case kTypeFloat:
          value.type = PrefType::Float;
          if (valueType == SQLITE_FLOAT) {
            // Written from double(float), so the narrowing is exact.
            value.f = static_cast<float>(sqlite3_column_double(row, 2));
            ok = true;
          } else if (valueType == SQLITE_INTEGER) {
            // A NaN, which SQLite would turn into NULL, is kept as its bits.
            value.f = std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(row, 2)));
            ok = true;
          }
          break;
        case kTypeString:
          value.type = PrefType::String;
          if (valueType == SQLITE_TEXT) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            int size = sqlite3_column_bytes(row, 2);
            if (bytes && size > 0) value.s.assign(bytes, size);
            ok = IsValidUtf8(value.s);
          }
          break;
        default: break;
      }
      if (ok) {
        result.values.insert_or_assign(std::move(key), Slot{std::move(value)});
      } else {
        ++result.skippedRows;
      }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  bool PrepareWrites() {
    auto prepare = [&](Statement& statement, const char* sql) {
      sqlite3_stmt* raw = nullptr;
      int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      statement.reset(raw);
      return rc == SQLITE_OK;
    };
    // IMMEDIATE takes the write lock up front, so a second instance of the game
    // waits on the busy timeout instead of failing halfway through a batch.
    return prepare(begin_, "BEGIN IMMEDIATE") && prepare(commit_, "COMMIT") &&
           prepare(rollback_, "ROLLBACK") &&
           prepare(insert_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)") &&
           prepare(delete_, "DELETE FROM prefs WHERE key = ?1") && prepare(deleteAll_, "DELETE FROM prefs");
  }

  bool Insert(const std::string& key, const Value& value) {
    sqlite3_stmt* insert = insert_.get();
    sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(insert, 2, TypeCode(value.type));
    switch (value.type) {
      case PrefType::Int: sqlite3_bind_int(insert, 3, value.i); break;
      case PrefType::Float:
        if (std::isnan(value.f)) {
          sqlite3_bind_int64(insert, 3, std::bit_cast<std::uint32_t>(value.f));
        } else {
          sqlite3_bind_double(insert, 3, static_cast<double>(value.f));
        }
        break;
      case PrefType::String:
        sqlite3_bind_text64(insert, 3, value.s.data(), value.s.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    return Run(insert);
  }

  bool Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    lastError_ = Message(db_.get(), rc);
    return false;
  }

  bool Abort() {
    if (!sqlite3_get_autocommit(db_.get())) {
      sqlite3_step(rollback_.get());
      sqlite3_reset(rollback_.get());
    }
    return false;
  }

  // Declared first so it is closed after the statements are finalized.
  Connection db_;
  Statement begin_, commit_, rollback_, insert_, delete_, deleteAll_;
  std::string lastError_;
};

bool Preferences::Replace(const fs::path& file, const fs::path& replacement, const SlotMap& values, fs::path& backup,
                          std::string& problem) {
  // The salvaged store is built complete under another name first; the damaged
  // file goes aside only then, and the new one takes its place by a rename.
  // A kill at any step leaves either the damaged file (salvaged again at the
  // next start) or the finished replacement (moved in at the next start).
  RemoveWithSidecars(replacement);
  {
    Database::Opened fresh = Database::Open(replacement);
    if (fresh.status != Database::Status::Ok) {
      problem = "cannot create '" + replacement.string() + "': " + fresh.reason;
      RemoveWithSidecars(replacement);
      return false;
    }
    std::vector<Write> batch;
    for (const auto& [key, slot] : values) batch.push_back(Write{WriteKind::Put, key, slot.value});
    if (!batch.empty() && !fresh.database->Commit(true, batch, batch.size())) {
      problem = "cannot write the kept values: " + fresh.database->LastError();
      fresh.database.reset();
      RemoveWithSidecars(replacement);
      return false;
    }
  }  // closed: its log is folded into the file
  backup = BackupName(file);
  if (!MoveAside(file, backup, problem)) {
    RemoveWithSidecars(replacement);
    return false;
  }
  return MoveAside(replacement, file, problem);
}

void Preferences::RecoverFromSetAside(const fs::path& file, Database& database, SlotMap& values) {
  // An empty store next to a set-aside copy made after its last write is what a
  // repair interrupted by an older game leaves: the values sit in the copy only.
  // A store emptied on purpose was written after any copy, so it stays empty.
  constexpr auto kSlack = std::chrono::seconds(5);  // the copy's stamp is taken just before the fresh store is made
  auto newest = NewestBackup(file);
  auto lastWrite = LastWrite(file);
  if (!newest || !lastWrite) return;
  const auto setAside = std::chrono::system_clock::from_time_t(newest->second);
  // The file clock's time as the system clock's, the same way on every C++
  // library (the web's has no file_clock::to_sys).
  const auto written = std::chrono::system_clock::now() +
                       std::chrono::duration_cast<std::chrono::system_clock::duration>(*lastWrite -
                                                                                       std::chrono::file_clock::now());
  if (written > setAside + kSlack) return;
  Database::Opened copy = Database::Inspect(newest->first);
  if (copy.values.empty()) return;
  std::vector<Write> batch;
  for (const auto& [key, slot] : copy.values) batch.push_back(Write{WriteKind::Put, key, slot.value});
  if (!database.Commit(false, batch, batch.size())) {
    LogError(kModule, "'{}' is empty but '{}', set aside after its last write, holds {} values; cannot copy them back: {}",
             file.string(), newest->first.string(), copy.values.size(), database.LastError());
    return;
  }
  LogWarning(kModule, "'{}' was empty but '{}', set aside after its last write, held {} values; recovered them",
             file.string(), newest->first.string(), copy.values.size());
  values = std::move(copy.values);
}

Preferences::Preferences(Key, fs::path file) : file_(std::move(file)) {}

Preferences::~Preferences() { Shutdown(); }

std::unique_ptr<Preferences> Preferences::InMemory() { return std::make_unique<Preferences>(Key{}, fs::path()); }

std::unique_ptr<Preferences> Preferences::Open(const fs::path& file) {
  auto prefs = std::make_unique<Preferences>(Key{}, file);
  const std::string name = file.string();

  if (file.empty()) {
    // SQLite would open a private temporary file, which looks saved but is not.
    LogError(kModule, "no preference file given; progress and settings will not be saved");
    return prefs;
  }
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      LogError(kModule, "cannot create the folder '{}' ({}); progress and settings will not be saved",
               file.parent_path().string(), ec.message());
      return prefs;
    }
  }

  // A repair stopped between setting the damaged file aside and putting the
  // salvaged store in its place leaves only the salvaged store: finish the move.
  const fs::path replacement = WithSuffix(file, ".salvage");
  if (fs::exists(replacement, ec)) {
    std::string moveError;
    if (!fs::exists(file, ec) && MoveAside(replacement, file, moveError)) {
      LogWarning(kModule, "'{}' was being repaired when the game stopped; put the salvaged values in place", name);
    } else {
      // Still being built when the game stopped: the damaged file is still there
      // and is salvaged again below.
      RemoveWithSidecars(replacement);
    }
  }

  Database::Opened opened = Database::Open(file);
  if (opened.status == Database::Status::Corrupt) {
    SlotMap salvaged = std::move(opened.values);
    std::string reason = std::move(opened.reason);
    std::string problem;
    fs::path backup;
    if (!Replace(file, replacement, salvaged, backup, problem)) {
      LogError(kModule, "'{}' is damaged ({}) and cannot be replaced ({}); progress and settings will not be saved",
               name, reason, problem);
      prefs->values_ = std::move(salvaged);
      return prefs;
    }
    opened = Database::Open(file);
    std::string kept = salvaged.empty() ? "" : fmt::format(", keeping {} readable values", salvaged.size());
    LogError(kModule, "'{}' is not a usable preference store ({}); moved it to '{}' and started a fresh one{}", name,
             reason, backup.string(), kept);
    if (opened.status != Database::Status::Ok) opened.values = std::move(salvaged);
  } else if (opened.status == Database::Status::Ok && opened.values.empty()) {
    RecoverFromSetAside(file, *opened.database, opened.values);
  }

  switch (opened.status) {
    case Database::Status::Ok: break;
    case Database::Status::ReadOnly:
      LogError(kModule, "'{}' is read-only; changes to progress and settings will not be saved", name);
      break;
    case Database::Status::Corrupt:
    case Database::Status::Unusable:
      LogError(kModule, "cannot use '{}' ({}); progress and settings will not be saved", name, opened.reason);
      break;
  }
  if (opened.skippedRows > 0) {
    LogWarning(kModule, "'{}': skipped {} rows that are not preference values", name, opened.skippedRows);
  }

  prefs->values_ = std::move(opened.values);
  if (opened.status == Database::Status::Ok) {
    prefs->database_ = std::move(opened.database);
    prefs->persistent_ = true;
    prefs->writer_ = std::thread(&Preferences::WriterLoop, prefs.get());
  }
  return prefs;
}

const Preferences::Value* Preferences::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() || !it->second.present ? nullptr : &it->second.value;
}

int Preferences::GetInt(const std::string& key, int def) const {
  std::lock_guard lock(guard_);
  const Value* value = Find(key);
  return value && value->type == PrefType::Int ? value->i : def;
}

float Preferences::GetFloat(const std::string& key, float def) const {
  std::lock_guard lock(guard_);
  const Value* value = Find(key);
  return value && value->type == PrefType::Float ? value->f : def;
}

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
  std::lock_guard lock(guard_);
  const Value* value = Find(key);
  return value && value->type == PrefType::String ? value->s : def;
}

bool Preferences::HasKey(const std::string& key) const {
  std::lock_guard lock(guard_);
  return Find(key) != nullptr;
}

std::optional<PrefType> Preferences::TypeOf(const std::string& key) const {
  std::lock_guard lock(guard_);
  const Value* value = Find(key);
  return value ? std::optional(value->type) : std::nullopt;
}

void Preferences::MarkDirty(SlotMap::iterator slot) {
  if (!slot->second.dirty) {
    slot->second.dirty = true;
    dirty_.push_back(slot);
  }
  ++queuedSeq_;
}

bool Preferences::Put(const std::string& key, PrefType type, int i, float f, const std::string& s) {
  if (!IsValidUtf8(key) || (type == PrefType::String && !IsValidUtf8(s))) {
    LogError(kModule, "refused to store {} under a key{}: it is not UTF-8 text", type == PrefType::String ? "a string" : "a value",
             IsValidUtf8(key) ? " '" + Excerpt(key, 40) + "'" : "");
    return false;
  }
  {
    std::lock_guard lock(guard_);
    auto [it, added] = values_.try_emplace(key);
    Slot& slot = it->second;
    Value& value = slot.value;
    if (!added && slot.present && value.type == type) {
      bool same = type == PrefType::Int     ? value.i == i
                  : type == PrefType::Float ? std::bit_cast<std::uint32_t>(value.f) == std::bit_cast<std::uint32_t>(f)
                                            : value.s == s;
      if (same) return true;
    }
    slot.present = true;
    value.type = type;
    value.i = i;
    value.f = f;
    value.s.assign(s);  // keeps its capacity when a shorter or empty string comes
    if (!persistent_) return true;
    MarkDirty(it);
  }
  wake_.notify_one();
  return true;
}

bool Preferences::SetInt(const std::string& key, int v) { return Put(key, PrefType::Int, v, 0.0f, {}); }

bool Preferences::SetFloat(const std::string& key, float v) { return Put(key, PrefType::Float, 0, v, {}); }

bool Preferences::SetString(const std::string& key, const std::string& v) {
  return Put(key, PrefType::String, 0, 0.0f, v);
}

void Preferences::DeleteKey(const std::string& key) {
  {
    std::lock_guard lock(guard_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return;
    if (!persistent_) {
      values_.erase(it);
      return;
    }
    it->second.present = false;
    MarkDirty(it);
  }
  wake_.notify_one();
}

void Preferences::DeleteAll() {
  {
    std::lock_guard lock(guard_);
    dirty_.clear();  // before the map: it holds iterators into it
    values_.clear();
    if (!persistent_) return;
    wipePending_ = true;
    ++queuedSeq_;
  }
  wake_.notify_one();
}

std::vector<Preferences::Entry> Preferences::Snapshot() const {
  std::lock_guard lock(guard_);
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, slot] : values_) {
    if (slot.present) entries.push_back(Entry{key, slot.value.type, slot.value.i, slot.value.f, slot.value.s});
  }
  return entries;
}

void Preferences::Flush() {
  // Only a running writer counts writes, and it answers every one before it stops,
  // so this returns at once for a memory-only or shut-down store.
  std::unique_lock lock(guard_);
  std::uint64_t target = queuedSeq_;
  done_.wait(lock, [&] { return doneSeq_ >= target; });
}

bool Preferences::Persistent() const {
  std::lock_guard lock(guard_);
  return persistent_;
}

void Preferences::AppPaused(bool paused) {
  // A phone may kill a backgrounded app without warning.
  if (paused) Flush();
}

void Preferences::Shutdown() {
  {
    std::lock_guard lock(guard_);
    if (!writer_.joinable()) return;
    persistent_ = false;
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
  database_.reset();
  std::lock_guard lock(guard_);
  if (!unsaved_.empty()) {
    LogError(kModule, "closing '{}' with {} changes not saved: {}", file_.string(), unsaved_.size(), FewKeys(unsaved_));
    unsaved_.clear();
  }
}

std::size_t Preferences::TakeDirty(std::vector<Write>& batch) {
  std::size_t count = 0;
  for (SlotMap::iterator it : dirty_) {
    if (count == batch.size()) batch.emplace_back();
    Write& write = batch[count++];
    Slot& slot = it->second;
    write.key.assign(it->first);
    write.kind = slot.present ? WriteKind::Put : WriteKind::Delete;
    if (slot.present) {
      write.value.type = slot.value.type;
      write.value.i = slot.value.i;
      write.value.f = slot.value.f;
      write.value.s.assign(slot.value.s);
      slot.dirty = false;
    } else {
      values_.erase(it);
    }
  }
  dirty_.clear();
  return count;
}

void Preferences::WriterLoop() {
  std::vector<Write> batch;  // reused: its strings keep their capacity
  bool failing = false;      // the last commit failed: the file lags behind memory
  std::set<std::string, std::less<>> lagging;  // keys changed since the last good commit, while failing
  std::unique_lock lock(guard_);
  for (;;) {
    if (failing) {
      wake_.wait_for(lock, kRetryDelay, [&] { return stopping_; });
    } else {
      wake_.wait(lock, [&] { return !dirty_.empty() || wipePending_ || stopping_; });
      if (dirty_.empty() && !wipePending_) break;  // stopping, nothing left
    }
    std::uint64_t seq = queuedSeq_;
    const bool wipeAsked = wipePending_;
    bool wipe = wipePending_ || failing;
    wipePending_ = false;
    std::size_t count = TakeDirty(batch);
    // What cannot be committed is noted for the last message, only once commits
    // fail, and before a failing writer's batch is replaced by every value.
    auto noteLagging = [&] {
      for (std::size_t n = 0; n < count; ++n) lagging.insert(batch[n].key);
      if (wipeAsked) lagging.insert("(deleting every key)");
    };
    if (failing) {
      noteLagging();
      // What failed before is unknown to the file: write everything again.
      count = 0;
      for (const auto& [key, slot] : values_) {
        if (count == batch.size()) batch.emplace_back();
        batch[count++] = Write{WriteKind::Put, key, slot.value};
      }
    }
    lock.unlock();
    bool ok = database_->Commit(wipe, batch, count);
#ifdef __EMSCRIPTEN__
    // A page's files live in memory until the page copies them to the
    // browser's storage: it is told after every commit.
    if (ok) MAIN_THREAD_ASYNC_EM_ASM({ if (Module.stuntlineSaved) Module.stuntlineSaved(); });
#endif
    if (!ok && !failing) {
      LogError(kModule, "cannot save to '{}' ({}); retrying", file_.string(), database_->LastError());
    } else if (ok && failing) {
      LogInfo(kModule, "saving to '{}' works again", file_.string());
    }
    lock.lock();
    if (!ok && !failing) noteLagging();
    if (ok) lagging.clear();
    failing = !ok;
    doneSeq_ = seq;
    done_.notify_all();
    if (stopping_ && (failing || (dirty_.empty() && !wipePending_))) break;
  }
  if (failing) {
    for (SlotMap::iterator it : dirty_) lagging.insert(it->first);
    unsaved_.assign(lagging.begin(), lagging.end());
  }
}

namespace {

// Where SDL keeps an app's files: a phone's internal storage, the user's
// application data elsewhere; empty when it has none.
fs::path PlatformDataDir() {
  char* pref = SDL_GetPrefPath("", "stuntline");
  if (!pref) return {};
  fs::path dir = fs::path(pref).lexically_normal();
  SDL_free(pref);
  if (!dir.has_filename()) dir = dir.parent_path();
  return dir.is_absolute() ? dir : fs::path();
}

}  // namespace

fs::path DefaultDataDir() {
#if defined(__linux__) && !defined(__ANDROID__)
  const auto absolute = [](const char* var) {
    const char* value = std::getenv(var);
    return value && *value && fs::path(value).is_absolute() ? fs::path(value) : fs::path();
  };
  if (fs::path xdg = absolute("XDG_DATA_HOME"); !xdg.empty()) return xdg / "stuntline";
  if (fs::path home = absolute("HOME"); !home.empty()) return home / ".local" / "share" / "stuntline";
  // No usable HOME: the account's own home folder.
  if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && fs::path(account->pw_dir).is_absolute())
    return fs::path(account->pw_dir) / ".local" / "share" / "stuntline";
  // SDL reads the same variables, and would make a relative one's folder under
  // the working directory: it is asked only when neither is set.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if ((xdg && *xdg) || (home && *home)) return {};
#endif
  return PlatformDataDir();
}

fs::path DefaultPreferencesFile(const fs::path& dataDir) { return dataDir / "prefs.sqlite"; }

}  // namespace stuntline
