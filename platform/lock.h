// One writer at a time in a data folder: an exclusive lock (flock) on the lock file
// JUBILO.LCK in the current directory. The swapper holds it for its whole run; the manager
// and the converters hold it while they write a data file. The lock file itself is left in
// place (removing it would let two programs lock two different files).
#pragma once

#include <string>

namespace platform {

constexpr const char* kLockFileName = "JUBILO.LCK";

enum class LockResult {
    Held,     // this process holds the lock (now or already)
    Busy,     // another process holds it
    BadFile,  // JUBILO.LCK is there but is no lock file (LockFileTrouble says what it is)
    Error,    // the lock file cannot be made or locked (a read-only folder, ...)
};

// What stands at JUBILO.LCK when it is not a regular file this program can open.
enum class LockFileKind {
    None,  // nothing wrong with it (or nothing there)
    Folder,
    Link,          // a symbolic link, never followed
    Special,       // a FIFO, socket or device, never opened
    NoPermission,  // a regular file this user may not read
};

// Takes the lock of the current directory for the rest of the program (until
// UnlockDataFolder). WaitMs: how long to wait for another holder to let go (0: not at all).
// Calling it again while holding the lock answers Held at once.
LockResult LockDataFolder(unsigned waitMs);
void UnlockDataFolder();
bool HoldsDataFolderLock();

// The DOS error of the last LockDataFolder that did not answer Held: 5 when another process
// held the lock, else the error of opening or locking the lock file (5 for a lock file that
// is not a regular file); 0 after Held.
int LastLockError();

// After BadFile: what stands at JUBILO.LCK, and the line that says so and what to do
// ("JUBILO.LCK is a folder, not a lock file: remove it and run again"). None and an empty
// line after any other answer.
LockFileKind LastLockFileKind();
std::string LockFileTrouble();

// How long a DataWriteLock waits for another holder (a swapper run) to let go.
constexpr unsigned kDataWriteWaitMs = 10000;

// Held while one data file is written: takes the lock (waiting up to a few seconds for a
// swapper run to end) unless this process holds it already, and lets it go again at the end
// of the scope only if it took it. Result says whether the lock could be had; DosError is
// the DOS error to report when it could not (LastLockError), 0 when it could.
class DataWriteLock {
  public:
    DataWriteLock();
    ~DataWriteLock();
    DataWriteLock(const DataWriteLock&) = delete;
    DataWriteLock& operator=(const DataWriteLock&) = delete;
    LockResult Result() const { return result_; }
    int DosError() const { return error_; }

  private:
    LockResult result_;
    bool took_ = false;
    int error_ = 0;
};

// The display folder's lock, for the whole of a run: an exclusive flock on a descriptor of
// the folder itself (no file is made there), so that two boards whose runs write the same
// display folder take turns in it. Another run's data-folder lock is no hindrance, also when
// the display folder is that data folder. WaitMs: how long to wait for another holder. Held
// (also when this process holds it already); Busy when another process held it all that
// time; Error when the folder cannot be opened or this file system keeps no such lock
// (LastLockError gives the DOS error). Held until UnlockDisplayFolder or the end of the
// program; child programs never hold it.
LockResult LockDisplayFolder(const std::string& folderHost, unsigned waitMs);
void UnlockDisplayFolder();

// How long a run waits for another run to leave its display folder.
constexpr unsigned kDisplayFolderWaitMs = 5000;

}  // namespace platform
