#pragma once
#include <cstdint>
#include <thread>

namespace av::test {

// A SQLite VFS over the system's own that can make writes fail (a full disk, a failing
// drive) and counts the file calls made on one thread. Installed as the default VFS, so a
// store opened afterwards goes through it without knowing.
class TestVfs {
public:
    static void install();
    static void uninstall();  // only when no connection is open through it

    // From now on, after `writesBefore` more successful writes, every write, truncate and
    // sync fails with `code` (SQLITE_FULL, SQLITE_IOERR_WRITE, ...), and so does growing a
    // -shm file. 0 heals the disk.
    static void failWrites(int code, int writesBefore = 0);

    // A small disk: writes that would make the files SQLite opened since install() take more
    // than `bytes` in all fail with SQLITE_FULL. -1 lifts the limit.
    static void limitSpace(long long bytes);
    static long long usedSpace();

    // Counts every file call (open, read, write, lock, shared memory ...) made on `thread`.
    static void watchThread(std::thread::id thread);
    static std::uint64_t watchedCalls();
};

}  // namespace av::test
