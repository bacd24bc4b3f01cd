// The preview: the days' holidays by the calendar of each year, dates, and the table and rows.
#include "swapper/preview/preview.h"

#include <gtest/gtest.h>

#include "data/calendar.h"
#include "swapper_fixture.h"

namespace {

using swaptest::Database;
using swaptest::SwapperTest;

// Builds a switched-on record whose screen is the title plus ".SCR", so Holiday("Boxing", 12, 25)
// names Boxing.SCR. For a constant holiday the day is a date. For a variable one the test below
// passes day 1 and week 1 for the first Monday.
HolidayRecord Holiday(const std::string& title, uint16_t month, uint16_t day,
                      uint8_t type = kHolidayConstant, uint16_t week = 0) {
    HolidayRecord r;
    r.HolidayName.Assign(title);
    r.ScreenTitle.Assign(title + ".SCR");
    r.OnOffSwitch = 1;
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    r.Week = week;
    return r;
}

// ParseIsoDate fills its second argument and reports success as a bool. The check is an EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value, so after a bad
// text the test goes on with whatever date holds.
SwapperToday Date(const std::string& iso) {
    SwapperToday date;
    EXPECT_TRUE(ParseIsoDate(iso, date)) << iso;
    return date;
}

// Stands in for the board's files: each name is found, and under the very name asked for, so no
// holiday is passed over for want of its screen.
BoardScreen AllThere(const std::string& name) {
    return BoardScreen{ScreenState::There, name};
}

TEST_F(SwapperTest, PreviewTakesEachDaysHolidaysFromTheCalendarOfItsYear) {
    // The list has one target, sequential and flagged to take holidays.
    Target(1, "FLAG", {"A"}, 1, 0, 1);
    // The first Monday of January: 2027-01-04 (in 2026 it was the 5th); Christmas by date.
    const HolidayArray database =
        Database({Holiday("XMAS", 12, 25), Holiday("FIRSTMON", 1, 1, kHolidayVariable, 1)});
    // Thirteen days from 24 December run to 5 January. The window therefore holds both 4 January,
    // the first Monday of 2027, and 5 January, the first Monday of 2026, and a search by the
    // starting year's calendar would show up as 1/5.
    const std::vector<PreviewDay> days = PreviewDays(
        board_.list, database, AllThere, Date("2026-12-24"), false, Date("2026-12-24"), 13);
    std::vector<std::string> holidayDays;
    for (const PreviewDay& day : days) {
        for (const HolidayRecord& h : day.Plan.Holidays) {
            holidayDays.push_back(std::to_string(day.Date.Month) + "/" +
                                  std::to_string(day.Date.Day) + " " + h.HolidayName.Text());
        }
    }
    EXPECT_EQ(holidayDays, (std::vector<std::string>{"12/25 XMAS", "1/4 FIRSTMON"}));
    // Index 11 is 24 December plus eleven days, 4 January 2027. Weekdays count from Sunday as 0,
    // so Monday is 1.
    EXPECT_EQ(days[11].Date.DayOfWeek, 1);
}

TEST(PreviewDate, ReadsOnlyRealDates) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t weekday;
    };
    // Besides days that do not exist, such as 29 February in 2027, the refused texts include a
    // month of one digit, a letter in the day, an empty text and a real day of 1899.
    const Case cases[] = {
        {"2026-12-31", true, 4},  {"2028-02-29", true, 2},  {"2027-02-29", false, 0},
        {"2026-13-01", false, 0}, {"2026-00-10", false, 0}, {"2026-1-01", false, 0},
        {"2026-12-3x", false, 0}, {"", false, 0},           {"1899-12-31", false, 0},
    };
    for (const Case& c : cases) {
        SwapperToday date;
        EXPECT_EQ(ParseIsoDate(c.text, date), c.ok) << c.text;
        // The weekday 0 in the refused cases is a filler, so it is compared just for dates that
        // were accepted.
        if (c.ok) {
            EXPECT_EQ(date.DayOfWeek, c.weekday) << c.text;
        }
    }
}

TEST(PreviewOutput, TableAndRowsNameEveryTargetAndMarkWhatIsPassedOverOrMissing) {
    SwapList list{};
    list[0].TargetFileName.Assign("RND");
    list[0].OnOffSwitch = 1;
    list[0].SwapScreens[0].Assign("R1");
    list[0].SwapScreens[1].Assign("R2");
    // R1 fills two entries. The count stays 3, since each entry is a chance in the draw, but the
    // name is listed once: "one of 3: R1 R2".
    list[0].SwapScreens[2].Assign("R1");
    list[1].TargetFileName.Assign("SEQ");
    list[1].OnOffSwitch = 1;
    list[1].SequenceType = 1;
    list[1].SwapScreens[0].Assign("GONE");
    PreviewDay day;
    ParseIsoDate("2026-12-25", day.Date);
    day.Plan.After = list;
    // Holidays are handed out from the end of the list. With Handed at 1, Christmas gets the
    // target and Lost is marked "(no target)".
    day.Plan.Holidays = {Holiday("Lost", 12, 25), Holiday("Christmas", 12, 25)};
    day.Plan.PassedOver = {Holiday("Boxing", 12, 25)};
    day.Plan.Handed = 1;
    // A random target's plan has no Screen, because the preview makes no draw. Its row lists the
    // possible screens from the swap list instead.
    TargetPlan random;
    random.Target = 1;
    random.Kind = PlanKind::Random;
    random.Count = 3;
    TargetPlan sequential;
    sequential.Target = 2;
    sequential.Kind = PlanKind::Sequential;
    sequential.Screen = "GONE";
    sequential.Entry = 1;
    sequential.Count = 1;
    sequential.Missing = true;
    day.Plan.Targets = {random, sequential};
    // R2 and GONE are missing, so both kinds of row are covered: a random target with one of its
    // screens gone and a sequential one whose sole screen is gone.
    const ScreenLookup lookup = [](const std::string& name) {
        return BoardScreen{
            name == "R2" || name == "GONE" ? ScreenState::Missing : ScreenState::There, name};
    };
    const std::string text = PreviewText({day}, list, lookup);
    EXPECT_NE(text.find("  RND      one of 3: R1 R2 (not there)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-12-25  Friday    Lost (no target); Christmas; Boxing (passed over: "
                        "Boxing.SCR is not there)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  SEQ      GONE         in turn, 1 of 1 (not there: it keeps its old "
                        "display files)\n"),
              std::string::npos)
        << text;
    // Each target has a row of its own that repeats the date, weekday and holidays, so a row can
    // be read without its neighbours. The holidays are shorter here than in the text: Lost has no
    // "(no target)" and Boxing no reason.
    EXPECT_EQ(PreviewTsv({day}, list, lookup),
              "date\tweekday\tholidays\ttarget\tkind\tscreen\tnote\n"
              "2026-12-25\tFriday\tLost; Christmas; Boxing (passed over)\tRND\trandom\tR1,R2\t"
              "not there: R2\n"
              "2026-12-25\tFriday\tLost; Christmas; Boxing (passed over)\tSEQ\tsequential\tGONE\t"
              "not there\n");
}

// The rows every format shows: a sequential or drawn target its one screen with its
// flavours and whether it is there, a random target not drawn each of its screens once as
// the board takes it, a target without a name none.
TEST(PreviewOutput, RowsOfADayAreMadeOnce) {
    SwapList list{};
    // All three targets are on, so the third can lose its row just for having no name.
    for (size_t i = 0; i < 3; ++i) list[i].OnOffSwitch = 1;
    list[0].TargetFileName.Assign("RND");
    list[0].SwapScreens[0].Assign("R1");
    list[0].SwapScreens[1].Assign("GONE");
    list[0].SwapScreens[2].Assign("R1");
    list[1].TargetFileName.Assign("SEQ");
    PreviewDay day;
    day.Done = true;
    day.Plan.After = list;
    day.Plan.Targets.resize(3);
    // Target numbers start at 1 and the vector at 0, hence t - 1.
    for (int t = 1; t <= 3; ++t) day.Plan.Targets[static_cast<size_t>(t - 1)].Target = t;
    // The plan's Count is not set here. The 3 expected below matches the list's three filled
    // entries, with R1 counted twice.
    day.Plan.Targets[0].Kind = PlanKind::Random;
    TargetPlan& sequential = day.Plan.Targets[1];
    sequential.Kind = PlanKind::Sequential;
    sequential.Screen = "S.BBS";
    sequential.Named = "S.ANS";
    sequential.Sibling = "S.ASC";
    sequential.Missing = true;
    // The added ".X" tells a name that came through the lookup from one copied out of the list or
    // the plan.
    const ScreenLookup lookup = [](const std::string& name) {
        return name == "GONE" ? BoardScreen{ScreenState::Missing, name}
                              : BoardScreen{ScreenState::There, name + ".X"};
    };
    const PreviewTable table = PreviewRows({day}, list, lookup);
    ASSERT_EQ(table.randomTargets.size(), 1u);
    EXPECT_EQ(table.randomTargets[0].count, 3);
    ASSERT_EQ(table.days.size(), 1u);
    EXPECT_TRUE(table.days[0].done);
    const std::vector<PreviewRow>& rows = table.days[0].targets;
    ASSERT_EQ(rows.size(), 2u) << "a target without a name has no row";
    EXPECT_FALSE(rows[0].OneScreen());
    // A missing screen among the candidates does not make an undrawn random target keep its old
    // files, since another screen may still be drawn.
    EXPECT_FALSE(rows[0].KeepsOldFiles());
    ASSERT_EQ(rows[0].screens.size(), 2u);
    // R1 went through the lookup, so name is what the board has and named is what the list says.
    EXPECT_EQ(rows[0].screens[0].name, "R1.X");
    EXPECT_EQ(rows[0].screens[0].named, "R1");
    EXPECT_EQ(rows[0].screens[1].name, "GONE");
    EXPECT_TRUE(rows[0].screens[1].missing);
    EXPECT_TRUE(rows[1].OneScreen());
    EXPECT_TRUE(rows[1].KeepsOldFiles());
    ASSERT_EQ(rows[1].screens.size(), 1u);
    // The sequential row comes from the plan as it stands: the name has no ".X", and it counts as
    // missing although this lookup would find it.
    EXPECT_EQ(rows[1].screens[0].name, "S.BBS");
    EXPECT_EQ(rows[1].screens[0].named, "S.ANS");
    EXPECT_EQ(rows[1].screens[0].sibling, "S.ASC");
    // The line breaks on both sides require the notice to stand on a line of its own.
    EXPECT_NE(PreviewText(table).find(std::string("\n") + kTodaysRunDone + "\n"),
              std::string::npos);
}

}  // namespace
