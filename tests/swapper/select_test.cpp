// The board packages' codes, today's holidays, and the choice of every target's screen.
#include <map>
#include <set>

#include "data/calendar.h"
#include "swapper_fixture.h"

namespace {

using swaptest::g_lines;
using swaptest::SwapperTest;

TEST(SwapperClearCodes, EveryPackageValue) {
    struct Case {
        uint8_t type;
        const char* clear;
        const char* reset;
    };
    // Type 1 gives no codes at all, while 7 and 255, past the last package listed, give the same
    // codes as 0.
    const Case cases[] = {
        {0, "@CLS@", ""},       {1, "", ""},          {2, "@CLS@", "@0F@"}, {3, "%CL", "|15|16"},
        {4, "\x1b[2J", "@x0F"}, {5, "@cls@", "@x0F"}, {6, "{CS", ""},       {7, "@CLS@", ""},
        {255, "@CLS@", ""},
    };
    for (const Case& c : cases) {
        const ClearCodes codes = ClearCodesFor(c.type);
        EXPECT_EQ(codes.Clear, c.clear) << int(c.type);
        EXPECT_EQ(codes.ColourReset, c.reset) << int(c.type);
    }
}

// Here the title is used unchanged as the screen's file name, so callers include the extension.
HolidayRecord Holiday(const std::string& title, uint16_t month, uint16_t day, uint8_t on = 1,
                      uint8_t type = kHolidayConstant) {
    HolidayRecord r;
    r.HolidayName.Assign(title);
    r.ScreenTitle.Assign(title);
    r.OnOffSwitch = on;
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    return r;
}

// Encodes the records back to back into a zeroed buffer and writes it as the holiday database.
// Record i starts at byte i * 64, record 2 at 128, so this step has to agree with
// kHolidayRecordSize, which sizes the buffer.
void WriteHolidays(const std::vector<HolidayRecord>& records) {
    std::string bytes(records.size() * kHolidayRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * 64);
    }
    swaptest::WriteFile(kHolidayFileName, bytes);
}

// Reads just the first Count entries, as the array has a fixed size and what lies beyond Count is
// not part of the result.
std::vector<std::string> TodaysTitles() {
    std::vector<std::string> titles;
    for (int16_t i = 0; i < TodaysHolidays.Count; ++i) {
        titles.push_back(TodaysHolidays.Holidays[static_cast<size_t>(i)].ScreenTitle.Text());
    }
    return titles;
}

TEST_F(SwapperTest, TodaysHolidaysAreTheFirstTenInFileOrder) {
    Today = SwapperToday{2026, 12, 25, 5};
    CurrentYear = 2026;
    // Neither of these may use up one of the ten places: the first is switched off and the second
    // falls on another date. Eleven matching records follow, so H11 is the one left out.
    std::vector<HolidayRecord> records = {Holiday("OFF.BBS", 12, 25, 0), Holiday("NEW.BBS", 1, 1)};
    for (int i = 1; i <= 11; ++i)
        records.push_back(Holiday("H" + std::to_string(i) + ".BBS", 12, 25));
    WriteHolidays(records);
    FindTodaysHolidays();
    const std::vector<std::string> expected = {"H1.BBS", "H2.BBS", "H3.BBS", "H4.BBS", "H5.BBS",
                                               "H6.BBS", "H7.BBS", "H8.BBS", "H9.BBS", "H10.BBS"};
    EXPECT_EQ(TodaysTitles(), expected);
}

TEST_F(SwapperTest, FridayThirteenthTakesEverySwitchedOnCodeRecord) {
    CurrentYear = 2026;  // Fridays the 13th: February, March and November
    // The code records carry month 0 and day 0, so they can match by their code alone. The first
    // is in lower case, which must not matter, and the second is switched off. MAR13 is an
    // ordinary dated record between them, which shows that both kinds keep the file's order.
    WriteHolidays({Holiday("jb3074a.BBS", 0, 0, 1, kHolidayInternal),
                   Holiday("JB3074.SCR", 0, 0, 0, kHolidayInternal), Holiday("MAR13.BBS", 3, 13),
                   Holiday("JB3074B.BBS", 0, 0, 1, kHolidayInternal)});
    Today = SwapperToday{2026, 3, 13, 5};
    FindTodaysHolidays();
    EXPECT_EQ(TodaysTitles(),
              (std::vector<std::string>{"jb3074a.BBS", "MAR13.BBS", "JB3074B.BBS"}));
    Today = SwapperToday{2026, 3, 12, 4};  // not a Friday the 13th: nothing
    // The second search must also clear the three titles the first one left in TodaysHolidays.
    FindTodaysHolidays();
    EXPECT_TRUE(TodaysTitles().empty());
}

TEST_F(SwapperTest, MissingHolidayDatabaseEndsTheRunInOrder) {
    // No database has been written in this test. The search ends the run itself, so it is called
    // through ExitCode, which hands back the exit code for comparison.
    EXPECT_EQ(swaptest::ExitCode([] { FindTodaysHolidays(); }), kRunWorkUndone);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"Unable to find JUBILO.DAT",
                                                 "Unable load holiday array!"}));
}

TEST_F(SwapperTest, HolidaysGoLastFoundFirstToFlaggedTargets) {
    // Targets 1, 2, 4, 6 and 9 are flagged and on; target 2 has no file name and target 3 is
    // flagged but off, neither of which changes the hand-out.
    for (int t : {1, 2, 4, 6, 9})
        Target(t, t == 2 ? "" : "T" + std::to_string(t), {"A.BBS", "B.BBS"}, 1, 1, 1);
    // Target returns a reference to the list's entry, so the switch can be changed after the entry
    // is filled.
    Target(3, "T3", {"A.BBS"}, 1, 0, 1).OnOffSwitch = 0;
    TodaysHolidays.Count = 3;
    for (int i = 0; i < 3; ++i)
        TodaysHolidays.Holidays[i].ScreenTitle.Assign("HOL" + std::to_string(i + 1) + ".BBS");
    // The hand-out goes up the targets and down the holidays: HOL3 to target 1, HOL2 to target 2
    // even without a file name, target 3 skipped, HOL1 to target 4. Targets 6 and 9 find none left
    // and take their next screen in turn, from position 1 to 2.
    SelectScreens();
    EXPECT_EQ(TargetChoice[0], "HOL3.BBS");
    EXPECT_EQ(TargetChoice[1], "HOL2.BBS");
    EXPECT_EQ(TargetChoice[3], "HOL1.BBS");
    EXPECT_EQ(TargetChoice[5], "B.BBS");
    EXPECT_EQ(TargetChoice[8], "B.BBS");
    EXPECT_EQ(TargetChoice[2], "");
    EXPECT_EQ((*Swaps)[0].LastCopied, 1);  // a holiday leaves the rotation where it was
    EXPECT_EQ((*Swaps)[5].LastCopied, 2);
    EXPECT_EQ((*Swaps)[2].LastCopied, 0);
    // The new positions are in the file.
    SwapList saved;
    // Reading the file back shows that SelectScreens itself saved the list, not just changed it in
    // memory.
    LoadSwapList(saved);
    EXPECT_EQ(saved, *Swaps);
}

TEST_F(SwapperTest, RandomNeverRepeatsTheLastScreen) {
    // With two screens and no repeats the draw can only alternate: from position 1 to 2, then back
    // to 1.
    Target(1, "TWO", {"A.BBS", "B.BBS"}, 0, 1);
    Target(2, "THREE", {"A.BBS", "B.BBS", "C.BBS"}, 0, 0);
    // A single screen has to be allowed to repeat, or this target would never get one.
    Target(3, "ONE", {"ONLY.BBS"}, 0, 1);
    // Without screens nothing is chosen, and the stored position 7, which points at no screen, is
    // set to 1.
    Target(4, "NONE", {}, 0, 7);
    std::map<std::string, int> seen;
    // No screen has an empty name, so the first comparison passes whatever is drawn.
    std::string before = "";
    uint8_t lastTwo = 1;
    for (int run = 0; run < 300; ++run) {
        SelectScreens();
        EXPECT_NE((*Swaps)[0].LastCopied, lastTwo);
        lastTwo = (*Swaps)[0].LastCopied;
        EXPECT_NE(TargetChoice[1], before);
        before = TargetChoice[1];
        ++seen[before];
        EXPECT_EQ(TargetChoice[2], "ONLY.BBS");
        EXPECT_EQ(TargetChoice[3], "");
        EXPECT_EQ((*Swaps)[3].LastCopied, 1);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Three hundred runs give each screen about 100 draws. The limit of 50 leaves wide room for
    // chance and still catches a draw that strongly favours some screens.
    for (const auto& [name, count] : seen) EXPECT_GT(count, 50) << name;
}

TEST_F(SwapperTest, SequentialWrapsAround) {
    struct Case {
        int screens;
        uint8_t last;
        uint8_t next;
    };
    // A position at or past the last screen goes back to 1, as with 3 or 200 of 3 screens. The 255
    // is the largest value a uint8_t holds, where adding one must not end at 0. From 99 the
    // hundredth screen is still reached, and an empty list gives position 1.
    const Case cases[] = {{3, 3, 1},     {3, 0, 1},      {3, 200, 1}, {3, 1, 2},
                          {100, 255, 1}, {100, 99, 100}, {0, 5, 1}};
    for (const Case& c : cases) {
        std::vector<std::string> screens;
        for (int k = 1; k <= c.screens; ++k) screens.push_back("S" + std::to_string(k) + ".BBS");
        *Swaps = SwapList{};
        // The list is emptied before each case, since the case without screens follows one with a
        // hundred, whose names could otherwise remain.
        Target(1, "SEQ", screens, 1, c.last);
        SelectScreens();
        EXPECT_EQ((*Swaps)[0].LastCopied, c.next) << c.screens << " " << int(c.last);
        EXPECT_EQ(TargetChoice[0], c.screens ? "S" + std::to_string(c.next) + ".BBS" : "");
    }
}

TEST_F(SwapperTest, TargetsSwitchedOffAreLeftAlone) {
    Target(5, "OFF", {"A.BBS", "B.BBS"}, 1, 1).OnOffSwitch = 2;  // only 1 is on
    SelectScreens();
    // Had the target been on, the sequence would have chosen B.BBS and moved the position to 2.
    EXPECT_EQ(TargetChoice[4], "");
    EXPECT_EQ((*Swaps)[4].LastCopied, 1);
}

}  // namespace
