// The extractor's child program: found as DOS found programs, run from an argument vector.
#include "platform/child.h"

#include <sys/stat.h>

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

}  // namespace
