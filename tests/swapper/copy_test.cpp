// CopyInto: whole files in blocks with their time stamp, and every failure as its line; and
// the display file it is copied into, made beside the old one and put in its place.
#include "swapper/screens/copy.h"

#include <sys/stat.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/safefile.h"
#include "swapper_fixture.h"

namespace {

using swaptest::g_lines;
using swaptest::ReadFile;
using swaptest::SwapperTest;
using swaptest::WriteFile;

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + 7) % 251);
    return s;
}

time_t ModifiedAt(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtime;
}

// Source copied into a new file beside Destination, as the swap makes a display file, and
// the new file put in place when the copy is whole (else removed, the old file left alone).
CopyResult CopyOver(const std::string& source, const std::string& destination) {
    platform::FileReplacement file;
    EXPECT_EQ(platform::BeginReplacement(file, destination), platform::kErrNone) << destination;
    const CopyResult result = CopyInto(source, source, file.file, destination);
    if (result == CopyResult::Copied) {
        EXPECT_EQ(platform::CommitReplacement(file), platform::kErrNone) << destination;
    }
    return result;
}

TEST_F(SwapperTest, CopiesWholeFilesWithTheSourceTimeStamp) {
    const time_t stamp = 981173106;  // an even second, as DOS stamps hold them
    for (size_t size : {size_t{0}, size_t{65520}, size_t{65521}, size_t{200000}}) {
        WriteFile("SRC/S.BBS", Pattern(size));
        WriteFile("DST/D.BBS", std::string(300000, 'x'));  // replaced, not appended to
        std::filesystem::last_write_time("SRC/S.BBS",
                                         std::filesystem::file_time_type::clock::from_sys(
                                             std::chrono::system_clock::from_time_t(stamp)));
        EXPECT_EQ(CopyOver("src\\s.bbs", "DST\\D.BBS"), CopyResult::Copied) << size;
        EXPECT_EQ(ReadFile("DST/D.BBS"), Pattern(size)) << size;
        EXPECT_EQ(ModifiedAt("DST/D.BBS"), stamp) << size;
    }
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(SwapperTest, AMissingSourceIsPassedOverInSilence) {
    WriteFile("DST/D.BBS", "old");
    EXPECT_EQ(CopyOver("SRC\\MISSING.BBS", "DST\\D.BBS"), CopyResult::SourceMissing);
    EXPECT_TRUE(g_lines.empty());
    EXPECT_TRUE(backend_.tones.empty());
    EXPECT_EQ(ReadFile("DST/D.BBS"), "old");
}

// Where the display file cannot be made (its folder missing, a folder at its name) the target
// is skipped with its line, and a link at its name is replaced by the new file, never written
// through.
TEST_F(SwapperTest, TheDisplayFileIsMadeOnlyWhereAFileOrALinkOrNothingStands) {
    WriteFile("SRC/S.BBS", "new screen");
    WriteFile("outside.txt", "keep");
    std::filesystem::create_symlink("../outside.txt", "DST/D.BBS");
    std::filesystem::create_symlink("../nowhere.txt", "DST/E.BBS");  // dangling
    std::filesystem::create_directory("DST/F.BBS");
    Target(1, "D");
    Target(2, "E");
    Target(3, "F");
    SwapTargets(board_, PlanOf({{1, "S.BBS"}, {2, "S.BBS"}, {3, "S.BBS"}}), memory_, run_);
    for (const char* name : {"DST/D.BBS", "DST/E.BBS"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(name)) << name;
        EXPECT_EQ(ReadFile(name), "new screen") << name;
    }
    EXPECT_EQ(ReadFile("outside.txt"), "keep");
    EXPECT_FALSE(std::filesystem::exists("nowhere.txt"));
    EXPECT_TRUE(std::filesystem::is_directory("DST/F.BBS"));
    EXPECT_EQ(g_lines, (std::vector<std::string>{
                           "!D!", "D.BBS <- S.BBS", "!E!", "E.BBS <- S.BBS", "!F!",
                           "A folder stands where the display file DST/F.BBS should be: target #3 "
                           "skipped!",
                           "F keeps its old display files: a folder stands at a display name."}));

    g_lines.clear();
    board_.config.TargetPath.Assign("NOPE\\");
    board_.list[1].OnOffSwitch = 0;
    board_.list[2].OnOffSwitch = 0;
    SwapTargets(board_, PlanOf({{1, "S.BBS"}}), memory_, run_);
    EXPECT_EQ(g_lines, (std::vector<std::string>{
                           "!D!", "NOPE\\D.BBS cannot be reached: Path Not Found!",
                           "D keeps its old display files: a display file cannot be reached."}));
    EXPECT_FALSE(std::filesystem::exists("NOPE"));
}

TEST_F(SwapperTest, ASourceThatCannotBeOpenedIsGivenUpSoon) {
    std::filesystem::create_directory("SRC/LOCKED.BBS");  // there, but no file to open
    const uint64_t start = platform::MonotonicMs();
    EXPECT_EQ(CopyOver("SRC\\LOCKED.BBS", "DST\\D.BBS"), CopyResult::Failed);
    EXPECT_LT(platform::MonotonicMs() - start, 5000u);
    ASSERT_GE(g_lines.size(), 2u);
    ASSERT_LE(g_lines.size(), 5u);
    for (const std::string& line : g_lines)
        EXPECT_EQ(line, "Error #5 while resetting SRC\\LOCKED.BBS");
    EXPECT_EQ(backend_.tones.size(), g_lines.size());
    EXPECT_FALSE(std::filesystem::exists("DST/D.BBS"));
}

// A screen of 4 GiB or more is seen at its true size: with the limit at its highest it is
// refused, never cut to 4 GiB - 1 bytes, and the display file stays as it was. A bad limit is
// the setting's line, and nothing is copied. The large screen is a sparse file, so the test
// takes no disk; a filesystem without sparse files skips that case.
TEST_F(SwapperTest, AScreenOverTheLimitIsRefusedWholeNeverCut) {
    WriteFile("SRC/SMALL.BBS", "small");
    WriteFile("DST/D.BBS", "old");
    struct Case {
        const char* setting;
        const char* source;
        std::string line;
    };
    const Case cases[] = {
        {"4294967295", "SRC\\HUGE.BBS",
         "SRC\\HUGE.BBS is larger than 4294967295 bytes: not a screen"},
        {"4", "SRC\\SMALL.BBS",
         "SRC\\SMALL.BBS is larger than 4 bytes: not a screen (JUBILO_MAX_SCREEN_BYTES raises the "
         "limit)"},
        {"4294967296", "SRC\\SMALL.BBS",
         "JUBILO_MAX_SCREEN_BYTES=4294967296 is not a whole number of bytes from 1 to 4294967295"},
        {"64M", "SRC\\SMALL.BBS",
         "JUBILO_MAX_SCREEN_BYTES=64M is not a whole number of bytes from 1 to 4294967295"},
    };
    WriteFile("SRC/HUGE.BBS", "");
    std::error_code error;
    std::filesystem::resize_file("SRC/HUGE.BBS", (uint64_t{4} << 30) + 1, error);
    struct stat st {};
    const bool sparse = !error && stat("SRC/HUGE.BBS", &st) == 0 && st.st_blocks < 2048;
    if (!sparse) std::filesystem::remove("SRC/HUGE.BBS");
    for (const Case& c : cases) {
        if (!sparse && std::string(c.source).find("HUGE") != std::string::npos) continue;
        SCOPED_TRACE(c.setting);
        setenv("JUBILO_MAX_SCREEN_BYTES", c.setting, 1);
        g_lines.clear();
        EXPECT_EQ(CopyOver(c.source, "DST\\D.BBS"), CopyResult::Failed);
        EXPECT_EQ(g_lines, std::vector<std::string>{c.line});
        EXPECT_EQ(ReadFile("DST/D.BBS"), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("DST"),
                                std::filesystem::directory_iterator()),
                  1);  // no temporary left
    }
    unsetenv("JUBILO_MAX_SCREEN_BYTES");
    EXPECT_EQ(CopyOver("SRC\\SMALL.BBS", "DST\\D.BBS"), CopyResult::Copied);
    EXPECT_EQ(ReadFile("DST/D.BBS"), "small");
    if (!sparse) GTEST_SKIP() << "no sparse files here: the screen over 4 GiB was not tried";
}

}  // namespace
