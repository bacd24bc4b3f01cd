// The extractor's child program: found as DOS found programs, run from an argument vector.
#include "platform/child.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>

#include "swapper/extract.h"
#include "swapper_fixture.h"

namespace {

using swaptest::ReadFile;
using swaptest::SwapperTest;
using swaptest::WriteFile;

void WriteProgram(const std::string& path, const std::string& script = "#!/bin/sh\nexit 0\n") {
    WriteFile(path, script);
    chmod(path.c_str(), 0755);
}

class SwapperChildTest : public SwapperTest {
  protected:
    void SetUp() override {
        SwapperTest::SetUp();
        const char* path = getenv("PATH");
        oldPath_ = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("JUBILO_EXTRACT_SECONDS");
        SwapperTest::TearDown();
    }
    std::string oldPath_;
};

TEST_F(SwapperChildTest, ProgramsAreFoundAsDosFoundThem) {
    WriteProgram("pkunzip");
    WriteProgram("TOOL.EXE");
    WriteFile("plain", "not a program");
    std::filesystem::create_directory("bin");
    WriteProgram("bin/Helper");
    setenv("PATH", (dir_.string() + "/bin").c_str(), 1);
    struct Case {
        const char* program;
        int error;
        const char* found;
    };
    const Case cases[] = {
        {"PKUNZIP.Exe", 0, "pkunzip"}, {"pkunzip", 0, "pkunzip"},
        {"Pkunzip.COM", 0, "pkunzip"}, {"tool", 0, "TOOL.EXE"},
        {"TOOL.com", 0, "TOOL.EXE"},   {"HELPER.EXE", 0, "Helper"},
        {"BIN\\HELPER", 0, "Helper"},  {"plain", 2, ""},
        {"NOSUCHPROGRAM.Exe", 2, ""},
    };
    for (const Case& c : cases) {
        std::string found;
        EXPECT_EQ(platform::FindProgram(c.program, found), c.error) << c.program;
        if (c.error == 0) {
            EXPECT_EQ(std::filesystem::path(found).filename(), c.found) << c.program;
        }
    }
}

TEST_F(SwapperChildTest, ArgumentsReachTheProgramWordForWord) {
    WriteProgram("Pkunzip", "#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\ncat > stdin.txt\nexit 3\n");
    const std::vector<std::string> args = {"-en", "a b", "$(touch pwned)", "*", ";ls"};
    EXPECT_EQ(RunExtractor("PKUNZIP.Exe", args), 0);  // it ran, whatever its exit code
    EXPECT_EQ(ReadFile("args.txt"), "-en|a b|$(touch pwned)|*|;ls|");
    EXPECT_EQ(ReadFile("stdin.txt"), "");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(RunExtractor("NOSUCHPROGRAM.Exe", {}), 2);
}

TEST_F(SwapperChildTest, SwapFileNameIsTheFirstFreeOne) {
    EXPECT_EQ(SwapFileName(), "TempSwap.1");
    WriteFile("TempSwap.1", "one");
    WriteFile("TempSwap.2", "two");
    EXPECT_EQ(SwapFileName(), "TempSwap.3");
    WriteProgram("pkunzip");
    RunExtractor("PKUNZIP.Exe", {});
    EXPECT_EQ(ReadFile("TempSwap.1"), "one");
    EXPECT_EQ(ReadFile("TempSwap.2"), "two");
    EXPECT_FALSE(std::filesystem::exists("TempSwap.3"));
}

// A program past its time limit is ended (SIGTERM, SIGKILL after the grace when it will not
// go) and reported as timed out and signalled, however it ended; one that ends in time is
// reported as it ended. Each program writes its pid before it waits, so the test sees that no
// process is left.
TEST_F(SwapperChildTest, AProgramPastItsTimeLimitIsEnded) {
    struct Case {
        const char* label;
        const char* script;
        bool timedOut;
        int exitCode;
    };
    const Case cases[] = {
        {"hangs", "#!/bin/sh\necho $$ > pid\nexec sleep 600\n", true, 128 + SIGTERM},
        {"exits 0 when asked to end",
         "#!/bin/sh\necho $$ > pid\ntrap 'exit 0' TERM\nwhile :; do sleep 0.05; done\n", true, 0},
        {"will not end", "#!/bin/sh\necho $$ > pid\ntrap '' TERM\nexec sleep 600\n", true,
         128 + SIGKILL},
        {"ends in time", "#!/bin/sh\necho $$ > pid\nexit 3\n", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteProgram("pkunzip", c.script);
        std::filesystem::remove("pid");
        platform::ChildStatus child;
        ASSERT_EQ(platform::RunProgram("PKUNZIP.Exe", {}, child, 1), 0);
        EXPECT_EQ(child.timedOut, c.timedOut);
        EXPECT_EQ(child.signalled, c.timedOut);
        EXPECT_EQ(child.exitCode, c.exitCode);
        const pid_t pid = static_cast<pid_t>(std::stol(ReadFile("pid")));
        EXPECT_EQ(kill(pid, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

// The extractor's time limit is JUBILO_EXTRACT_SECONDS; without a limit set, a program that
// takes a moment is not cut short.
TEST_F(SwapperChildTest, TheExtractorIsGivenJUBILO_EXTRACT_SECONDS) {
    WriteProgram("pkunzip", "#!/bin/sh\nexec sleep 600\n");
    setenv("JUBILO_EXTRACT_SECONDS", "1", 1);
    platform::ChildStatus child;
    EXPECT_EQ(RunExtractor("PKUNZIP.Exe", {}, child), 0);
    EXPECT_TRUE(child.timedOut);
    EXPECT_TRUE(child.signalled);

    unsetenv("JUBILO_EXTRACT_SECONDS");
    WriteProgram("pkunzip", "#!/bin/sh\nsleep 1.5\nexit 0\n");
    EXPECT_EQ(RunExtractor("PKUNZIP.Exe", {}, child), 0);
    EXPECT_FALSE(child.timedOut);
    EXPECT_FALSE(child.signalled);
    EXPECT_EQ(child.exitCode, 0);
}

}  // namespace
