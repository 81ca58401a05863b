#pragma once
// The preference store: the game's saved progress and settings, a map from a
// case-sensitive key to a 32-bit int, a 32-bit float or a string. Reads and writes
// touch only memory; a writer thread commits the writes to an SQLite file.
#include "platform/core/Service.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace stuntline {

/// The one type a stored key holds.
enum class PrefType { Int, Float, String };

/// Persistent key-value store for the game's progress and settings; safe to use from any thread.
class Preferences : public EngineService {
 public:
  /// One stored key and its value (only the field of its type is meaningful).
  struct Entry {
    std::string key;
    PrefType type = PrefType::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
  };

  /// Open or create the store at file (never null): a damaged or foreign file is replaced by its readable values and kept
  /// aside, a sound file that cannot be written gives its values in memory only, an unusable place an empty memory-only store.
  static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
  /// A store that lives in memory only.
  static std::unique_ptr<Preferences> InMemory();

  /// Drain the pending writes and close the file.
  ~Preferences() override;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// The int stored under key, or def when it is missing or not an int.
  int GetInt(const std::string& key, int def = 0) const;
  /// The float stored under key, or def when it is missing or not a float.
  float GetFloat(const std::string& key, float def = 0.0f) const;
  /// The string stored under key, or def when it is missing or not a string.
  std::string GetString(const std::string& key, const std::string& def = "") const;

  // Keys and strings are UTF-8 text; other bytes are refused with one log line
  // and a false result, and the key keeps what it held.
  /// Store an int under key, replacing any value of any type; false when the key is not UTF-8.
  bool SetInt(const std::string& key, int v);
  /// Store a float under key, replacing any value of any type; false when the key is not UTF-8.
  bool SetFloat(const std::string& key, float v);
  /// Store a string under key, replacing any value of any type; false when key or value is not UTF-8.
  bool SetString(const std::string& key, const std::string& v);

  /// True when key holds a value.
  bool HasKey(const std::string& key) const;
  /// The type key holds, or nothing when it is missing.
  std::optional<PrefType> TypeOf(const std::string& key) const;
  /// Remove key.
  void DeleteKey(const std::string& key);
  /// Remove every key.
  void DeleteAll();

  /// Every stored key with its value, sorted by key.
  std::vector<Entry> Snapshot() const;
  /// Block until every write made so far has been committed to the file (or its commit has failed).
  void Flush();

  /// The file the store was opened at (empty for InMemory).
  const std::filesystem::path& File() const { return file_; }
  /// True while writes reach the file (false for a memory-only store and after Shutdown).
  bool Persistent() const;

  /// Commit pending writes when the app goes to the background.
  void AppPaused(bool paused) override;
  /// Flush and close the file; later writes stay in memory.
  void Shutdown() override;

  /// Lets only Open and InMemory construct a store.
  class Key {
    Key() = default;
    friend class Preferences;
  };
  /// Used by Open and InMemory; call those instead.
  Preferences(Key, std::filesystem::path file);

 private:
  class Database;
  struct Value {
    PrefType type = PrefType::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
  };
  // A key as held in memory. A deleted key stays as a tombstone until the writer
  // has taken its deletion; dirty keys wait in dirty_ for the writer.
  struct Slot {
    Value value;
    bool present = true;
    bool dirty = false;
  };
  using SlotMap = std::map<std::string, Slot, std::less<>>;
  enum class WriteKind { Put, Delete };
  struct Write {
    WriteKind kind = WriteKind::Put;
    std::string key;
    Value value;
  };

  static bool Replace(const std::filesystem::path& file, const std::filesystem::path& replacement, const SlotMap& values,
                      std::filesystem::path& backup, std::string& problem);
  static void RecoverFromSetAside(const std::filesystem::path& file, Database& database, SlotMap& values);
  const Value* Find(const std::string& key) const;
  bool Put(const std::string& key, PrefType type, int i, float f, const std::string& s);
  void MarkDirty(SlotMap::iterator slot);
  std::size_t TakeDirty(std::vector<Write>& batch);
  void WriterLoop();

  std::filesystem::path file_;
  mutable std::mutex guard_;  // everything below but the database and the thread
  SlotMap values_;
  // Each key waits at most once, whatever the number of writes to it, so the
  // backlog is bounded by the number of keys, and a Set of an existing key allocates nothing.
  std::vector<SlotMap::iterator> dirty_;
  bool wipePending_ = false;  // DeleteAll has not reached the file yet
  std::uint64_t queuedSeq_ = 0;  // counts writes; the writer reports how far it got
  std::uint64_t doneSeq_ = 0;
  bool persistent_ = false;
  bool stopping_ = false;
  std::vector<std::string> unsaved_;  // what the writer could not commit when it stopped
  std::condition_variable wake_;
  std::condition_variable done_;

  std::unique_ptr<Database> database_;  // null for a memory-only store; used by the writer only
  std::thread writer_;
};

/// The game's data folder, always absolute: on Linux $XDG_DATA_HOME/stuntline (an
/// empty or relative value is skipped) or ~/.local/share/stuntline; elsewhere, and
/// when neither is set, where SDL keeps an app's files (a phone's internal storage),
/// then the account's home folder. Empty when there is nowhere to save.
std::filesystem::path DefaultDataDir();
/// The preference file inside a data folder.
std::filesystem::path DefaultPreferencesFile(const std::filesystem::path& dataDir);

}  // namespace stuntline
