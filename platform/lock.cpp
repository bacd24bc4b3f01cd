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

}  // namespace

// The lock file is opened for reading only, which flock needs no more of, so that a lock file
// made by another user (0666 less that user's umask) serves everyone who may read it. Never
// through a link, never a FIFO or device (O_NONBLOCK keeps a FIFO from blocking the open),
// and closed across exec so that child programs never hold it.
LockResult LockDataFolder(unsigned waitMs) {
    if (g_lockFd >= 0) {
        g_lastError = kErrNone;
        return LockResult::Held;
    }
    int fd = open(kLockFileName,
                  O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        // ELOOP: a link at the name; ENXIO: a FIFO or socket.
        const int err =
            errno == ELOOP || errno == ENXIO ? kErrAccessDenied : DosErrorFromErrno(errno);
        return Refused(-1, LockResult::Error, err);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) return Refused(fd, LockResult::Error, DosErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode)) return Refused(fd, LockResult::Error, kErrAccessDenied);
    const uint64_t deadline = MonotonicMs() + waitMs;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Refused(fd, LockResult::Error, DosErrorFromErrno(errno));
        const uint64_t now = MonotonicMs();
        if (now >= deadline) return Refused(fd, LockResult::Busy, kErrAccessDenied);
        SleepMs(static_cast<unsigned>(deadline - now < kPollMs ? deadline - now : kPollMs));
    }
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
