// The data folder lock: flock on JUBILO.LCK in the current directory, held through an open
// descriptor for as long as the lock is held.
#include "platform/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/clock.h"
#include "platform/dosfile.h"

namespace platform {
namespace {

constexpr unsigned kPollMs = 20;

int g_lockFd = -1;  // open while this process holds the lock
int g_lastError = kErrNone;
LockFileKind g_kind = LockFileKind::None;  // after BadFile: what stands at the name

void SleepMs(unsigned ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Closes the lock file (when open) and answers why the lock could not be had.
LockResult Refused(int fd, LockResult result, int dosError) {
    if (fd >= 0) close(fd);
    g_lastError = dosError;
    return result;
}

LockResult BadLockFile(int fd, LockFileKind kind) {
    g_kind = kind;
    return Refused(fd, LockResult::BadFile, kErrAccessDenied);
}

// What an entry that is not a regular file is.
LockFileKind KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return LockFileKind::Folder;
    if (S_ISLNK(mode)) return LockFileKind::Link;
    return LockFileKind::Special;
}

// Takes the lock of the file open as Fd, trying again for WaitMs; Held, or Busy or Error
// with the descriptor closed.
LockResult TakeLock(int fd, unsigned waitMs) {
    const uint64_t deadline = MonotonicMs() + waitMs;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Refused(fd, LockResult::Error, DosErrorFromErrno(errno));
        const uint64_t now = MonotonicMs();
        if (now >= deadline) return Refused(fd, LockResult::Busy, kErrAccessDenied);
        SleepMs(static_cast<unsigned>(deadline - now < kPollMs ? deadline - now : kPollMs));
    }
    return LockResult::Held;
}

}  // namespace

// What is at the name is looked at first (lstat), so that a link is never followed and a
// FIFO, socket or device never opened. The lock file is then opened for reading only, which
// flock needs no more of, so that a lock file made by another user (0666 less that user's
// umask) serves everyone who may read it. The open too refuses a link and never blocks on a
// FIFO (O_NONBLOCK), for what comes to stand at the name in between; and the descriptor is
// closed across exec so that child programs never hold the lock.
LockResult LockDataFolder(unsigned waitMs) {
    g_kind = LockFileKind::None;
    if (g_lockFd >= 0) {
        g_lastError = kErrNone;
        return LockResult::Held;
    }
    struct stat st {};
    const bool there = lstat(kLockFileName, &st) == 0;
    if (there && !S_ISREG(st.st_mode)) return BadLockFile(-1, KindOf(st.st_mode));
    int fd = open(kLockFileName,
                  O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) return BadLockFile(-1, LockFileKind::Link);
        if (err == EISDIR) return BadLockFile(-1, LockFileKind::Folder);
        if (err == ENXIO) return BadLockFile(-1, LockFileKind::Special);  // a socket
        // A lock file this user may not read; a lock file that cannot be made (a read-only
        // folder) is an error of the folder.
        if ((err == EACCES || err == EPERM) && lstat(kLockFileName, &st) == 0) {
            return BadLockFile(-1, LockFileKind::NoPermission);
        }
        return Refused(-1, LockResult::Error, DosErrorFromErrno(err));
    }
    if (fstat(fd, &st) != 0) return Refused(fd, LockResult::Error, DosErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode)) return BadLockFile(fd, KindOf(st.st_mode));
    if (const LockResult got = TakeLock(fd, waitMs); got != LockResult::Held) return got;
    g_lockFd = fd;
    g_lastError = kErrNone;
    return LockResult::Held;
}

// Closing the descriptor lets the lock go. No LOCK_UN: a process forked while the lock was
// held shares it, and its closing must not take the lock from the holder.
void UnlockDataFolder() {
    if (g_lockFd < 0) return;
    close(g_lockFd);
    g_lockFd = -1;
}

bool HoldsDataFolderLock() {
    return g_lockFd >= 0;
}

int LastLockError() {
    return g_lastError;
}

LockFileKind LastLockFileKind() {
    return g_kind;
}

std::string LockFileTrouble() {
    const std::string name = kLockFileName;
    switch (g_kind) {
        case LockFileKind::None:
            return "";
        case LockFileKind::Folder:
            return name + " is a folder, not a lock file: remove it and run again";
        case LockFileKind::Link:
            return name + " is a symbolic link, not a lock file: remove it and run again";
        case LockFileKind::Special:
            return name + " is a special file (a FIFO, socket or device), not a lock file: " +
                   "remove it and run again";
        case LockFileKind::NoPermission:
            return name + " cannot be read by this user: give it read permission (or remove " +
                   "it) and run again";
    }
    return "";
}

namespace {

int g_displayFd = -1;  // open while this process holds the display folder's lock

}  // namespace

LockResult LockDisplayFolder(const std::string& folderHost, unsigned waitMs) {
    if (g_displayFd >= 0) {
        g_lastError = kErrNone;
        return LockResult::Held;
    }
    const int fd = open(folderHost.empty() ? "." : folderHost.c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Refused(-1, LockResult::Error, DosErrorFromErrno(errno));
    if (const LockResult got = TakeLock(fd, waitMs); got != LockResult::Held) return got;
    g_displayFd = fd;
    g_lastError = kErrNone;
    return LockResult::Held;
}

void UnlockDisplayFolder() {
    if (g_displayFd < 0) return;
    close(g_displayFd);
    g_displayFd = -1;
}

DataWriteLock::DataWriteLock() {
    if (HoldsDataFolderLock()) {
        result_ = LockResult::Held;
        return;
    }
    result_ = LockDataFolder(kDataWriteWaitMs);
    took_ = result_ == LockResult::Held;
    error_ = took_ ? kErrNone : LastLockError();
}

DataWriteLock::~DataWriteLock() {
    if (took_) UnlockDataFolder();
}

}  // namespace platform
