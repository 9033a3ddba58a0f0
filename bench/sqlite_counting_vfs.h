/*
 * Puts a counting layer between SQLite and its default VFS. Once install() has run, opening a file
 * goes through open(), which opens the real file and gives SQLite a method table that forwards
 * each call to it. Writes add their size to one process-wide total, which written() returns. Call
 * install() before opening the database to be measured, and take the difference of two written()
 * values, since the total is never reset.
 */
#pragma once
// A SQLite VFS over the default one that counts the bytes written to every
// file (database, WAL, journal). Registered as the default, so a Store opened
// afterwards writes through it.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>

namespace lunobe::bench {

class CountingVfs {
 public:
  static uint64_t written() { return bytes().load(); }
  static void install() {
    static bool done = false;
    if (done) return;
    done = true;
    // Must come before the registration below: afterwards the default would be this VFS, and
    // open() would call itself without end.
    real() = sqlite3_vfs_find(nullptr);
    // A copy, so everything but the name, the file size and xOpen stays the default's. It is
    // static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs = *real();
    vfs.zName = "counting";
    // SQLite allocates szOsFile bytes for each file, so this makes room for our File with the real
    // VFS's file right behind it.
    vfs.szOsFile = int(sizeof(File)) + real()->szOsFile;
    vfs.xOpen = &open;
    sqlite3_vfs_register(&vfs, 1);
  }

 private:
  struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer that is cast to File.
    sqlite3_file base;
    sqlite3_file* inner;
  };
  static std::atomic<uint64_t>& bytes() {
    static std::atomic<uint64_t> b{0};
    return b;
  }
  static sqlite3_vfs*& real() {
    static sqlite3_vfs* r = nullptr;
    return r;
  }
  static sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The real file starts just past our File, in the same SQLite allocation, so it needs no
    // freeing of its own.
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = real()->xOpen(real(), name, file->inner, flags, outFlags);
    // A null table tells SQLite not to call xClose on this file.
    file->base.pMethods = (rc == SQLITE_OK && file->inner->pMethods) ? methods(file->inner->pMethods) : nullptr;
    return rc;
  }

  static const sqlite3_io_methods* methods(const sqlite3_io_methods* inner) {
    // Built once, on the first successful open, and shared by later files. That works for
    // forwarding because each function looks up the real methods through the file it is given.
    static sqlite3_io_methods m = [inner] {
      sqlite3_io_methods x{};
      // SQLite uses the shared-memory methods from version 2 and xFetch and xUnfetch from version
      // 3, so the real version keeps it from calling ones the real file lacks.
      x.iVersion = inner->iVersion;
      x.xClose = [](sqlite3_file* f) { return in(f)->pMethods->xClose(in(f)); };
      x.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return in(f)->pMethods->xRead(in(f), p, n, o); };
      x.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        // Adds the requested size before the write runs, so a write that fails is counted too.
        bytes() += uint64_t(n);
        return in(f)->pMethods->xWrite(in(f), p, n, o);
      };
      x.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return in(f)->pMethods->xTruncate(in(f), s); };
      x.xSync = [](sqlite3_file* f, int fl) { return in(f)->pMethods->xSync(in(f), fl); };
      x.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return in(f)->pMethods->xFileSize(in(f), s); };
      x.xLock = [](sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); };
      x.xUnlock = [](sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); };
      x.xCheckReservedLock = [](sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); };
      x.xFileControl = [](sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); };
      x.xSectorSize = [](sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); };
      x.xDeviceCharacteristics = [](sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); };
      x.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** pp) {
        return in(f)->pMethods->xShmMap(in(f), pg, sz, ext, pp);
      };
      x.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return in(f)->pMethods->xShmLock(in(f), o, n, fl); };
      x.xShmBarrier = [](sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); };
      x.xShmUnmap = [](sqlite3_file* f, int d) { return in(f)->pMethods->xShmUnmap(in(f), d); };
      x.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** pp) {
        return in(f)->pMethods->xFetch(in(f), o, n, pp);
      };
      x.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return in(f)->pMethods->xUnfetch(in(f), o, p); };
      return x;
    }();
    return &m;
  }
};

}  // namespace lunobe::bench
