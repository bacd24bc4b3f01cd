// The extractor's child program: found as DOS found programs, run from an argument vector.
#include "platform/child.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>

#include "swapper/screens/extract.h"
#include "swapper_fixture.h"

namespace {

using swaptest::ReadFile;
using swaptest::SwapperTest;
using swaptest::WriteFile;

void WriteProgram(const std::string& path, const std::string& script = "#!/bin/sh\nexit 0\n") {
    WriteFile(path, script);
    chmod(path.c_str(), 0755);
}

// The stand-in extractors of these tests sit in the folder bin, first on PATH.
void WriteExtractor(const std::string& script = "#!/bin/sh\nexit 0\n") {
    WriteProgram("bin/pkunzip", script);
}

class SwapperChildTest : public SwapperTest {
  protected:
    void SetUp() override {
        SwapperTest::SetUp();
        const char* path = getenv("PATH");
        oldPath_ = path ? path : "";
        std::filesystem::create_directory("bin");
        setenv("PATH", (dir_.string() + "/bin:" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("JUBILO_EXTRACT_SECONDS");
        SwapperTest::TearDown();
    }
    std::string oldPath_;
};

// A plain name is found along PATH's absolute folders, never in the current folder (a board
// folder) nor through an empty or relative PATH entry; a DOS path is taken as written.
TEST_F(SwapperChildTest, ProgramsAreFoundAsDosFoundThem) {
    WriteProgram("bin/pkunzip");
    WriteProgram("bin/TOOL.EXE");
    WriteFile("bin/plain", "not a program");
    WriteProgram("bin/Helper");
    WriteProgram("HERE.EXE");
    std::filesystem::create_directory("rel");
    WriteProgram("rel/THERE");
    setenv("PATH", (":rel:" + dir_.string() + "/bin:").c_str(), 1);
    struct Case {
        const char* program;
        int error;
        const char* found;  // the program's path in the test's folder
    };
    const Case cases[] = {
        {"PKUNZIP.Exe", 0, "bin/pkunzip"},
        {"pkunzip", 0, "bin/pkunzip"},
        {"Pkunzip.COM", 0, "bin/pkunzip"},
        {"tool", 0, "bin/TOOL.EXE"},
        {"TOOL.com", 0, "bin/TOOL.EXE"},
        {"HELPER.EXE", 0, "bin/Helper"},
        {"BIN\\HELPER", 0, "bin/Helper"},
        {".\\HERE", 0, "HERE.EXE"},
        {"HERE", 2, ""},
        {"THERE", 2, ""},
        {"plain", 2, ""},
        {"NOSUCHPROGRAM.Exe", 2, ""},
    };
    for (const Case& c : cases) {
        std::string found;
        EXPECT_EQ(platform::FindProgram(c.program, found), c.error) << c.program;
        if (c.error == 0) {
            EXPECT_TRUE(std::filesystem::equivalent(found, c.found)) << c.program << ": " << found;
        }
    }
}

// A program another user could change is not started, whoever may have changed it: the line
// names it and says why; the one that root or the running user alone can change runs.
TEST_F(SwapperChildTest, AProgramOthersCouldChangeIsNotStarted) {
    const std::string path = dir_.string() + "/bin/pkunzip";
    struct Case {
        mode_t mode;
        uid_t owner;  // 0: the running user
        std::string refused;
    };
    const std::string fix = " (chmod go-w " + path + ")";
    std::vector<Case> cases = {
        {0775, 0, path + " is writable by its group" + fix},
        {0757, 0, path + " is writable by others" + fix},
        {0777, 0, path + " is writable by its group and others" + fix},
        {0755, 0, ""},
    };
    if (geteuid() == 0) {
        cases.push_back(
            {0755, 4242, path + " belongs to uid 4242, not to root (chown root " + path + ")"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused.empty() ? "may run" : c.refused);
        std::filesystem::remove("ran");
        WriteExtractor("#!/bin/sh\ntouch ran\n");
        chmod(path.c_str(), c.mode);
        if (c.owner != 0) {
            ASSERT_EQ(chown(path.c_str(), c.owner, 0), 0);
        }
        EXPECT_EQ(platform::ProgramRefusal(path), c.refused);
        platform::ChildStatus child;
        EXPECT_EQ(platform::RunProgram("PKUNZIP.Exe", {}, child), c.refused.empty() ? 0 : 5);
        EXPECT_EQ(child.refused, c.refused);
        EXPECT_EQ(std::filesystem::exists("ran"), c.refused.empty());
    }
}

TEST_F(SwapperChildTest, ArgumentsReachTheProgramWordForWord) {
    WriteProgram("bin/Pkunzip",
                 "#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\ncat > stdin.txt\nexit 3\n");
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
    WriteExtractor();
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
        WriteExtractor(c.script);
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
    WriteExtractor("#!/bin/sh\nexec sleep 600\n");
    setenv("JUBILO_EXTRACT_SECONDS", "1", 1);
    platform::ChildStatus child;
    EXPECT_EQ(RunExtractor("PKUNZIP.Exe", {}, child), 0);
    EXPECT_TRUE(child.timedOut);
    EXPECT_TRUE(child.signalled);

    unsetenv("JUBILO_EXTRACT_SECONDS");
    WriteExtractor("#!/bin/sh\nsleep 1.5\nexit 0\n");
    EXPECT_EQ(RunExtractor("PKUNZIP.Exe", {}, child), 0);
    EXPECT_FALSE(child.timedOut);
    EXPECT_FALSE(child.signalled);
    EXPECT_EQ(child.exitCode, 0);
}

}  // namespace
