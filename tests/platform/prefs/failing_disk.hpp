#pragma once
// FailingDisk: a SQLite VFS for tests that reaches files through the system's VFS and fails
// the way a full disk or a read-only folder does, at the moment a test chooses. It stands in for
// chmod, which does not stop root, and for a disk that really fills up.
//   Full: writes and growth fail (SQLITE_FULL), and so does making SQLite's shared-memory index
//         of a database that has none mapped yet; files can still be made, read and removed.
//   ReadOnly: no file can be made or removed and nothing written; the shared-memory index cannot
//         be made; existing files are read.
// Lifecycle: registered once per process (not as the default) on first use; the state is
// process-wide, so a test sets it back to Fine before it ends (the Scope does).
namespace testing_support {

enum class Disk { Fine, Full, ReadOnly };

class FailingDisk {
  public:
    static const char* Name();  // the VFS name to open files through
    static void Set(Disk disk);

    // Sets the disk for as long as it lives, then Fine again.
    class Scope {
      public:
        explicit Scope(Disk disk) { Set(disk); }
        ~Scope() { Set(Disk::Fine); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace testing_support
