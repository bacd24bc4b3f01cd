// The exit-action chain, the orderly end, and the fatal I/O-error line and exit code.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
