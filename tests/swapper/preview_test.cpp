// The preview: one day's run worked out as SelectScreens makes it, days on across a year end,
// and the agreement with the real run day by day.
#include "swapper/preview.h"

#include <gtest/gtest.h>

#include "data/calendar.h"
#include "swapper_fixture.h"

namespace {

using swaptest::Database;
using swaptest::SwapperTest;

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

SwapperToday Date(const std::string& iso) {
    SwapperToday date;
    EXPECT_TRUE(ParseIsoDate(iso, date)) << iso;
    return date;
}

// The screens of the named targets on each day: "NAME=SCREEN" (random targets "NAME=?").
std::vector<std::string> Screens(const PreviewDay& day) {
    std::vector<std::string> out;
    for (const PreviewTarget& line : day.Targets) {
        out.push_back(line.Name + "=" + (line.Kind == PreviewKind::Random ? "?" : line.Screen));
    }
    return out;
}

TEST_F(SwapperTest, PreviewContinuesTheRotationAndWrapsAround) {
    Target(1, "SEQ", {"A", "B", "C"}, 1, 2);
    Target(2, "PAST", {"X", "Y"}, 1, 7);  // LastCopied beyond the list: starts again at 1
    Target(3, "RND", {"R1", "R2"}, 0, 1);
    const std::vector<PreviewDay> days = PreviewDays(*Swaps, HolidayArray{}, Date("2026-06-01"), 4);
    ASSERT_EQ(days.size(), 4u);
    const std::vector<std::vector<std::string>> expected = {
        {"SEQ=C", "PAST=X", "RND=?"},
        {"SEQ=A", "PAST=Y", "RND=?"},
        {"SEQ=B", "PAST=X", "RND=?"},
        {"SEQ=C", "PAST=Y", "RND=?"},
    };
    for (size_t d = 0; d < days.size(); ++d) EXPECT_EQ(Screens(days[d]), expected[d]) << d;
    EXPECT_EQ(days[0].Targets[0].Entry, 3);
    EXPECT_EQ(days[0].Targets[2].Count, 2);
    EXPECT_EQ((*Swaps)[0].LastCopied, 2) << "the swap list passed in is not changed";
}

TEST_F(SwapperTest, PreviewHandsHolidaysOutLastFoundFirstAndKeepsTheRotation) {
    Target(1, "FLAG1", {"A", "B"}, 1, 0, 1);
    Target(2, "", {}, 1, 0, 1);  // switched on without a name: takes a holiday, shown nowhere
    Target(3, "FLAG3", {"C", "D"}, 1, 0, 1);
    Target(4, "PLAIN", {"E", "F"}, 1, 0, 0);
    TodaysHolidayList holidays;
    holidays.Holidays[0] = Holiday("FIRST", 12, 25);
    holidays.Holidays[1] = Holiday("SECOND", 12, 25);
    holidays.Holidays[2] = Holiday("THIRD", 12, 25);
    holidays.Holidays[3] = Holiday("FOURTH", 12, 25);
    holidays.Count = 4;
    SwapList list = *Swaps;
    const PreviewDay day = PreviewOneDay(list, holidays, Date("2026-12-25"));
    EXPECT_EQ(Screens(day),
              (std::vector<std::string>{"FLAG1=FOURTH.SCR", "FLAG3=SECOND.SCR", "PLAIN=E"}));
    EXPECT_EQ(day.Handed, 3) << "FIRST is left without a target";
    EXPECT_EQ(day.Targets[0].HolidayName, "FOURTH");
    EXPECT_EQ(list[0].LastCopied, 0) << "a holiday screen does not move the rotation";
    EXPECT_EQ(list[3].LastCopied, 1);
}

TEST_F(SwapperTest, PreviewTakesEachDaysHolidaysFromTheCalendarOfItsYear) {
    Target(1, "FLAG", {"A"}, 1, 0, 1);
    // The first Monday of January: 2027-01-04 (in 2026 it was the 5th); Christmas by date.
    const HolidayArray database =
        Database({Holiday("XMAS", 12, 25), Holiday("FIRSTMON", 1, 1, kHolidayVariable, 1)});
    CurrentYear = 2026;
    const std::vector<PreviewDay> days = PreviewDays(*Swaps, database, Date("2026-12-24"), 13);
    std::vector<std::string> holidayDays;
    for (const PreviewDay& day : days) {
        for (const HolidayRecord& h : day.Holidays) {
            holidayDays.push_back(std::to_string(day.Date.Month) + "/" +
                                  std::to_string(day.Date.Day) + " " + h.HolidayName.Text());
        }
    }
    EXPECT_EQ(holidayDays, (std::vector<std::string>{"12/25 XMAS", "1/4 FIRSTMON"}));
    EXPECT_EQ(days[11].Date.DayOfWeek, 1);
    EXPECT_EQ(CurrentYear, 2026);
}

// Day after day the preview names the very screens the run chooses.
TEST_F(SwapperTest, PreviewAgreesWithTheRunDayByDay) {
    Target(1, "FLAG", {"A", "B", "C"}, 1, 1, 1);
    Target(2, "SEQ", {"D", "E"}, 1, 0, 0);
    Target(3, "FLAG2", {"F"}, 1, 0, 1);
    const std::vector<HolidayRecord> records = {Holiday("EVE", 12, 31), Holiday("NEW", 1, 1),
                                                Holiday("TWIN", 1, 1)};
    const HolidayArray database = Database(records);
    const std::vector<PreviewDay> days = PreviewDays(*Swaps, database, Date("2026-12-29"), 6);
    for (const PreviewDay& day : days) {
        HolidayArray resolved = database;
        CurrentYear = day.Date.Year;
        ResolveHolidayDates(resolved);
        TodaysHolidays = HolidaysOn(resolved, day.Date);
        SelectScreens();
        std::vector<std::string> run;
        for (size_t i = 0; i < 3; ++i) {
            run.push_back((*Swaps)[i].TargetFileName.Text() + "=" + TargetChoice[i]);
        }
        EXPECT_EQ(Screens(day), run) << day.Date.Month << "/" << day.Date.Day;
    }
}

TEST(PreviewDate, ReadsOnlyRealDates) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t weekday;
    };
    const Case cases[] = {
        {"2026-12-31", true, 4},  {"2028-02-29", true, 2},  {"2027-02-29", false, 0},
        {"2026-13-01", false, 0}, {"2026-00-10", false, 0}, {"2026-1-01", false, 0},
        {"2026-12-3x", false, 0}, {"", false, 0},           {"1899-12-31", false, 0},
    };
    for (const Case& c : cases) {
        SwapperToday date;
        EXPECT_EQ(ParseIsoDate(c.text, date), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(date.DayOfWeek, c.weekday) << c.text;
        }
    }
}

TEST(PreviewOutput, TableAndRowsNameEveryTargetAndMarkAHolidayWithoutATarget) {
    SwapList list{};
    list[0].TargetFileName.Assign("RND");
    list[0].OnOffSwitch = 1;
    list[0].SwapScreens[0].Assign("R1");
    list[0].SwapScreens[1].Assign("R2");
    list[0].SwapScreens[2].Assign("R1");
    PreviewDay day;
    ParseIsoDate("2026-12-25", day.Date);
    day.Holidays = {Holiday("Lost", 12, 25), Holiday("Christmas", 12, 25)};
    day.Handed = 1;
    day.Targets = {PreviewTarget{1, "RND", PreviewKind::Random, "", "", 0, 3}};
    const std::string text = PreviewText({day}, list);
    EXPECT_NE(text.find("  RND      one of 3: R1 R2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-12-25  Friday    Lost (no target); Christmas\n"), std::string::npos)
        << text;
    EXPECT_EQ(PreviewTsv({day}, list),
              "date\tweekday\tholidays\ttarget\tkind\tscreen\n"
              "2026-12-25\tFriday\tLost; Christmas\tRND\trandom\tR1,R2\n");
}

}  // namespace
