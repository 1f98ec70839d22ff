// A test seam over SQLite's file layer of the system. While `Full` is set it refuses
// every write as a full disk refuses it (SQLITE_FULL), and the shared-memory index
// cannot grow (its file is made, as the system makes it, but growing it fails with
// ENOSPC, which SQLite reports as a disk I/O error). `Synced` turns true whenever the
// thread that made the seam makes a file reach the disk (fsync), so a test can tell
// which of its calls wait for it; syncs on the store's own threads are not its calls.
// It is SQLite's default for as long as it lives, so a store opened meanwhile goes
// through it.
//
//   Kelvar_Test::Disk_Seam disk;
//   auto store = Engine::Key_Value_Store::Open(file, problem);
//   disk.Full = true;   // saves fail now ...
//   disk.Full = false;  // ... and land again
//   disk.Synced = false; store->Set_Int("k", 1);  // did that write wait for the disk?
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace Kelvar_Test {

class Disk_Seam {
 public:
  Disk_Seam() : Real_(sqlite3_vfs_find(nullptr)) {
    Vfs_ = *Real_;
    Vfs_.zName = "kelvar-full-disk";
    Vfs_.szOsFile = static_cast<int>(sizeof(File_Shim)) + Real_->szOsFile;
    Vfs_.pAppData = this;
    Vfs_.xOpen = &Open;
    Methods_ = Make_Methods();
    Current = this;
    sqlite3_vfs_register(&Vfs_, 1);
  }
  ~Disk_Seam() {
    sqlite3_vfs_unregister(&Vfs_);
    sqlite3_vfs_register(Real_, 1);
    Current = nullptr;
  }
  Disk_Seam(const Disk_Seam&) = delete;
  Disk_Seam& operator=(const Disk_Seam&) = delete;

  std::atomic<bool> Full = false;
  std::atomic<bool> Synced = false;

 private:
  struct File_Shim {
    sqlite3_file Base;
    sqlite3_file* Real;  // follows the shim in the same allocation
  };
  static inline Disk_Seam* Current = nullptr;
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File_Shim*>(file)->Real; }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    auto* self = static_cast<Disk_Seam*>(vfs->pAppData);
    auto* shim = reinterpret_cast<File_Shim*>(file);
    shim->Real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int result = self->Real_->xOpen(self->Real_, name, shim->Real, flags, out_flags);
    shim->Base.pMethods = shim->Real->pMethods ? &self->Methods_ : nullptr;
    return result;
  }

  // Each method passes the call on to the real file; writes fail while the disk is full,
  // and a sync is noted.
  static sqlite3_io_methods Make_Methods() {
    sqlite3_io_methods m{};
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      return Current->Full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
    m.xSync = [](sqlite3_file* f, int flags) {
      if (std::this_thread::get_id() == Current->Test_Thread_) Current->Synced = true;
      return Real(f)->pMethods->xSync(Real(f), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
    m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
    m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    m.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
      if (!Current->Full || !e) return Real(f)->pMethods->xShmMap(Real(f), i, s, e, p);
      // Made, or mapped where it already is; growing it is what a full disk refuses.
      const int result = Real(f)->pMethods->xShmMap(Real(f), i, s, 0, p);
      if (result != SQLITE_OK || *p) return result;
      errno = ENOSPC;
      return SQLITE_IOERR_SHMSIZE;
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
    m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
    return m;
  }

  sqlite3_vfs* Real_;
  std::thread::id Test_Thread_ = std::this_thread::get_id();
  sqlite3_vfs Vfs_{};
  sqlite3_io_methods Methods_{};
};

}  // namespace Kelvar_Test
