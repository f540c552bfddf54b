#pragma once
// A SQLite VFS of the tests' own over the system's default one: while it is alive it is the
// default, so every store opened in a test goes through it, and it fails the file operations it
// is told to fail with the error SQLite would see from the operating system (a full disk, a lock
// held elsewhere, no permission, a folder that takes no new files). It is still SQLite reading
// and writing real files; only the answers of the chosen calls change. Root, who ignores file
// modes, meets these errors too. It also counts the calls, failed ones included, so that a test
// can see how often the store made the disk flush.
#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

namespace kstest {

class FaultVfs {
 public:
  enum class Call { Open, Read, Write, Truncate, Sync, Lock, ShmMap, ShmLock };
  enum File : unsigned { kMain = 1, kWal = 2, kJournal = 4, kOther = 8, kAny = 15 };

  FaultVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "kickshot-fault";
    vfs_.pAppData = this;
    vfs_.szOsFile = static_cast<int>(InnerOffset() + static_cast<size_t>(base_->szOsFile));
    vfs_.xOpen = &FaultVfs::Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  /// From now on `call` on the files in `files` fails with `code` (an extended result code).
  void Fail(Call call, unsigned files, int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back({call, files, code});
  }
  /// A folder that takes no new files (read-only, or full to the last inode): only files that
  /// already exist open, and the shared-memory file of a WAL store cannot be made.
  void FolderTakesNoNewFiles() {
    std::lock_guard<std::mutex> lock(mutex_);
    noNewFiles_ = true;
  }
  /// How often `call` reached one of the files in `files` since the VFS was made.
  int Count(Call call, unsigned files) {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (unsigned bit = 0; bit < kKinds; ++bit)
      if (files & (1u << bit)) count += counts_[static_cast<int>(call)][bit];
    return count;
  }
  /// Every call answers as the system does again.
  void Heal() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    noNewFiles_ = false;
  }

 private:
  struct Fault {
    Call call;
    unsigned files;
    int code;
  };
  struct FaultFile {
    sqlite3_file base;
    FaultVfs* owner;
    unsigned kind;
  };

  static size_t InnerOffset() {
    return (sizeof(FaultFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
           alignof(std::max_align_t);
  }
  static FaultFile* Outer(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file); }
  static sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + InnerOffset());
  }

  int FaultFor(Call call, unsigned kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (unsigned bit = 0; bit < kKinds; ++bit)
      if (kind & (1u << bit)) ++counts_[static_cast<int>(call)][bit];
    if (call == Call::ShmMap && noNewFiles_ && (kind & kMain)) return SQLITE_CANTOPEN;
    for (const Fault& fault : faults_)
      if (fault.call == call && (fault.files & kind)) return fault.code;
    return SQLITE_OK;
  }
  bool RefusesNewFiles() {
    std::lock_guard<std::mutex> lock(mutex_);
    return noNewFiles_;
  }

  static unsigned KindOf(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return kMain;
    if (flags & SQLITE_OPEN_WAL) return kWal;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) return kJournal;
    return kOther;
  }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* outFlags) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    FaultFile* outer = Outer(file);
    outer->base.pMethods = nullptr;
    outer->owner = self;
    outer->kind = KindOf(flags);
    if (int code = self->FaultFor(Call::Open, outer->kind)) return code;
    if (self->RefusesNewFiles() && name != nullptr) {
      int exists = 0;
      self->base_->xAccess(self->base_, name, SQLITE_ACCESS_EXISTS, &exists);
      if (!exists) return SQLITE_CANTOPEN;
    }
    const int code = self->base_->xOpen(self->base_, name, Inner(file), flags, outFlags);
    if (Inner(file)->pMethods != nullptr) outer->base.pMethods = &kMethods;
    return code;
  }

  static int Close(sqlite3_file* f) {
    sqlite3_file* inner = Inner(f);
    return inner->pMethods->xClose(inner);
  }
  static int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (int code = Outer(f)->owner->FaultFor(Call::Read, Outer(f)->kind)) return code;
    return Inner(f)->pMethods->xRead(Inner(f), buffer, amount, offset);
  }
  static int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (int code = Outer(f)->owner->FaultFor(Call::Write, Outer(f)->kind)) return code;
    return Inner(f)->pMethods->xWrite(Inner(f), buffer, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int code = Outer(f)->owner->FaultFor(Call::Truncate, Outer(f)->kind)) return code;
    return Inner(f)->pMethods->xTruncate(Inner(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) {
    if (int code = Outer(f)->owner->FaultFor(Call::Sync, Outer(f)->kind)) return code;
    return Inner(f)->pMethods->xSync(Inner(f), flags);
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Inner(f)->pMethods->xFileSize(Inner(f), size);
  }
  static int Lock(sqlite3_file* f, int level) {
    if (int code = Outer(f)->owner->FaultFor(Call::Lock, Outer(f)->kind)) return code;
    return Inner(f)->pMethods->xLock(Inner(f), level);
  }
  static int Unlock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xUnlock(Inner(f), level);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
  }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (int code = Outer(f)->owner->FaultFor(Call::ShmMap, Outer(f)->kind)) return code;
    return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Giving a lock back never fails, or SQLite would keep one nobody can release.
    if ((flags & SQLITE_SHM_LOCK) != 0) {
      if (int code = Outer(f)->owner->FaultFor(Call::ShmLock, Outer(f)->kind)) return code;
    }
    return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
  }
  static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // No memory-mapped reads: every page comes through Read, where faults are injected.
    *out = nullptr;
    (void)f;
    (void)offset;
    (void)amount;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      &Close,
      &Read,
      &Write,
      &Truncate,
      &Sync,
      &FileSize,
      &Lock,
      &Unlock,
      &CheckReservedLock,
      &FileControl,
      &SectorSize,
      &DeviceCharacteristics,
      &ShmMap,
      &ShmLock,
      &ShmBarrier,
      &ShmUnmap,
      &Fetch,
      &Unfetch,
  };

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  std::mutex mutex_;
  std::vector<Fault> faults_;
  bool noNewFiles_ = false;
  static constexpr unsigned kKinds = 4;  // kMain, kWal, kJournal, kOther
  int counts_[static_cast<int>(Call::ShmLock) + 1][kKinds] = {};
};

}  // namespace kstest
