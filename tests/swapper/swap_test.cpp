// SwapTargets: names from the data files that are not plain file names are refused.
#include "convert/convert50_rules.h"
#include "data/printer.h"
#include "manager/print_job.h"
#include "manager/printer_setup.h"
#include "platform/lock.h"
#include "swapper/lastrun.h"
#include "swapper_fixture.h"

namespace {

using swaptest::g_lines;
using swaptest::ReadFile;
using swaptest::SwapperTest;
using swaptest::WriteFile;

// Puts file names, folder paths and spellings through the swapper's rules and compares what comes
// back or what is left on disk. The rules are called directly on tables of cases, while the
// fixture tests write files in a temporary board folder, run SwapTargets on a plan and check
// console lines, contents and listing. Target has to be called before PlanOf, because the plan
// copies the board's list and leaves out targets that are not switched on. Listing sorts because a
// directory is walked in no fixed order, and it does not go into subfolders.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SwapperNames, UsableNames) {
    for (const char* name : {"WELCOME.BBS", "XMAS", "a-b.scr", "NAME."})
        EXPECT_TRUE(UsableName(name)) << name;
    // Separators of both kinds, a drive colon, wildcards, a leading dash and a control character
    // each spoil a name, as do the empty name and the two dot names. A trailing dot alone does
    // not: "NAME." is among the usable ones.
    for (const char* name : {"", ".", "..", "a/b", "..\\..\\etc\\passwd", "C:X.BBS", "*.BBS",
                             "X?.BBS", "-o", "A\x1b.BBS"}) {
        EXPECT_FALSE(UsableName(name)) << name;
    }
}

// Every file a program keeps in the data folder, by the name the program uses, and names that
// only resemble one.
TEST(SwapperNames, DataFolderFiles) {
    for (const std::string& name :
         {std::string(kConfigFileName), std::string(kSwapFileName), std::string(kHolidayFileName),
          std::string(kLastRunFileName), std::string(platform::kLockFileName),
          std::string("jubilo.nam"), std::string(kPrinterDefaultsFileName),
          std::string(kPrinterNamesFileName), std::string(kPrinterCodesFileName),
          std::string(kPrintFileName), std::string(kPrintWindowFile) + ".WIN",
          std::string(convert50::kOldHolidayFileName), std::string(convert50::kOldConfigFileName),
          std::string(kOldSwapFileName), std::string(convert50::kSwap50FileName),
          std::string(convert50::kPackageFileName), std::string(".jubilo-123-1.tmp"),
          std::string(".jubilo-extract-9-abcdef")}) {
        EXPECT_TRUE(IsDataFolderFileName(name)) << name;
    }
    // A shared beginning is not enough. "JUBILO" has no extension, "Swap.Dat2" has a character too
    // many, and ".jubilo" lacks the dash and the rest that the temporary names above carry.
    for (const char* name : {"JUBILO", "JUBILOX.BBS", "WELCOME.SWP", "PRINTER.BBS", "Swap.Dat2",
                             "cPrint.BBS", ".jubilo"}) {
        EXPECT_FALSE(IsDataFolderFileName(name)) << name;
    }
}

// A backslash is added unless the path is empty or already ends in a separator or a colon. On an
// empty path it would turn the current folder into the root, and "C:" would no longer mean that
// drive's current folder.
TEST(SwapperNames, FolderPaths) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},     {"DISP", "DISP\\"},         {"DISP\\", "DISP\\"},
        {"C:", "C:"}, {"C:\\WC30", "C:\\WC30\\"}, {"/srv/bbs/", "/srv/bbs/"},
    };
    for (const auto& [stored, folder] : cases) EXPECT_EQ(FolderPath(stored), folder) << stored;
}

TEST_F(SwapperTest, ADisplayFolderThatIsTheCurrentOneKeepsTheNewScreen) {
    WriteFile("SRC/X.BBS", "new\n");
    for (const char* path : {"", ".", ".\\"}) {
        board_.config.TargetPath.Assign(path);
        // The old text is written anew in each round; otherwise the screen left by the round
        // before would let the last check pass without a swap.
        WriteFile("WELCOME.BBS", "old");
        Target(1, "WELCOME");
        SwapTargets(board_, PlanOf({{1, "X.BBS"}}), memory_, run_);
        EXPECT_EQ(ReadFile("WELCOME.BBS"), "new\n") << "target path [" << path << "]";
    }
}

TEST_F(SwapperTest, RefusedScreenNameKeepsTheOldDisplayFiles) {
    Target(2, "WELCOME");
    // TXT is none of the file types the fixture configures, yet that file has to stay as well.
    for (const char* old :
         {"DST/WELCOME.BBS", "DST/WELCOME.SCR", "DST/WELCOME.RIP", "DST/WELCOME.TXT"}) {
        WriteFile(old, "old");
    }
    SwapTargets(board_, PlanOf({{2, "..\\..\\etc\\passwd"}}), memory_, run_);
    // The heading is printed because the target's own name is good; it is the screen name that is
    // refused, after which the target's files are left alone.
    EXPECT_EQ(g_lines, (std::vector<std::string>{
                           "!WELCOME!", "Refused file name '..\\..\\etc\\passwd' for target #2!",
                           "WELCOME keeps its old display files: refused name."}));
    EXPECT_EQ(Listing("DST"), (std::vector<std::string>{"WELCOME.BBS", "WELCOME.RIP", "WELCOME.SCR",
                                                        "WELCOME.TXT"}));
    EXPECT_EQ(run_.status, platform::kExitWorkUndone);
}

TEST_F(SwapperTest, RefusedTargetNameTouchesNothing) {
    // With this folder in place, "a/b" would lead to the existing file DST/a/b.BBS, so a name that
    // got through would show as changed contents there.
    std::filesystem::create_directory("DST/a");
    WriteFile("DST/a/b.BBS", "outside");
    // The screen exists, so a missing source cannot be the reason why nothing is written.
    WriteFile("SRC/X.BBS", "screen");
    Target(1, "a/b");
    Target(3, "-o");
    SwapTargets(board_, PlanOf({{1, "X.BBS"}, {3, "X.BBS"}}), memory_, run_);
    // No heading is printed for a target whose own name is refused. The lines for target 3 show
    // that a refusal does not end the run for the targets after it.
    EXPECT_EQ(g_lines, (std::vector<std::string>{
                           "Refused file name 'a/b' for target #1!",
                           "a/b keeps its old display files: refused name.",
                           "Refused file name '-o' for target #3!",
                           "-o keeps its old display files: refused name.",
                       }));
    EXPECT_EQ(ReadFile("DST/a/b.BBS"), "outside");
    EXPECT_EQ(Listing("DST"), (std::vector<std::string>{"a"}));
}

TEST_F(SwapperTest, RefusedFileTypeAndArchiveName) {
    // The type is joined to a good target name, so the whole "MENU./.." has to be checked and not
    // just "MENU".
    board_.config.GraphicFileType.Assign("/..");
    board_.config.GraphicSupport = 1;
    board_.config.ArchiveFile.Assign("../Z.ZIP");
    Target(1, "MENU");
    WriteFile("DST/MENU.BBS", "old");
    SwapTargets(board_, PlanOf({{1, "X.BBS"}}), memory_, run_);
    // Both bad names are reported before the single line that the target keeps its files, so one
    // refusal does not hide the next.
    EXPECT_EQ(g_lines,
              (std::vector<std::string>{"!MENU!", "Refused file name 'MENU./..' for target #1!",
                                        "Refused file name '../Z.ZIP' for target #1!",
                                        "MENU keeps its old display files: refused name."}));
    EXPECT_EQ(Listing("DST"), (std::vector<std::string>{"MENU.BBS"}));
}

}  // namespace

namespace {

TEST(SwapperSpelling, TheBoardsSpellingOfANewDisplayFile) {
    struct Case {
        std::string wanted;
        std::vector<std::string> there;  // the target's flavours on disk
        std::string recorded;            // what the run last wrote for the target
        // What the folder's other names suggest, for a target whose own files give no spelling.
        FolderCase folder;
        std::string spelled;
    };
    // The target's files on disk win over the record (row 2) and over the folder (row 3). Stem and
    // extension take their case separately: "Welcome.ANS" turns "WELCOME.ASC" into "Welcome.ASC".
    // When no source helps, the wanted name stays as it is.
    const Case cases[] = {
        {"WELCOME.ANS", {"welcome.ans"}, "", FolderCase::Unknown, "welcome.ans"},
        {"WELCOME.ASC", {"welcome.ans"}, "WELCOME.SCR", FolderCase::Unknown, "welcome.asc"},
        {"WELCOME.ASC", {"Welcome.ANS"}, "", FolderCase::Lower, "Welcome.ASC"},
        {"WELCOME.ANS", {}, "welcome.scr", FolderCase::Unknown, "welcome.ans"},
        {"WELCOME.ANS", {}, "", FolderCase::Lower, "welcome.ans"},
        {"WELCOME.ANS", {}, "", FolderCase::Unknown, "WELCOME.ANS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplaySpelling(c.wanted, c.there, c.recorded, c.folder), c.spelled)
            << c.wanted << " " << c.recorded;
    }
    // A name that starts with a dot does not count; the capitals of ".hidden.TMP" would otherwise
    // make the result Unknown. Mixed names, or names without letters, tell nothing.
    EXPECT_EQ(CaseOfNames({"menu.ans", "bye.asc", ".hidden.TMP"}), FolderCase::Lower);
    EXPECT_EQ(CaseOfNames({"menu.ans", "BYE.ASC"}), FolderCase::Unknown);
    EXPECT_EQ(CaseOfNames({"123"}), FolderCase::Unknown);
}

TEST(SwapperSpelling, TheMemoryKeepsEachTargetsLastFiles) {
    SpellingMemory memory;
    memory.written = {"welcome.ans", "welcome.asc", "menu.ans", "welcomex.ans"};
    // The lookup ignores case and gives the first of the target's names.
    EXPECT_EQ(memory.Recorded("WELCOME"), "welcome.ans");
    EXPECT_EQ(memory.Recorded("BYE"), "");
    // Writing replaces both old names of the target and adds the new one at the end. The whole
    // stem is compared, so "welcomex.ans" is not taken for a file of WELCOME.
    memory.Wrote("WELCOME", {"WELCOME.SCR"});
    EXPECT_EQ(memory.written,
              (std::vector<std::string>{"menu.ans", "welcomex.ans", "WELCOME.SCR"}));
}

TEST(SwapperSpelling, TheRunsRecordReadsOldAndDamagedFiles) {
    const CalendarDate day{2027, 4, 5};
    // Names that are not plain or are too long for the record are left out when it is written, so
    // one bad name costs neither the date nor the good names.
    const std::string text =
        LastRunText(day, {"welcome.ans", "bad/name.ans", "WAYTOOLONGNAME.ANS"});
    EXPECT_EQ(text, "2027-04-05\nwelcome.ans\n");
    EXPECT_EQ(LastWrittenOf("2027-04-05\n"), std::vector<std::string>{});
    EXPECT_EQ(LastWrittenOf("2027-04-05"), std::vector<std::string>{});
    // Carriage returns are dropped, the garbage line and the empty line are skipped, and the last
    // name counts although no line end follows it.
    EXPECT_EQ(LastWrittenOf(std::string("2027-04-05\r\nmenu.ans\r\n\x01\xff garbage\n\nbye.asc")),
              (std::vector<std::string>{"menu.ans", "bye.asc"}));
}

TEST_F(SwapperTest, ARecordWithNamesStillGivesItsDate) {
    ASSERT_EQ(RecordLastRun(CalendarDate{2027, 4, 5}, {"welcome.ans"}), 0);
    CalendarDate date;
    ASSERT_TRUE(ReadLastRun(date));
    EXPECT_EQ(date, (CalendarDate{2027, 4, 5}));
    EXPECT_EQ(ReadLastWritten(), std::vector<std::string>{"welcome.ans"});
    WriteFile("JUBILO.RUN", "2027-04-06\n");  // as older runs wrote it
    EXPECT_TRUE(ReadLastRun(date));
    EXPECT_EQ(date, (CalendarDate{2027, 4, 6}));
    // The names of the record written first must not linger once the file holds a date alone.
    EXPECT_TRUE(ReadLastWritten().empty());
}

}  // namespace
