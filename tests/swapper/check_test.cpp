// The board check: the ZIP listing, and the problem list of a board made to have every kind
// of problem next to a clean one.
#include "swapper/check/check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "codec/text.h"
#include "data/screens.h"
#include "platform/dosfile.h"
#include "swapper_fixture.h"

namespace {

using swaptest::Database;
using swaptest::SwapperTest;
using swaptest::WriteFile;

// A holiday record that is switched on. The week matters for kHolidayVariable; constant holidays
// leave it at 0.
HolidayRecord Holiday(const std::string& name, const std::string& screen, uint8_t type,
                      uint16_t month, uint16_t day, uint16_t week = 0) {
    HolidayRecord r;
    r.HolidayName.Assign(name);
    r.ScreenTitle.Assign(screen);
    r.OnOffSwitch = 1;
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    r.Week = week;
    return r;
}

// The lowest bytes of v, low byte first, as ZIP stores its numbers: Le(0x04034b50, 4) is "PK"
// followed by 3 and 4, and Le(3, 2) is 3 and 0.
std::string Le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}

// A stored ZIP archive of the given names (empty files), a comment behind its end record.
std::string Zip(const std::vector<std::string>& names) {
    std::string local, central;
    for (const std::string& name : names) {
        // Taken before the local header is appended, so it is where that header starts. After
        // XMAS.SCR, with 30 bytes of header and 8 of name, the next entry is at 38.
        const auto offset = static_cast<uint32_t>(local.size());
        // The 22 zero bytes stand for every field between the signature and the name length. Zero
        // is right for them here: method 0 is stored, and an empty file has CRC and sizes of 0.
        local += Le(0x04034b50, 4) + std::string(22, '\0') + Le(uint32_t(name.size()), 2) +
                 Le(0, 2) + name;
        // A central record is 46 bytes and the name: the signature, 24 zero bytes, the lengths of
        // name, extra field and comment, 8 more zero bytes, and the offset of the local header.
        central += Le(0x02014b50, 4) + std::string(24, '\0') + Le(uint32_t(name.size()), 2) +
                   Le(0, 2) + Le(0, 2) + std::string(8, '\0') + Le(offset, 4) + name;
    }
    // The end record gives the number of names twice (on this disk and in all), then the size of
    // the central directory and its offset, which is the length of the local part. The three bytes
    // of comment keep the record from being the last 22 bytes of the file, so a reader has to
    // search backwards for it.
    return local + central + Le(0x06054b50, 4) + Le(0, 4) + Le(uint32_t(names.size()), 2) +
           Le(uint32_t(names.size()), 2) + Le(uint32_t(central.size()), 4) +
           Le(uint32_t(local.size()), 4) + Le(3, 2) + "hi!";
}

// Board with the holiday database Database (as loaded).
Board WithHolidays(Board board, const HolidayArray& database) {
    // The board is taken by value, so the fixture's board_ keeps its own holidays and can be
    // combined with another database later in the same test.
    board.holidays = database;
    return board;
}

TEST_F(SwapperTest, ZipNamesComeFromTheCentralDirectory) {
    // The second name has a folder in it: names are expected whole and in the order of the
    // directory.
    WriteFile("A.ZIP", Zip({"XMAS.SCR", "dir/EASTER.BBS"}));
    std::vector<std::string> names;
    ASSERT_TRUE(ReadZipNames((dir_ / "A.ZIP").string(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"XMAS.SCR", "dir/EASTER.BBS"}));
    const std::string zip = Zip({"XMAS.SCR"});
    // The text is 28 characters, more than the 22 of an end record, so its length alone does not
    // give it away. Cutting 30 bytes from the real archive removes the whole end record (25 with
    // its comment) and the last 5 bytes of the central directory.
    for (const std::string& bad : {std::string("not a zip at all, not at all"),
                                   zip.substr(0, zip.size() - 30), std::string()}) {
        WriteFile("B.ZIP", bad);
        EXPECT_FALSE(ReadZipNames((dir_ / "B.ZIP").string(), names)) << bad.size();
    }
    EXPECT_FALSE(ReadZipNames((dir_ / "NONE.ZIP").string(), names));
    // A folder can't be read as an archive, though its path exists.
    EXPECT_FALSE(ReadZipNames((dir_ / "SRC").string(), names));
}

// A clean board is checked first and must give no line, then problems are added to the same board.
// The whole list is compared, so the order counts too: the display folder, the targets by number,
// the holidays, and last the days.
TEST_F(SwapperTest, CheckNamesEveryProblemOfABoardAndNoneOfACleanOne) {
    WriteFile("SRC/G.BBS", "g");
    // With GraphicSupport on, a screen also needs its .RIP counterpart, so the clean board has
    // both.
    WriteFile("SRC/G.RIP", "g");
    WriteFile("SRC/XMAS.SCR", "x");
    WriteFile("SRC/XMAS.RIP", "x");
    // Flagged for holidays, so the one holiday on December 25 has a target to show it.
    Target(2, "GOOD", {"G.BBS"}, 1, 0, 1);
    const HolidayArray clean =
        Database({Holiday("Christmas", "XMAS.SCR", kHolidayConstant, 12, 25)});
    board_.config.GraphicSupport = 1;
    EXPECT_EQ(CheckBoard(WithHolidays(board_, clean), 2026), std::vector<std::string>{});

    // A mapping in the environment of the machine would make drive Q: reachable and the first
    // expected line would be missing.
    unsetenv("JUBILO_DRIVE_Q");
    board_.config.TargetPath.Assign("Q:\\DISP\\");
    Target(1, "", {"G.BBS"}, 1);
    // Slot 2 is filled again, now with a screen that has neither file: H.BBS gives one line and
    // its H.RIP another.
    Target(2, "GOOD", {"G.BBS", "H.BBS"}, 1, 0, 1);
    Target(3, "BAD*", {"-X.BBS"}, 1);
    Target(4, "EMPTY", {}, 1);
    // Switched off, so its missing screen must not appear in the list.
    Target(5, "OFF", {"NONE.BBS"}, 1).OnOffSwitch = 0;
    // December 25 has three holidays, but Boxing lacks its screen and is not counted, which leaves
    // two for the one flagged target. Week 7 is taken as March 1 and so has a date, while Week 0
    // is taken as April 31, a day that does not exist, and gets lines for both problems.
    const HolidayArray database = Database({
        Holiday("Christmas", "XMAS.SCR", kHolidayConstant, 12, 25),
        Holiday("Feb 30", "XMAS.SCR", kHolidayConstant, 2, 30),
        Holiday("Week 7", "XMAS.SCR", kHolidayVariable, 3, 1, 7),
        Holiday("Week 0", "XMAS.SCR", kHolidayVariable, 4, 31, 0),
        Holiday("Boxing", "BOX.RIP", kHolidayConstant, 12, 25),
        Holiday("Twin", "XMAS.SCR", kHolidayConstant, 12, 25),
    });
    // The check covers the year it is given and the next one, so a holiday without a date and a
    // crowded day each appear for 2026 and for 2027.
    const std::vector<std::string> expected = {
        "The display folder Q:\\DISP\\ cannot be reached: " +
            IoErrorText(platform::kErrInvalidDrive) + " Map the drive: JUBILO_DRIVE_Q=/its/folder",
        "Target #1 is switched on and has no name",
        "Target #2 GOOD: the screen H.BBS is not in the screen folder",
        "Target #2 GOOD: the graphic screen H.RIP is not in the screen folder",
        "Target #3 BAD*: the name is refused by the run",
        "Target #3 BAD*: the screen name -X.BBS is refused by the run",
        "Target #4 EMPTY is switched on and has no swap screens",
        "Holiday Feb 30 gets no date in 2026",
        "Holiday Feb 30 gets no date in 2027",
        "Holiday Week 7: week 7 is not 1 to 5 (the run takes it as day 1 of the month)",
        "Holiday Week 0: week 0 is not 1 to 5 (the run takes it as day 31 of the month)",
        "Holiday Week 0 gets no date in 2026",
        "Holiday Week 0 gets no date in 2027",
        // Passed over by the run: it does not count among the holidays shown on its day.
        "Holiday Boxing: the screen BOX.RIP is not in the screen folder: the run passes the "
        "holiday over",
        "2026-12-25: 2 holidays and 1 flagged switched-on targets: some holiday is not shown",
        "2027-12-25: 2 holidays and 1 flagged switched-on targets: some holiday is not shown",
    };
    EXPECT_EQ(CheckBoard(WithHolidays(board_, database), 2026), expected);
}

// One cause, one line: the holidays switched on without their screens (as the shipped
// database is on a new board), and the days whose holidays no flagged target shows.
TEST_F(SwapperTest, CheckTellsEachCauseInOneLine) {
    WriteFile("SRC/G.BBS", "g");
    // Of the five holidays only A has its screen. The other four share one line, which names three
    // of them and counts the rest.
    WriteFile("SRC/A.SCR", "a");
    Target(1, "WELCOME", {"G.BBS"}, 1);
    std::vector<HolidayRecord> holidays;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        // The size before the push gives the day, so A to E fall on January 1 to 5. Five days in
        // each of two years make the 10 days of the second line, the days with missing screens
        // among them.
        holidays.push_back(Holiday(std::string("Day ") + name, std::string(name) + ".SCR",
                                   kHolidayConstant, 1,
                                   static_cast<uint16_t>(holidays.size() + 1)));
    }
    EXPECT_EQ(CheckBoard(WithHolidays(board_, Database(holidays)), 2026),
              (std::vector<std::string>{
                  "4 switched-on holidays have no screen in the screen folder, so the run passes "
                  "them over: Day B (B.SCR), Day C (C.SCR), Day D (D.SCR) and 1 more; to switch "
                  "on only the holidays whose screens are there: echo 'holidays with-screens' | "
                  "jubilo-board -, or switch them off in jubilo-manager (Edit Holiday Database)",
                  "No switched-on target is flagged for holidays, so no holiday is shown on the "
                  "10 days of 2026 and 2027 that have one (flag a target for holidays in "
                  "jubilo-manager's Edit Swap Database, or switch the holidays off)",
              }));
    // Flagged, the target shows each day's one holiday: only the screens are missing, and one
    // missing screen keeps its own line.
    board_.list.at(0).FlaggedForHoliday = 1;
    // Leaves A, whose screen is there, and B, whose screen is not: a single missing screen is
    // named by itself rather than grouped.
    holidays.resize(2);
    EXPECT_EQ(CheckBoard(WithHolidays(board_, Database(holidays)), 2026),
              std::vector<std::string>{"Holiday Day B: the screen B.SCR is not in the screen "
                                       "folder: the run passes the holiday over"});
}

// The same screens are checked under several packages. What is reported has to change with the
// package, since a code counts as foreign only when the board's own package does not read it.
TEST_F(SwapperTest, CheckSaysWhichScreensHoldAnotherPackagesCodes) {
    WriteFile("SRC/P.BBS", "|04Pipes\r\n");
    WriteFile("SRC/P.SCR", "\x01RCtrl-A\r\n");
    WriteFile("SRC/P.RIP", "|04");  // a graphic screen is no package's
    // The digit 3 is written as \x33 because a plain 3 after \x03 would be read as part of that
    // escape. Of the two @X codes only the first is named in the expected lines.
    WriteFile("SRC/M.BBS", "|04 \x03\x33 @X1F @X0F\r\n");
    WriteFile("SRC/XMAS.SCR", "`1EMerry\r\n");
    Target(1, "A", {"P.BBS", "M.BBS"}, 0, 0, 1);
    // Shows P.BBS a second time; the expected lines name that screen under target 1 alone.
    Target(2, "B", {"P.BBS"});
    board_.config.GraphicSupport = 1;
    const HolidayArray database =
        Database({Holiday("Christmas", "XMAS.SCR", kHolidayConstant, 12, 25)});
    // Sets the package on board_ itself, so each call replaces the choice of the one before.
    const auto problems = [&](uint8_t package) {
        board_.config.ClearScreenType = package;
        std::vector<std::string> lines = CheckBoard(WithHolidays(board_, database), 2026);
        // M.BBS has no .RIP counterpart and graphics are on, so the check also reports missing
        // graphic screens; they are dropped here to leave the lines about codes.
        std::erase_if(lines, [](const std::string& line) {
            return line.find("graphic") != std::string::npos;
        });
        return lines;
    };
    const std::string tail = ", does not read: callers see them as they stand";
    // One line a screen, under the first that shows it, naming each family by its first code.
    EXPECT_EQ(problems(7),
              (std::vector<std::string>{
                  "Target #1 A: the screen P.BBS holds pipe colour codes (|04), which this "
                  "board's package, Synchronet" +
                      tail,
                  "Target #1 A: the screen M.BBS holds PCBoard colour codes (@X1F), pipe colour "
                  "codes (|04) and WWIV heart codes (^C3), which this board's package, "
                  "Synchronet" +
                      tail,
                  "Holiday Christmas: the screen XMAS.SCR holds Telegard colour codes (`1E), "
                  "which this board's package, Synchronet" +
                      tail,
              }));
    // Mystic reads the pipes: P.BBS drops out, M.BBS loses that family, and the Ctrl-A code of
    // P.SCR is now foreign.
    EXPECT_EQ(problems(8),
              (std::vector<std::string>{
                  "Target #1 A: the screen P.SCR holds Synchronet Ctrl-A codes (^AR), which this "
                  "board's package, Mystic" +
                      tail,
                  "Target #1 A: the screen M.BBS holds PCBoard colour codes (@X1F) and WWIV heart "
                  "codes (^C3), which this board's package, Mystic" +
                      tail,
                  "Holiday Christmas: the screen XMAS.SCR holds Telegard colour codes (`1E), "
                  "which this board's package, Mystic" +
                      tail,
              }));
    // Renegade reads the pipes and the backticks; a board without a package reads nothing.
    EXPECT_EQ(problems(3).size(), 2u);
    EXPECT_EQ(problems(1), std::vector<std::string>{});
    EXPECT_EQ(problems(0), std::vector<std::string>{});
}

TEST_F(SwapperTest, CheckFindsScreensInTheArchiveAndNamesAnArchiveThatIsNoZip) {
    board_.config.ArchiveFile.Assign("HOLISCRN.ZIP");
    // One screen for each case: in the archive, loose in the screen folder, in neither, and the
    // name of the archive itself in lower case.
    Target(1, "T", {"IN.BBS", "LOOSE.BBS", "OUT.BBS", "holiscrn.zip"}, 1);
    // The name is in lower case while the target asks for IN.BBS, so the archive must be searched
    // without regard to case.
    WriteFile("SRC/HOLISCRN.ZIP", Zip({"in.bbs"}));
    WriteFile("SRC/LOOSE.BBS", "l");
    std::vector<std::string> problems = CheckBoard(WithHolidays(board_, HolidayArray{}), 2026);
    // The extractor is looked for as the run does; where it is does not matter here.
    std::erase_if(problems,
                  [](const std::string& line) { return line.starts_with("The extractor"); });
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "Target #1 T: the screen OUT.BBS is not in the archive or the screen folder",
                  "Target #1 T: the screen name holiscrn.zip is refused by the run"}));
    // Begins like a ZIP archive but has no directory, so the first two letters must not be enough
    // to accept it.
    WriteFile("SRC/HOLISCRN.ZIP", "PK but not a zip");
    problems = CheckBoard(WithHolidays(board_, HolidayArray{}), 2026);
    ASSERT_FALSE(problems.empty());
    // The extractor's line is not filtered out this time, so the archive's line has to come before
    // it as well as before the lines of the targets.
    EXPECT_EQ(problems[0], "The archive SRC/HOLISCRN.ZIP is missing or not a readable ZIP archive");
}

}  // namespace
