// The board packages' codes, today's holidays, and the choice of every target's screen.
#include "swapper/plan.h"

#include <map>
#include <set>

#include "data/calendar.h"
#include "swapper_fixture.h"

namespace {

using swaptest::g_lines;
using swaptest::SwapperTest;

// Follows a day's plan from its inputs to its result: the holidays of the day are found in file
// order, PlanDay hands them to flagged targets and moves the rotation of the others, and the
// outcome is a DayPlan. PlanDay leaves the list it is given unchanged and returns the new state in
// After, so tests of several days pass After in as the next day's list. The screen lookup is a
// function argument, which lets a test declare any screen missing without touching files. The
// clear codes and the run-day rules are checked apart from this.
TEST(SwapperClearCodes, EveryPackageValue) {
    struct Case {
        uint8_t type;
        const char* clear;
        const char* reset;
    };
    // Values past 11, tried here with 12 and 255, give the same pair as 0. The digit 0 in the
    // reset of 9 is written \x30 because a plain 0 after \x03 would be read as part of the same
    // hex escape.
    const Case cases[] = {
        {0, "@CLS@", ""},       {1, "", ""},
        {2, "@CLS@", "@0F@"},   {3, "%CL", "|15|16"},
        {4, "\x1b[2J", "@x0F"}, {5, "@cls@", "@x0F"},
        {6, "{CS", ""},         {7, "\x01L", "\x01N"},
        {8, "|CL", "|07|16"},   {9, "\f", "\x03\x30"},
        {10, "", "\x1b[0m"},    {11, "\f", "\x16\x01\x07"},
        {12, "@CLS@", ""},      {255, "@CLS@", ""},
    };
    for (const Case& c : cases) {
        const ClearCodes codes = ClearCodesFor(c.type);
        // The cast prints the type as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(codes.Clear, c.clear) << int(c.type);
        EXPECT_EQ(codes.ColourReset, c.reset) << int(c.type);
    }
}

// Name and screen title get the same text, so the lists made by Titles, which reads ScreenTitle,
// identify the records. By default the record is switched on and falls on a fixed date.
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

// Records lie back to back with no header: record 2 starts at byte 128. The buffer gets its full
// size first because each record is encoded in place.
void WriteHolidays(const std::vector<HolidayRecord>& records) {
    std::string bytes(records.size() * kHolidayRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * 64);
    }
    swaptest::WriteFile(kHolidayFileName, bytes);
}

std::vector<std::string> Titles(const std::vector<HolidayRecord>& holidays) {
    std::vector<std::string> titles;
    for (const HolidayRecord& holiday : holidays) titles.push_back(holiday.ScreenTitle.Text());
    return titles;
}

// Every screen is there, but for the names in Missing.
ScreenLookup AllThereBut(std::set<std::string> missing = {}) {
    // The set is captured by value, so the lookup stays valid after this function's argument is
    // gone.
    return [missing](const std::string& name) {
        // Names are matched exactly, case included, and the name asked for is handed back as the
        // screen's own.
        return BoardScreen{missing.count(name) != 0 ? ScreenState::Missing : ScreenState::There,
                           name};
    };
}

// The screen of every target (1 to 20, at index t - 1) in Plan: "" for none and off targets.
std::array<std::string, kSwapTargetCount> Choices(const DayPlan& plan) {
    // Filled by target number, not by position in the plan: switched-off targets have no line
    // there, so the two can differ.
    std::array<std::string, kSwapTargetCount> choices;
    for (const TargetPlan& line : plan.Targets) {
        choices[static_cast<size_t>(line.Target - 1)] = line.Screen;
    }
    return choices;
}

TEST_F(SwapperTest, TodaysHolidaysAreTheFirstTenInFileOrder) {
    run_.today = SwapperToday{2026, 12, 25, 5};
    // Neither of these may turn up: the first is switched off, the second falls on another day.
    std::vector<HolidayRecord> records = {Holiday("OFF.BBS", 12, 25, 0), Holiday("NEW.BBS", 1, 1)};
    for (int i = 1; i <= 11; ++i)
        records.push_back(Holiday("H" + std::to_string(i) + ".BBS", 12, 25));
    WriteHolidays(records);
    std::vector<std::string> expected;
    for (int i = 1; i <= 11; ++i) expected.push_back("H" + std::to_string(i) + ".BBS");
    // All eleven are expected here: the limit of ten is applied by PlanDay, not by the search.
    EXPECT_EQ(Titles(FindTodaysHolidays(board_, run_.today)), expected);
    // Ten are handed out, the first in file order; one whose screen is not there is passed
    // over as if switched off, and the eleventh comes in.
    Target(1, "T1", {}, 1, 0, 1);
    // The one target is sequential, so no random generator is needed.
    DayPlan plan = PlanDay(board_.list, FindTodaysHolidays(board_, run_.today), AllThereBut(),
                           nullptr, PlanMode::Run);
    expected.pop_back();
    EXPECT_EQ(Titles(plan.Holidays), expected);
    plan = PlanDay(board_.list, FindTodaysHolidays(board_, run_.today), AllThereBut({"H4.BBS"}),
                   nullptr, PlanMode::Run);
    // Without H4 the eleven leave exactly ten, H1 to H3 and H5 to H11, so the count stays full and
    // H11 is last.
    EXPECT_EQ(Titles(plan.PassedOver), (std::vector<std::string>{"H4.BBS"}));
    EXPECT_EQ(plan.Holidays.size(), 10u);
    EXPECT_EQ(Titles(plan.Holidays).back(), "H11.BBS");
}

TEST_F(SwapperTest, FridayThirteenthTakesEverySwitchedOnCodeRecord) {
    // 2026: Fridays the 13th in February, March and November.
    WriteHolidays({Holiday("jb3074a.BBS", 0, 0, 1, kHolidayInternal),
                   Holiday("JB3074.SCR", 0, 0, 0, kHolidayInternal), Holiday("MAR13.BBS", 3, 13),
                   Holiday("JB3074B.BBS", 0, 0, 1, kHolidayInternal)});
    // The code is recognised in either case and with a letter after it, and the month and day of 0
    // do not matter. JB3074.SCR stays out because it is switched off, and MAR13, an ordinary fixed
    // date, keeps its place between the coded records.
    run_.today = SwapperToday{2026, 3, 13, 5};
    EXPECT_EQ(Titles(FindTodaysHolidays(board_, run_.today)),
              (std::vector<std::string>{"jb3074a.BBS", "MAR13.BBS", "JB3074B.BBS"}));
    run_.today = SwapperToday{2026, 3, 12, 4};  // not a Friday the 13th: nothing
    EXPECT_TRUE(FindTodaysHolidays(board_, run_.today).empty());
}

TEST(SwapperHolidays, TheHolidaysOfADayByTheCalendarOfItsYear) {
    auto rule = [](const std::string& title, uint8_t type, uint16_t month, uint16_t day,
                   uint16_t week = 0, int8_t shift = 0, uint8_t on = 1) {
        HolidayRecord r = Holiday(title, month, day, on, type);
        r.Week = week;
        r.Shift = shift;
        return r;
    };
    RunCalendar calendar;
    calendar.database = swaptest::Database({
        rule("XMAS", kHolidayConstant, 12, 25),
        rule("XMASOFF", kHolidayConstant, 12, 25, 0, 0, 0),
        rule("XMAS2", kHolidayConstant, 12, 25, 0, 0, 2),  // a switch of 2 is not on
        rule("EVE+1", kHolidayConstant, 12, 31, 0, 1),     // falls on January 1 of its year
        rule("THANKS", kHolidayVariable, 11, 4, 4),        // 4th Thursday of November
        rule("JB3074", kHolidayInternal, 0, 0),            // on its year's first Friday 13th
        rule("JB3074C", kHolidayConstant, 6, 1),           // the code on a Constant
        rule("MAR13", kHolidayConstant, 3, 13),
    });
    struct Case {
        CalendarDate date;
        std::vector<std::string> holidays;  // in file order
    };
    // On 2026-02-13 JB3074 qualifies both by its own rule and as a coded record, yet is listed
    // once. JB3074C keeps its own June 1 besides the Fridays. Thanksgiving moves with the year:
    // the first Thursday of November is the 5th in 2026 and the 4th in 2027, so the fourth is the
    // 26th and then the 25th.
    const Case cases[] = {
        {{2026, 12, 25}, {"XMAS"}},
        {{2026, 1, 1}, {"EVE+1"}},
        {{2026, 11, 26}, {"THANKS"}},
        {{2027, 11, 25}, {"THANKS"}},  // the calendar of 2027
        {{2027, 11, 26}, {}},
        // Fridays the 13th: every coded record, each once, among the day's others.
        {{2026, 3, 13}, {"JB3074", "JB3074C", "MAR13"}},
        {{2026, 2, 13}, {"JB3074", "JB3074C"}},
        {{2027, 8, 13}, {"JB3074", "JB3074C"}},
        {{2026, 6, 1}, {"JB3074C"}},
        {{2026, 5, 13}, {}},  // a Wednesday
        {{2026, 3, 12}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Titles(HolidaysOfDay(calendar, DayOf(c.date))), c.holidays)
            << c.date.Year << "-" << c.date.Month << "-" << c.date.Day;
    }
    // A calendar without records simply has no holidays; a missing database file, by contrast,
    // ends the run in FindTodaysHolidays.
    RunCalendar empty;
    EXPECT_TRUE(HolidaysOfDay(empty, DayOf({2026, 12, 25})).empty());
}

TEST(SwapperHolidays, TheRunReadsTheDatabaseOnlyForAFlaggedTargetAndOneSwitchedOn) {
    struct Target {
        // Raw bytes rather than bools, so that a value of 2 can be tried: it counts neither as on
        // nor as flagged.
        uint8_t on, flagged;
    };
    struct Case {
        std::vector<Target> targets;  // targets 1, 2, ...; the rest free and off
        bool anyOn, needs;
    };
    const Case cases[] = {
        {{}, false, false},
        {{{1, 0}, {0, 0}}, true, false},
        {{{0, 1}}, false, false},  // flagged, but nothing switched on
        {{{1, 1}}, true, true},
        {{{1, 0}, {0, 1}}, true, true},  // a switched-off flagged target counts
        {{{2, 1}}, false, false},        // only 1 is on
        {{{1, 2}}, true, false},         // only 1 is flagged
    };
    for (const Case& c : cases) {
        // The braces zero the list, which leaves the targets a row does not mention off and
        // unflagged.
        SwapList list{};
        for (size_t i = 0; i < c.targets.size(); ++i) {
            list[i].OnOffSwitch = c.targets[i].on;
            list[i].FlaggedForHoliday = c.targets[i].flagged;
        }
        // The pointer difference prints the row's index in the table.
        EXPECT_EQ(AnyTargetOn(list), c.anyOn) << &c - cases;
        EXPECT_EQ(RunNeedsHolidays(list), c.needs) << &c - cases;
    }
}

TEST_F(SwapperTest, MissingHolidayDatabaseEndsTheRunInOrder) {
    // No database was written beforehand, so the search does not return: it ends the run, and
    // ExitCode reports the code it ended with.
    EXPECT_EQ(swaptest::ExitCode([this] { FindTodaysHolidays(board_, run_.today); }),
              platform::kExitWorkUndone);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"Unable to find JUBILO.DAT",
                                                 "Unable load holiday array!"}));
}

TEST_F(SwapperTest, HolidaysGoLastFoundFirstToFlaggedTargets) {
    // Targets 1, 2, 4, 6 and 9 are flagged and on; target 2 has no file name and target 3 is
    // flagged but off, neither of which changes the hand-out.
    for (int t : {1, 2, 4, 6, 9})
        Target(t, t == 2 ? "" : "T" + std::to_string(t), {"A.BBS", "B.BBS"}, 1, 1, 1);
    // Target returns a reference to the list entry, so a field can still be changed after the
    // entry is filled in.
    Target(3, "T3", {"A.BBS"}, 1, 0, 1).OnOffSwitch = 0;
    std::vector<HolidayRecord> holidays;
    for (int i = 1; i <= 3; ++i)
        holidays.push_back(Holiday("HOL" + std::to_string(i) + ".BBS", 1, 1));
    // The hand-out takes the list from its end: HOL3 to target 1, HOL2 to target 2, HOL1 to target
    // 4. Nothing is left for 6 and 9, which go on in their own rotation from 1 to 2 and get B.BBS.
    const DayPlan plan = PlanDay(board_.list, holidays, AllThereBut(), nullptr, PlanMode::Run);
    const auto choices = Choices(plan);
    EXPECT_EQ(choices[0], "HOL3.BBS");
    // Target 2 uses up a holiday although it has no file name; if it were skipped, HOL2 would go
    // to target 4.
    EXPECT_EQ(choices[1], "HOL2.BBS");
    EXPECT_EQ(choices[3], "HOL1.BBS");
    EXPECT_EQ(choices[5], "B.BBS");
    EXPECT_EQ(choices[8], "B.BBS");
    EXPECT_EQ(choices[2], "");
    EXPECT_EQ(plan.Handed, 3);
    EXPECT_EQ(plan.After[0].LastCopied, 1);  // a holiday leaves the rotation where it was
    EXPECT_EQ(plan.After[5].LastCopied, 2);
    EXPECT_EQ(plan.After[2].LastCopied, 0);
    EXPECT_EQ(board_.list[5].LastCopied, 1) << "the list passed in is not changed";
}

// Holidays are passed over only for a switched-on flagged target: with the only flagged
// target switched off, a holiday whose screen is missing is passed over by nobody, and the
// day is planned as a day without flagged targets.
TEST_F(SwapperTest, NoHolidayIsPassedOverForASwitchedOffFlaggedTarget) {
    Target(1, "WELCOME", {"W1.BBS", "W2.BBS"}, 1, 1);
    Target(2, "XMAS", {"X1.BBS"}, 1, 0, 1).OnOffSwitch = 0;
    const std::vector<HolidayRecord> holidays = {Holiday("NOPE.SCR", 12, 25)};
    const DayPlan plan =
        PlanDay(board_.list, holidays, AllThereBut({"NOPE.SCR"}), nullptr, PlanMode::Run);
    EXPECT_TRUE(plan.PassedOver.empty());
    EXPECT_EQ(plan.Handed, 0);
    // The same board without the flag serves as the yardstick: both plans must choose the same
    // screens.
    board_.list[1].FlaggedForHoliday = 0;
    const DayPlan unflagged = PlanDay(board_.list, {}, AllThereBut(), nullptr, PlanMode::Run);
    EXPECT_EQ(Choices(plan), Choices(unflagged));
    EXPECT_EQ(plan.After[0].LastCopied, 2);
    EXPECT_EQ(plan.Targets.size(), 1u);
}

// A week of days on one board: what each target gets, and what the holidays' and swap
// screens' absence does.
TEST_F(SwapperTest, PlanOfDaysOnATable) {
    Target(1, "WELCOME", {"W1.BBS", "W2.BBS"}, 1, 0, 1);
    Target(2, "MENU", {"M1.BBS", "M2.BBS", "M3.BBS"}, 1, 2, 1);
    Target(3, "BYE", {"B1.BBS", "GONE.BBS"}, 1, 0);
    Target(4, "EMPTY", {}, 1, 0);
    struct Day {
        std::vector<std::string> holidays;  // the day's holidays' screens, in file order
        std::vector<std::string> screens;   // WELCOME, MENU, BYE, EMPTY
        std::vector<std::string> passed;
        bool byeMissing;
    };
    // A holiday pauses the rotation of the target that gets it: WELCOME gives W1 on the first day,
    // shows holidays on the next two, and resumes with W2 on the fourth. A missing holiday screen
    // is passed over, but a missing swap screen is still chosen: BYE gives GONE.BBS, marked
    // Missing, and goes on to B1.BBS the day after.
    const Day days[] = {
        {{}, {"W1.BBS", "M3.BBS", "B1.BBS", ""}, {}, false},
        {{"XMAS.SCR"}, {"XMAS.SCR", "M1.BBS", "GONE.BBS", ""}, {}, true},
        {{"EVE.SCR", "NOPE.SCR"}, {"EVE.SCR", "M2.BBS", "B1.BBS", ""}, {"NOPE.SCR"}, false},
        {{"NOPE.SCR"}, {"W2.BBS", "M3.BBS", "GONE.BBS", ""}, {"NOPE.SCR"}, true},
        {{"A.SCR", "B.SCR", "C.SCR"}, {"C.SCR", "B.SCR", "B1.BBS", ""}, {}, false},
    };
    SwapList list = board_.list;
    for (size_t d = 0; d < std::size(days); ++d) {
        std::vector<HolidayRecord> holidays;
        for (const std::string& title : days[d].holidays) holidays.push_back(Holiday(title, 1, 1));
        const DayPlan plan =
            PlanDay(list, holidays, AllThereBut({"NOPE.SCR", "GONE.BBS"}), nullptr, PlanMode::Run);
        const auto choices = Choices(plan);
        EXPECT_EQ(std::vector<std::string>(choices.begin(), choices.begin() + 4), days[d].screens)
            << "day " << d;
        EXPECT_EQ(Titles(plan.PassedOver), days[d].passed) << "day " << d;
        // Position and target number agree here because all four targets are on and so each has a
        // line, even EMPTY, whose line is of kind None.
        EXPECT_EQ(plan.Targets[2].Missing, days[d].byeMissing) << "day " << d;
        EXPECT_EQ(plan.Targets[3].Kind, PlanKind::None);
        // Carries the rotations into the next day; without it each day would start again from the
        // board's first state.
        list = plan.After;
    }
}

TEST_F(SwapperTest, GapsInAListAreNeverChosenAndNoEntryIsUnreachable) {
    SwapTarget& seq = Target(1, "SEQ", {"W1.BBS", "", "W3.BBS", "", "", "W6.BBS"}, 1, 0);
    Target(2, "RND", {"", "R2.BBS", "", "R4.BBS"}, 0, 0);
    // Gaps are dropped before anything is counted, so LastCopied is a position in this shorter
    // list: 3 means W6.BBS, not the third entry as stored.
    EXPECT_EQ(SwapScreensOf(seq), (std::vector<std::string>{"W1.BBS", "W3.BBS", "W6.BBS"}));
    SwapList list = board_.list;
    std::vector<std::string> sequence;
    std::map<std::string, int> drawn;
    // The fixed seed gives the same draws at each run of the test.
    std::mt19937 draw(7);
    for (int run = 0; run < 200; ++run) {
        const DayPlan plan = PlanDay(list, {}, AllThereBut(), &draw, PlanMode::Run);
        if (run < 4) sequence.push_back(plan.Targets[0].Screen);
        ++drawn[plan.Targets[1].Screen];
        // Three screens remain after the gaps, so a higher position would point at nothing.
        EXPECT_LE(plan.After[0].LastCopied, 3);
        list = plan.After;
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"W1.BBS", "W3.BBS", "W6.BBS", "W1.BBS"}));
    EXPECT_EQ(drawn.size(), 2u);
    // With a count of two names above, this leaves R2.BBS and R4.BBS as the ones drawn over 200
    // runs.
    EXPECT_EQ(drawn.count(""), 0u);
}

TEST_F(SwapperTest, ADoneDayShowsWhereItsRunLeftEachRotation) {
    Target(1, "SEQ", {"A.BBS", "B.BBS", "C.BBS"}, 1, 2);
    Target(2, "RND", {"R1.BBS", "R2.BBS"}, 0, 2);
    // For a day already run the plan reads LastCopied and does not advance it: 2 gives the second
    // screen for both targets. The random one draws nothing either, so no generator is passed.
    const DayPlan plan = PlanDay(board_.list, {}, AllThereBut(), nullptr, PlanMode::Done);
    EXPECT_EQ(Choices(plan)[0], "B.BBS");
    EXPECT_EQ(Choices(plan)[1], "R2.BBS");
    EXPECT_EQ(plan.After, board_.list);
}

TEST_F(SwapperTest, PlanDaysCountsTheRunsFromTheNextOne) {
    // Sequential A, B, C with LastCopied 1: today's run, when it has not happened, gives B.
    Target(1, "SEQ", {"A.BBS", "B.BBS", "C.BBS"}, 1, 1);
    // Left empty, so no holiday gets in the way of the rotation.
    RunCalendar calendar;
    const CalendarDate today{2026, 12, 30};
    auto screens = [&](bool done, CalendarDate from, int count) {
        std::vector<std::string> out;
        for (const DayPlan& plan :
             PlanDays(board_.list, calendar, AllThereBut(), today, done, from, count))
            out.push_back(plan.Targets[0].Screen);
        return out;
    };
    // With the run still to come, the first day moves from 1 to 2 and gives B. Once it is done,
    // the first day shows A, where the run left off, and B comes only tomorrow.
    EXPECT_EQ(screens(false, today, 3), (std::vector<std::string>{"B.BBS", "C.BBS", "A.BBS"}));
    EXPECT_EQ(screens(true, today, 3), (std::vector<std::string>{"A.BBS", "B.BBS", "C.BBS"}));
    // The days before the first one asked for are still counted: B on December 30, C on the 31st,
    // so A on January 1. With today's run done the count starts a day later and gives C.
    EXPECT_EQ(screens(false, CalendarDate{2027, 1, 1}, 1), (std::vector<std::string>{"A.BBS"}));
    EXPECT_EQ(screens(true, CalendarDate{2027, 1, 1}, 1), (std::vector<std::string>{"C.BBS"}));
    // A day before today has no plan at all.
    EXPECT_TRUE(screens(false, CalendarDate{2026, 12, 29}, 1).empty());
}

TEST(SwapperRunDays, TodaysRunDoneAndTheDayOfTheNextRun) {
    const CalendarDate today{2026, 12, 31};
    // Both are needed for a run to count as done: the recorded date must be today, and the flag
    // must be set. A later date does not count, nor does the same day and month of another year.
    EXPECT_TRUE(RunDoneOn(today, today, true));
    EXPECT_FALSE(RunDoneOn(today, today, false));
    EXPECT_FALSE(RunDoneOn(CalendarDate{2027, 1, 1}, today, true));
    EXPECT_FALSE(RunDoneOn(CalendarDate{2025, 12, 31}, today, true));
    EXPECT_EQ(NextRunDay(today, false), today);
    EXPECT_EQ(NextRunDay(today, true), (CalendarDate{2027, 1, 1}));
}

TEST_F(SwapperTest, RandomNeverRepeatsTheLastScreen) {
    Target(1, "TWO", {"A.BBS", "B.BBS"}, 0, 1);
    Target(2, "THREE", {"A.BBS", "B.BBS", "C.BBS"}, 0, 0);
    Target(3, "ONE", {"ONLY.BBS"}, 0, 1);
    Target(4, "NONE", {}, 0, 7);
    std::map<std::string, int> seen;
    std::string before = "";
    // Matches the LastCopied target 1 starts with, so the very first draw is held to the rule too.
    uint8_t lastTwo = 1;
    SwapList list = board_.list;
    for (int run = 0; run < 300; ++run) {
        const DayPlan plan = PlanDay(list, {}, AllThereBut(), &run_.random, PlanMode::Run);
        list = plan.After;
        const auto choices = Choices(plan);
        // With two screens, never repeating means strict alternation, whatever the generator
        // gives.
        EXPECT_NE(list[0].LastCopied, lastTwo);
        lastTwo = list[0].LastCopied;
        EXPECT_NE(choices[1], before);
        before = choices[1];
        ++seen[before];
        // A single screen is the exception: there is no other to choose, so it comes up on each
        // run.
        EXPECT_EQ(choices[2], "ONLY.BBS");
        EXPECT_EQ(choices[3], "");
        // A target without screens gets no choice, but its position still goes from 7 to 1.
        EXPECT_EQ(list[3].LastCopied, 1);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Three screens over 300 runs come to about 100 each; the bound of 50 leaves room for chance
    // but catches a screen that is hardly drawn.
    for (const auto& [name, count] : seen) EXPECT_GT(count, 50) << name;
}

TEST_F(SwapperTest, SequentialWrapsAround) {
    struct Case {
        int screens;
        uint8_t last;
        uint8_t next;
    };
    // A position at or past the end goes back to 1, including 255, where adding one in a byte
    // would give 0. From 99 the hundredth screen is still reached, and an empty list also ends at
    // 1.
    const Case cases[] = {{3, 3, 1},     {3, 0, 1},      {3, 200, 1}, {3, 1, 2},
                          {100, 255, 1}, {100, 99, 100}, {0, 5, 1}};
    for (const Case& c : cases) {
        std::vector<std::string> screens;
        for (int k = 1; k <= c.screens; ++k) screens.push_back("S" + std::to_string(k) + ".BBS");
        // Clears what the case before left, so the longer lists do not show through in the shorter
        // ones.
        board_.list = SwapList{};
        Target(1, "SEQ", screens, 1, c.last);
        const DayPlan plan = PlanDay(board_.list, {}, AllThereBut(), nullptr, PlanMode::Run);
        EXPECT_EQ(plan.After[0].LastCopied, c.next) << c.screens << " " << int(c.last);
        // An empty list gives no screen even though its position is set to 1.
        EXPECT_EQ(Choices(plan)[0], c.screens ? "S" + std::to_string(c.next) + ".BBS" : "");
    }
}

TEST_F(SwapperTest, TargetsSwitchedOffAreLeftAlone) {
    Target(5, "OFF", {"A.BBS", "B.BBS"}, 1, 1).OnOffSwitch = 2;  // only 1 is on
    const DayPlan plan = PlanDay(board_.list, {}, AllThereBut(), nullptr, PlanMode::Run);
    // A target that is off gets no line in the plan, not even an empty one, and its rotation stays
    // at 1.
    EXPECT_TRUE(plan.Targets.empty());
    EXPECT_EQ(plan.After[4].LastCopied, 1);
}

}  // namespace
