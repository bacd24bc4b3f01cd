// Another process that holds the data folder's lock of the current directory, taken as every
// program takes it (LockDataFolder), the way a daily run holds it while this process goes on.
// Release returns once that process has let go and ended, so that the next try of the lock
// here finds it free.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/lock.h"

namespace testlock {

class LockHolder {
  public:
    LockHolder() {
        int held[2];
        int release[2];
        if (pipe(held) != 0) return;
        if (pipe(release) != 0) {
            close(held[0]);
            close(held[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(held[0]);
            close(release[1]);
            platform::UnlockDataFolder();  // a copy of this process's lock is not its own
            const char result = static_cast<char>(platform::LockDataFolder(0));
            if (write(held[1], &result, 1) != 1) _exit(100);
            char byte = 0;
            if (read(release[0], &byte, 1) != 1) _exit(101);
            platform::UnlockDataFolder();
            _exit(0);
        }
        close(held[1]);
        close(release[0]);
        release_ = release[1];
        char result = -1;
        took_ = pid_ > 0 && read(held[0], &result, 1) == 1 &&
                result == static_cast<char>(platform::LockResult::Held);
        close(held[0]);
    }
    ~LockHolder() {
        if (pid_ > 0 && !released_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (release_ >= 0) close(release_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // The other process holds the lock.
    bool Took() const { return took_; }
    bool Holding() const { return took_ && !released_; }

    // Lets the lock go and waits until the other process has ended.
    void Release() {
        if (pid_ <= 0 || released_) return;
        const char byte = 1;
        (void)!write(release_, &byte, 1);
        waitpid(pid_, nullptr, 0);
        released_ = true;
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool took_ = false;
    bool released_ = false;
};

}  // namespace testlock
