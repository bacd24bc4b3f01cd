// The preview: the days' holidays by the calendar of each year, dates, and the table and rows.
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

BoardScreen AllThere(const std::string& name) {
    return BoardScreen{ScreenState::There, name};
}

TEST_F(SwapperTest, PreviewTakesEachDaysHolidaysFromTheCalendarOfItsYear) {
    Target(1, "FLAG", {"A"}, 1, 0, 1);
    // The first Monday of January: 2027-01-04 (in 2026 it was the 5th); Christmas by date.
    const HolidayArray database =
        Database({Holiday("XMAS", 12, 25), Holiday("FIRSTMON", 1, 1, kHolidayVariable, 1)});
    const std::vector<PreviewDay> days =
        PreviewDays(*Swaps, database, AllThere, Date("2026-12-24"), false, Date("2026-12-24"), 13);
    std::vector<std::string> holidayDays;
    for (const PreviewDay& day : days) {
        for (const HolidayRecord& h : day.Plan.Holidays) {
            holidayDays.push_back(std::to_string(day.Date.Month) + "/" +
                                  std::to_string(day.Date.Day) + " " + h.HolidayName.Text());
        }
    }
    EXPECT_EQ(holidayDays, (std::vector<std::string>{"12/25 XMAS", "1/4 FIRSTMON"}));
    EXPECT_EQ(days[11].Date.DayOfWeek, 1);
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

TEST(PreviewOutput, TableAndRowsNameEveryTargetAndMarkWhatIsPassedOverOrMissing) {
    SwapList list{};
    list[0].TargetFileName.Assign("RND");
    list[0].OnOffSwitch = 1;
    list[0].SwapScreens[0].Assign("R1");
    list[0].SwapScreens[1].Assign("R2");
    list[0].SwapScreens[2].Assign("R1");
    list[1].TargetFileName.Assign("SEQ");
    list[1].OnOffSwitch = 1;
    list[1].SequenceType = 1;
    list[1].SwapScreens[0].Assign("GONE");
    PreviewDay day;
    ParseIsoDate("2026-12-25", day.Date);
    day.Plan.After = list;
    day.Plan.Holidays = {Holiday("Lost", 12, 25), Holiday("Christmas", 12, 25)};
    day.Plan.PassedOver = {Holiday("Boxing", 12, 25)};
    day.Plan.Handed = 1;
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
    EXPECT_EQ(PreviewTsv({day}, list, lookup),
              "date\tweekday\tholidays\ttarget\tkind\tscreen\tnote\n"
              "2026-12-25\tFriday\tLost; Christmas; Boxing (passed over)\tRND\trandom\tR1,R2\t"
              "not there: R2\n"
              "2026-12-25\tFriday\tLost; Christmas; Boxing (passed over)\tSEQ\tsequential\tGONE\t"
              "not there\n");
}

}  // namespace
