#pragma once
// A place that refuses writes the way a read-only folder, a read-only file or a
// full disk does, for as long as the object lives: an SQLite file system layer
// over the real one, made the default so the store goes through it unchanged.
// Unlike file permissions it also binds root, so these cases run in CI.
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cassert>
#include <string>

namespace stuntline {

enum class Fault {
  None,
  ReadOnlyFolder,  // no file can be created or deleted; existing files can be written
  ReadOnlyFile,    // existing database files open read-only
  FullDisk,        // files can be created, nothing can grow or be written
};

class FaultyVfs {
 public:
  explicit FaultyVfs(Fault fault) {
    Mode() = fault;
    real_ = sqlite3_vfs_find(nullptr);
    assert(real_);
    vfs_ = *real_;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "stuntline-faulty";
    vfs_.pAppData = real_;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    Mode() = Fault::None;
  }
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  /// Change the fault from now on (open files included).
  void Set(Fault fault) { Mode() = fault; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // SQLite keeps it valid until the file is closed
  };

  static std::atomic<Fault>& Mode() {
    static std::atomic<Fault> mode{Fault::None};
    return mode;
  }
  static sqlite3_vfs* Real(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
  static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(out);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = name;
    struct stat info;
    const bool exists = name && stat(name, &info) == 0;
    const Fault fault = Mode();
    if (fault == Fault::ReadOnlyFolder && name && !exists) return SQLITE_CANTOPEN;
    if (fault == Fault::ReadOnlyFile && exists && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = Real(vfs)->xOpen(Real(vfs), name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = Methods(file->real->pMethods->iVersion);
    return rc;
  }
  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (Mode() == Fault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
    return Real(vfs)->xDelete(Real(vfs), name, syncDir);
  }

  static const sqlite3_io_methods* Methods(int version) {
    static sqlite3_io_methods methods[4];
    static bool made = false;
    if (!made) {
      for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods& m = methods[v];
        m.iVersion = v;
        m.xClose = [](sqlite3_file* f) {
          int rc = Inner(f)->pMethods->xClose(Inner(f));
          f->pMethods = nullptr;
          return rc;
        };
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
          return Inner(f)->pMethods->xRead(Inner(f), p, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
          if (Mode() == Fault::FullDisk) return SQLITE_FULL;
          return Inner(f)->pMethods->xWrite(Inner(f), p, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
          sqlite3_int64 now = 0;
          if (Mode() == Fault::FullDisk && Inner(f)->pMethods->xFileSize(Inner(f), &now) == SQLITE_OK && size > now)
            return SQLITE_FULL;
          return Inner(f)->pMethods->xTruncate(Inner(f), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); };
        m.xLock = [](sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
          return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
          return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
          return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
        };
        if (v >= 2) {
          m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            // The real layer creates the shared-memory index itself, so a
            // folder that takes no new file is checked here; growing it writes.
            if (Mode() == Fault::FullDisk && extend) return SQLITE_IOERR_SHMSIZE;
            if (Mode() == Fault::ReadOnlyFolder) {
              const char* db = reinterpret_cast<File*>(f)->name;
              struct stat info;
              if (!db || stat((std::string(db) + "-shm").c_str(), &info) != 0) return SQLITE_CANTOPEN;
            }
            return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
          };
          m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
          };
          m.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
          m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
          };
        }
        if (v >= 3) {
          m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Inner(f)->pMethods->xFetch(Inner(f), at, n, out);
          };
          m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Inner(f)->pMethods->xUnfetch(Inner(f), at, p);
          };
        }
      }
      made = true;
    }
    return &methods[version < 1 ? 1 : version > 3 ? 3 : version];
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace stuntline
