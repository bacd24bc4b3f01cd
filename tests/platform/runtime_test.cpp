// The exit-action chain, the orderly end, and the fatal I/O-error line and exit code.
#include "platform/runtime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/test_backend.h"

namespace {

std::string g_order;

TEST(Runtime, ExitActionsRunNewestFirstThenTheBackendShutsDown) {
    platform::TestBackend backend;
    platform::ClearExitActions();
    g_order.clear();
    platform::InstallExitAction([] { g_order += "a"; });
    platform::InstallExitAction([] { g_order += "b"; });
    platform::SetExitHook([](int code) { throw platform::ProgramEnded{code}; });
    try {
        platform::ProgramExit(7);
        FAIL() << "ProgramExit returned";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.code, 7);
    }
    platform::SetExitHook(nullptr);
    EXPECT_EQ(g_order, "ba");
    EXPECT_TRUE(backend.shutDown);
}

TEST(RuntimeDeathTest, FatalErrorLineAndExitCode) {
    EXPECT_EXIT(
        {
            platform::TestBackend backend;
            platform::CheckIo(150);
        },
        ::testing::ExitedWithCode(150), "^Runtime error 150 at tests/platform/runtime_test.cpp:[0-9]+\n$");
}

TEST(RuntimeDeathTest, AnExitActionThatFailsDoesNotLoop) {
    EXPECT_EXIT(
        {
            platform::TestBackend backend;
            platform::ClearExitActions();
            platform::InstallExitAction([] { platform::RuntimeError(5); });
            platform::ProgramExit(0);
        },
        ::testing::ExitedWithCode(5), "Runtime error 5 at");
}

TEST(RuntimeDeathTest, ReadingOnAfterInputEndedEndsTheProgram) {
    EXPECT_EXIT(
        {
            platform::TestBackend backend;
            for (;;) backend.ReadKeystroke();
        },
        ::testing::ExitedWithCode(0), "");
}

// A program started with standard streams closed: each closed one is /dev/null afterwards, an
// open one is left as it is, and the files the program then opens never take 0, 1 or 2. Run
// in a child process for each set of closed streams, which answers in its exit code.
TEST(Runtime, ClosedStandardStreamsAreOpenedOnDevNull) {
    const std::vector<std::vector<int>> closedSets = {{0}, {1}, {0, 1}, {0, 1, 2}, {2}, {}};
    for (const std::vector<int>& closed : closedSets) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            struct stat devNull {};
            stat("/dev/null", &devNull);
            struct stat kept {};
            fstat(STDERR_FILENO, &kept);  // open unless closed below
            for (int fd : closed) close(fd);
            platform::OpenClosedStandardStreams();
            for (int fd = 0; fd <= 2; ++fd) {
                struct stat st {};
                if (fstat(fd, &st) != 0) _exit(10 + fd);  // still closed
                const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
                if (wasClosed && st.st_rdev != devNull.st_rdev) _exit(20 + fd);
                const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
                if (wasClosed && mode != (fd == 0 ? O_RDONLY : O_WRONLY)) _exit(30 + fd);
            }
            if (std::find(closed.begin(), closed.end(), 2) == closed.end()) {
                struct stat st {};
                fstat(STDERR_FILENO, &st);
                if (st.st_ino != kept.st_ino || st.st_dev != kept.st_dev) _exit(40);
            }
            const int file = open("/tmp", O_RDONLY | O_DIRECTORY);
            _exit(file > 2 ? 0 : 50);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "closed: " << ::testing::PrintToString(closed);
    }
}

}  // namespace
