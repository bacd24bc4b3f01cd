// Tests of the data folder lock, with other processes (forked) as the other holders.
#include "platform/lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "tests/support/unprivileged.h"

namespace platform {
namespace {

class LockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char pattern[] = "/tmp/jubilo-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        UnlockDataFolder();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path old_, dir_;
};

// Answers in another process, which has never held the lock, whether it gets the lock at
// once: the LockResult as exit code.
LockResult TryInAnotherProcess() {
    pid_t child = fork();
    if (child == 0) {
        UnlockDataFolder();  // the copy of this process's lock is not the other process's
        _exit(static_cast<int>(LockDataFolder(0)));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return LockResult::Error;
    }
    return static_cast<LockResult>(WEXITSTATUS(status));
}

// Another process that takes the lock and holds it until told (one byte) to let it go; told
// again (once this process holds the lock), it tries to take it at once and exits with that
// LockResult.
class OtherHolder {
  public:
    OtherHolder() {
        if (pipe(held_) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(held_[0]);
            close(release_[1]);
            UnlockDataFolder();
            const char result = static_cast<char>(LockDataFolder(0));
            if (write(held_[1], &result, 1) != 1) _exit(100);
            char byte = 0;
            if (read(release_[0], &byte, 1) != 1) _exit(101);
            UnlockDataFolder();
            if (read(release_[0], &byte, 1) != 1) _exit(102);
            _exit(static_cast<int>(LockDataFolder(0)));
        }
        close(held_[1]);
        close(release_[0]);
    }
    ~OtherHolder() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(held_[0]);
        close(release_[1]);
    }
    // Waits until the other process tried to take the lock; true when it took it.
    bool Took() {
        char result = -1;
        return pid_ > 0 && read(held_[0], &result, 1) == 1 &&
               result == static_cast<char>(LockResult::Held);
    }
    void Release() { (void)!write(release_[1], "r", 1); }
    // The other process's second try, after it let go.
    LockResult SecondTry() {
        Release();
        int status = 0;
        waited_ = true;
        if (waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status)) return LockResult::Error;
        return static_cast<LockResult>(WEXITSTATUS(status));
    }

  private:
    int held_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool waited_ = false;
};

TEST_F(LockTest, ASecondProcessFindsTheLockBusy) {
    ASSERT_EQ(LockDataFolder(0), LockResult::Held);
    EXPECT_TRUE(HoldsDataFolderLock());
    EXPECT_EQ(LockDataFolder(0), LockResult::Held);  // held already
    EXPECT_EQ(LastLockError(), kErrNone);
    EXPECT_TRUE(std::filesystem::is_regular_file(kLockFileName));
    EXPECT_EQ(TryInAnotherProcess(), LockResult::Busy);

    UnlockDataFolder();
    EXPECT_FALSE(HoldsDataFolderLock());
    EXPECT_TRUE(std::filesystem::exists(kLockFileName));  // left in place
    EXPECT_EQ(TryInAnotherProcess(), LockResult::Held);
}

TEST_F(LockTest, AWaitingLockIsHeldOnceTheHolderLetsGo) {
    OtherHolder other;
    ASSERT_TRUE(other.Took());
    EXPECT_EQ(LockDataFolder(0), LockResult::Busy);
    EXPECT_EQ(LastLockError(), kErrAccessDenied);
    EXPECT_EQ(LockDataFolder(60), LockResult::Busy);
    EXPECT_FALSE(HoldsDataFolderLock());

    other.Release();
    EXPECT_EQ(LockDataFolder(10000), LockResult::Held);
    EXPECT_EQ(other.SecondTry(), LockResult::Busy);
}

TEST_F(LockTest, ADataWriteLockInsideAHeldLockLeavesItHeld) {
    ASSERT_EQ(LockDataFolder(0), LockResult::Held);
    {
        DataWriteLock write;
        EXPECT_EQ(write.Result(), LockResult::Held);
        EXPECT_EQ(write.DosError(), kErrNone);
    }
    EXPECT_TRUE(HoldsDataFolderLock());
    EXPECT_EQ(TryInAnotherProcess(), LockResult::Busy);
}

TEST_F(LockTest, ADataWriteLockTakesTheLockForItsScope) {
    {
        DataWriteLock write;
        EXPECT_EQ(write.Result(), LockResult::Held);
        EXPECT_TRUE(HoldsDataFolderLock());
        EXPECT_EQ(TryInAnotherProcess(), LockResult::Busy);
    }
    EXPECT_FALSE(HoldsDataFolderLock());
    EXPECT_EQ(TryInAnotherProcess(), LockResult::Held);

    OtherHolder other;
    ASSERT_TRUE(other.Took());
    other.Release();
    DataWriteLock write;  // waits for the other process
    EXPECT_EQ(write.Result(), LockResult::Held);
}

// A program started while the lock is held must not keep it after this process lets go.
TEST_F(LockTest, ChildProgramsDoNotInheritTheLock) {
    ASSERT_EQ(LockDataFolder(0), LockResult::Held);
    int execed[2];
    ASSERT_EQ(pipe2(execed, O_CLOEXEC), 0);
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(execed[1]);
    char byte = 0;
    ASSERT_EQ(read(execed[0], &byte, 1), 0);  // end of file: the program runs (or ended)
    close(execed[0]);
    UnlockDataFolder();
    EXPECT_EQ(TryInAnotherProcess(), LockResult::Held);
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
}

// Whatever stands at the lock file's name that is not a regular file is told apart from a
// lock another process holds: said as what it is, never followed, opened or waited on, and
// left as it was.
TEST_F(LockTest, ALockFileThatIsNoFileIsSaidAsWhatItIs) {
    std::filesystem::create_directory("target");
    struct Case {
        const char* label;
        void (*make)();
        LockFileKind kind;
        const char* line;
    };
    const Case cases[] = {
        {"folder", [] { std::filesystem::create_directory(kLockFileName); }, LockFileKind::Folder,
         "JUBILO.LCK is a folder, not a lock file: remove it and run again"},
        {"dangling link", [] { std::filesystem::create_symlink("elsewhere", kLockFileName); },
         LockFileKind::Link,
         "JUBILO.LCK is a symbolic link, not a lock file: remove it and run again"},
        {"link to a folder", [] { std::filesystem::create_symlink("target", kLockFileName); },
         LockFileKind::Link,
         "JUBILO.LCK is a symbolic link, not a lock file: remove it and run again"},
        {"fifo", [] { mkfifo(kLockFileName, 0644); }, LockFileKind::Special,
         "JUBILO.LCK is a special file (a FIFO, socket or device), not a lock file: remove it "
         "and run again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.make();
        EXPECT_EQ(LockDataFolder(10000), LockResult::BadFile);  // answered at once
        EXPECT_EQ(LastLockError(), kErrAccessDenied);
        EXPECT_EQ(LastLockFileKind(), c.kind);
        EXPECT_EQ(LockFileTrouble(), c.line);
        EXPECT_FALSE(HoldsDataFolderLock());
        {
            DataWriteLock write;
            EXPECT_EQ(write.Result(), LockResult::BadFile);
            EXPECT_EQ(write.DosError(), kErrAccessDenied);
        }
        EXPECT_FALSE(std::filesystem::exists("elsewhere"));
        EXPECT_TRUE(std::filesystem::is_empty("target"));
        std::filesystem::remove(kLockFileName);
    }
    // Once the name is free again, the lock is had and the trouble forgotten.
    EXPECT_EQ(LockDataFolder(0), LockResult::Held);
    EXPECT_EQ(LastLockFileKind(), LockFileKind::None);
    EXPECT_EQ(LockFileTrouble(), "");
}

// A lock file this user may not read is a bad lock file; a folder where none can be made is
// an error of the folder. Permissions do not hold for the superuser.
// Root reads and writes whatever it likes, so the permissions are tried as a user without.
TEST_F(LockTest, PermissionsSayWhichIsWrong) {
    testuser::RunUnprivileged({dir_.string()}, [&] {
        { std::ofstream(kLockFileName).put('x'); }
        chmod(kLockFileName, 0200);
        EXPECT_EQ(LockDataFolder(0), LockResult::BadFile);
        EXPECT_EQ(LastLockFileKind(), LockFileKind::NoPermission);
        EXPECT_EQ(LockFileTrouble(),
                  "JUBILO.LCK cannot be read by this user: give it read permission (or remove it) "
                  "and run again");
        std::filesystem::remove(kLockFileName);
        chmod(".", 0500);
        EXPECT_EQ(LockDataFolder(0), LockResult::Error);
        EXPECT_EQ(LastLockError(), kErrAccessDenied);
        EXPECT_EQ(LockFileTrouble(), "");
        chmod(".", 0700);
    });
}

// A data file that cannot be written for a bad lock file ends the program with the fatal
// error line and, after it, the line that says what is at the name.
TEST_F(LockTest, TheFatalErrorOfABadLockFileSaysWhatIsThere) {
    std::filesystem::create_directory(kLockFileName);
    EXPECT_EXIT(
        {
            DataWriteLock write;
            CheckIo(write.DosError());
        },
        ::testing::ExitedWithCode(5),
        "Runtime error 5 at .*\nJUBILO.LCK is a folder, not a lock file: remove it and run "
        "again\n");
}

}  // namespace
}  // namespace platform
