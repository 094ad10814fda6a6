/*
 * Puts a thin layer between SQLite and the platform's default VFS. Opened files get a wrapper
 * whose calls can be counted for one watched thread, refused with a chosen error or held to a
 * space quota, and are otherwise forwarded to the real file. The switches are globals shared by
 * all connections, so a test sets them from its own thread while the store's writer runs into
 * them. install() has to come before the database is opened, and connections must be closed before
 * uninstall().
 */
#include "TestVfs.hpp"

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace av::test {
namespace {

// Looked up once and kept after uninstall(); a non-null value also means that the vfs table below
// is already filled in.
sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs{};
// 0 means no fault. These switches are atomic because the test changes them while another thread
// may be inside a file call.
std::atomic<int> failCode{0};
std::atomic<int> writesLeft{0};
// A default-constructed id belongs to no running thread, so nothing is counted until watchThread
// names one.
std::atomic<std::thread::id> watched{};
std::atomic<std::uint64_t> watchedCount{0};

// SQLite allocates szOsFile bytes per open file and passes them around as sqlite3_file*. base must
// stay the first member for the casts to hold, and the real VFS's own file object sits directly
// behind this struct.
struct File {
    sqlite3_file base;
    const char* name;  // SQLite keeps it valid until the file is closed; null for temporary files
    int mappedRegions;
    sqlite3_file* inner;
};

// The space the files take, against a quota: a small disk of the test's own.
std::mutex spaceMutex;
std::map<std::string, sqlite3_int64> sizes;
sqlite3_int64 quota = -1;

// The caller must hold spaceMutex; it is not recursive, so locking it here would deadlock
// reserve().
sqlite3_int64 usedLocked() {
    sqlite3_int64 used = 0;
    for (const auto& [name, size] : sizes) used += size;
    return used;
}

// SQLITE_FULL when growing `name` to `end` bytes would pass the quota.
int reserve(const char* name, sqlite3_int64 end) {
    if (!name) return SQLITE_OK;
    std::lock_guard lock(spaceMutex);
    sqlite3_int64& size = sizes[name];
    if (end <= size) return SQLITE_OK;
    // Only growth counts. With a quota of 10000 and 8192 bytes used, growing a file from 4096 to
    // 8192 would need 12288 in total and is refused, while rewriting its existing bytes passes.
    if (quota >= 0 && usedLocked() + (end - size) > quota) return SQLITE_FULL;
    size = end;
    return SQLITE_OK;
}

sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

void note() {
    if (watched.load() == std::this_thread::get_id()) watchedCount.fetch_add(1);
}

// Returns the error to report instead of writing, or SQLITE_OK to go on.
int writeFault() {
    // Writes, truncates, syncs and deletes share one countdown. After failWrites(code, 2) two of
    // them succeed, and the third and later ones return the code until it is reset.
    const int code = failCode.load();
    if (code == 0) return SQLITE_OK;
    if (writesLeft.load() > 0) {
        writesLeft.fetch_sub(1);
        return SQLITE_OK;
    }
    return code;
}

int fClose(sqlite3_file* f) {
    note();
    return inner(f)->pMethods->xClose(inner(f));
}
int fRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    note();
    return inner(f)->pMethods->xRead(inner(f), buf, n, off);
}
int fWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    note();
    // The fault check comes before the quota, so a write refused here reserves no space.
    if (int rc = writeFault()) return rc;
    if (int rc = reserve(reinterpret_cast<File*>(f)->name, off + n)) return rc;
    return inner(f)->pMethods->xWrite(inner(f), buf, n, off);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) {
    note();
    if (int rc = writeFault()) return rc;
    const int rc = inner(f)->pMethods->xTruncate(inner(f), size);
    if (const char* name = reinterpret_cast<File*>(f)->name; name && rc == SQLITE_OK) {
        std::lock_guard lock(spaceMutex);
        // Space is given back only after the real truncate succeeded, and the recorded size never
        // grows here.
        if (sizes[name] > size) sizes[name] = size;
    }
    return rc;
}
int fSync(sqlite3_file* f, int flags) {
    note();
    // A full disk is reported by the write itself, so for a sync SQLITE_FULL is turned into the
    // I/O error a failed fsync gives.
    if (int rc = writeFault()) return rc == SQLITE_FULL ? SQLITE_IOERR_FSYNC : rc;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int fFileSize(sqlite3_file* f, sqlite3_int64* size) {
    note();
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int fLock(sqlite3_file* f, int level) {
    note();
    return inner(f)->pMethods->xLock(inner(f), level);
}
int fUnlock(sqlite3_file* f, int level) {
    note();
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int fCheckReservedLock(sqlite3_file* f, int* out) {
    note();
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int fFileControl(sqlite3_file* f, int op, void* arg) {
    note();
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int fSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int fDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int fShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    note();
    // Growing the -shm writes to the disk as well: on a full one it fails as the system's would.
    File* file = reinterpret_cast<File*>(f);
    // Refuses just regions not mapped before, since those already mapped need no new space. It
    // looks at the countdown without using it up.
    if (extend && region >= file->mappedRegions && failCode.load() != 0 && writesLeft.load() == 0) {
        *out = nullptr;
        return SQLITE_IOERR_SHMSIZE;
    }
    const int rc = inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
    // One past the highest region mapped: once region 0 is mapped this is 1, so asking for region
    // 0 again passes and region 1 counts as new.
    if (rc == SQLITE_OK && *out && region >= file->mappedRegions) file->mappedRegions = region + 1;
    return rc;
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) {
    note();
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void fShmBarrier(sqlite3_file* f) {
    note();
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int fShmUnmap(sqlite3_file* f, int deleteFlag) {
    note();
    reinterpret_cast<File*>(f)->mappedRegions = 0;
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int fFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    note();
    return inner(f)->pMethods->xFetch(inner(f), off, n, out);
}
int fUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    note();
    return inner(f)->pMethods->xUnfetch(inner(f), off, p);
}

// Filled by position, so the order must match sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory calls, which WAL normally relies on, and the fetch pair are present.
const sqlite3_io_methods methods = {
    3,           fClose,        fRead,       fWrite,  fTruncate,    fSync,       fFileSize,
    fLock,       fUnlock,       fCheckReservedLock,   fFileControl, fSectorSize, fDeviceCharacteristics,
    fShmMap,     fShmLock,      fShmBarrier, fShmUnmap, fFetch,     fUnfetch,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    note();
    auto* file = reinterpret_cast<File*>(f);
    file->name = name;
    file->mappedRegions = 0;
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    // Cleared first so that, after a failed open, a non-null value can only come from the real
    // VFS.
    file->inner->pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even if the open failed, so the wrapper sets
    // its own exactly when the real file did.
    file->base.pMethods = file->inner->pMethods ? &methods : nullptr;
    if (rc == SQLITE_OK && name && file->inner->pMethods) {
        sqlite3_int64 size = 0;
        file->inner->pMethods->xFileSize(file->inner, &size);
        std::lock_guard lock(spaceMutex);
        // A file that already has content counts against the quota from the moment it is opened.
        sizes[name] = size;
    }
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
    note();
    if (int rc = writeFault()) return rc == SQLITE_FULL ? SQLITE_IOERR_DELETE : rc;
    const int rc = real->xDelete(real, name, syncDir);
    if (rc == SQLITE_OK) {
        std::lock_guard lock(spaceMutex);
        sizes.erase(name);
    }
    return rc;
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    note();
    return real->xAccess(real, name, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void vDlError(sqlite3_vfs*, int n, char* out) { real->xDlError(real, n, out); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return real->xDlSym(real, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { real->xDlClose(real, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int vSleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int vCurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

}  // namespace

void TestVfs::install() {
    if (!real) {
        real = sqlite3_vfs_find(nullptr);
        // Version 2 is the first with xCurrentTimeInt64, which the wrapper forwards without a
        // check.
        if (!real || real->iVersion < 2) throw std::runtime_error("no usable default SQLite VFS");
        vfs.iVersion = 2;
        // Room for the wrapper and, behind it, the real VFS's file object that vOpen places there.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = "avenida-test";
        vfs.xOpen = vOpen;
        vfs.xDelete = vDelete;
        vfs.xAccess = vAccess;
        vfs.xFullPathname = vFullPathname;
        vfs.xDlOpen = vDlOpen;
        vfs.xDlError = vDlError;
        vfs.xDlSym = vDlSym;
        vfs.xDlClose = vDlClose;
        vfs.xRandomness = vRandomness;
        vfs.xSleep = vSleep;
        vfs.xCurrentTime = vCurrentTime;
        vfs.xGetLastError = vGetLastError;
        vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    }
    // Clears faults, quota and watch on every install, so settings from an earlier test cannot
    // leak into this one.
    failWrites(0);
    limitSpace(-1);
    watchThread({});
    // The 1 makes this the default VFS, so the store and the test helpers go through it without
    // naming it.
    sqlite3_vfs_register(&vfs, 1);
}

void TestVfs::uninstall() {
    failWrites(0);
    limitSpace(-1);
    {
        std::lock_guard lock(spaceMutex);
        sizes.clear();
    }
    watchThread({});
    sqlite3_vfs_unregister(&vfs);
}

// A negative value lifts the limit. Sizes are tracked even without one, so a quota can be set
// halfway through a test; one below the current use just blocks further growth.
void TestVfs::limitSpace(long long bytes) {
    std::lock_guard lock(spaceMutex);
    quota = bytes;
}

long long TestVfs::usedSpace() {
    std::lock_guard lock(spaceMutex);
    return usedLocked();
}

void TestVfs::failWrites(int code, int writesBefore) {
    // The countdown is stored before the code: the other way round, a thread writing in between
    // could see the new code with an old count of 0 and fail too early.
    writesLeft.store(writesBefore);
    failCode.store(code);
}

void TestVfs::watchThread(std::thread::id thread) {
    // Changing the watched thread restarts the count, so read watchedCalls() before switching the
    // watch off.
    watchedCount.store(0);
    watched.store(thread);
}

std::uint64_t TestVfs::watchedCalls() { return watchedCount.load(); }

}  // namespace av::test
