/*
 * Wraps the system's SQLite VFS so that a process-wide state can make file operations fail on
 * demand. Name() registers the wrapper, after which SQLite calls Open, and each opened file
 * carries the system's own file behind a small header. The per-file functions forward to that
 * inner file, while writing, truncating and mapping new shared memory first consult the state.
 * Because the state is read on each such call, a change also reaches files that are already open.
 */
#include "failing_disk.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace testing_support {

namespace {

std::atomic<Disk> gDisk{Disk::Fine};

// SQLite allocates this block and passes it around as a sqlite3_file pointer, so base has to stay
// the first member for the casts to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, in the memory right after this one
    int mappedRegions;   // shared-memory regions mapped so far: those stay reachable
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// What the system says, as errno, where SQLite reads it.
void SetErrno() {
    errno = gDisk.load() == Disk::Full ? ENOSPC : EROFS;
}

// Callers have already found the disk not Fine; anything other than Full is reported as read-only.
int WriteRefusal() {
    SetErrno();
    return gDisk.load() == Disk::Full ? SQLITE_FULL : SQLITE_READONLY;
}

int Close(sqlite3_file* f) {
    const int rc = Real(f)->pMethods->xClose(Real(f));
    f->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
}
// A refusal comes before the real file is touched, so no part of the data is written.
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    if (gDisk.load() != Disk::Fine) return WriteRefusal();
    return Real(f)->pMethods->xWrite(Real(f), in, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gDisk.load() != Disk::Fine) return WriteRefusal();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// Regions count from 0: with only region 0 mapped, mappedRegions is 1, so on a failing disk region
// 0 is still forwarded and region 1 is refused. A call that succeeds but yields a null pointer
// mapped nothing and is not counted.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    File* file = reinterpret_cast<File*>(f);
    // A new index (or a larger one) needs disk space and a file the folder must take.
    if (gDisk.load() != Disk::Fine && region >= file->mappedRegions) {
        *out = nullptr;
        SetErrno();
        return gDisk.load() == Disk::Full ? SQLITE_IOERR_SHMSIZE : SQLITE_CANTOPEN;
    }
    const int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    if (rc == SQLITE_OK && *out != nullptr)
        file->mappedRegions = std::max(file->mappedRegions, region + 1);
    return rc;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
// Forgetting the count means that region 0 counts as new again and is refused if the disk is
// failing by then.
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    reinterpret_cast<File*>(f)->mappedRegions = 0;
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), at, p);
}

// The leading 3 is the interface version, which tells SQLite that the shared-memory and fetch
// entries exist. Entries are matched by position, so their order must follow sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

sqlite3_vfs gVfs;
sqlite3_vfs* gSystem = nullptr;

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->mappedRegions = 0;
    // Cleared before any early return, so that SQLite does not call Close on a file that was
    // refused.
    f->pMethods = nullptr;
    // Asking to create a file that already exists is let through, and so is an unnamed temporary
    // file.
    if (gDisk.load() == Disk::ReadOnly && (flags & SQLITE_OPEN_CREATE) && name != nullptr &&
        ::access(name, F_OK) != 0) {
        SetErrno();
        return SQLITE_CANTOPEN;
    }
    const int rc = gSystem->xOpen(gSystem, name, file->real, flags, outFlags);
    // SQLite closes a file whose open failed only when its methods are set.
    if (file->real->pMethods != nullptr) f->pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (gDisk.load() == Disk::ReadOnly) {
        SetErrno();
        return SQLITE_IOERR_DELETE;
    }
    return gSystem->xDelete(gSystem, name, syncDir);
}

}  // namespace

const char* FailingDisk::Name() {
    static std::once_flag once;
    std::call_once(once, [] {
        gSystem = sqlite3_vfs_find(nullptr);
        // The copy keeps the system's functions and data for whatever is not replaced below.
        gVfs = *gSystem;
        // SQLite allocates this many bytes per file: the header plus the room the system's file
        // needs right after it.
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gSystem->szOsFile;
        gVfs.zName = "hw-failing-disk";
        gVfs.pNext = nullptr;
        gVfs.xOpen = Open;
        gVfs.xDelete = Delete;
        sqlite3_vfs_register(&gVfs, 0);
    });
    return gVfs.zName;
}

void FailingDisk::Set(Disk disk) {
    gDisk.store(disk);
}

}  // namespace testing_support
