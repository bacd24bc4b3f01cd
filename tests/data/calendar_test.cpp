// Tests of the holiday calendar: date arithmetic, the holiday rules and the movable feasts.
#include "data/calendar.h"

#include <gtest/gtest.h>
#include <hdate.h>

#include <string>
#include <vector>

#include "codec/records.h"
#include "data/holidays.h"

namespace {

HolidayRecord Holiday(uint8_t type, const char* title, uint16_t month = 0, uint16_t day = 0,
                      uint16_t week = 0, int8_t shift = 0) {
    HolidayRecord r;
    r.HolidayName.Assign(title);
    r.ScreenTitle.Assign(title);
    r.OnOffSwitch = 1;
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    r.Week = week;
    r.Shift = shift;
    return r;
}

HolidayArray ArrayOf(const std::vector<HolidayRecord>& records) {
    HolidayArray a;
    a.bytes.assign(records.size() * kHolidayRecordSize, 0);
    a.count = static_cast<uint16_t>(records.size());
    a.size = static_cast<uint16_t>(a.bytes.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], a.bytes.data() + i * kHolidayRecordSize);
    }
    return a;
}

// Month and day that ResolveHolidayDates left in record N.
std::string ResolvedText(const HolidayArray& a, uint16_t n) {
    const HolidayRecord r = GetHoliday(a, n);
    return DateText(r.Month, r.Day);
}

CalendarDate Date(uint16_t y, uint16_t m, uint16_t d) {
    return CalendarDate{y, m, d, 0, 0, 0};
}

}  // namespace

TEST(Calendar, LeapYears) {
    struct Case {
        uint16_t year;
        bool leap;
    };
    for (const Case& c : {Case{1996, true}, Case{2000, true}, Case{2024, true}, Case{2400, true},
                          Case{1900, false}, Case{2001, false}, Case{2100, false},
                          Case{4000, false}, Case{8000, false}, Case{0, false}}) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
    }
}

TEST(Calendar, NamesAndMonthLengths) {
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(13), "");
    EXPECT_EQ(DayName(0), "Sunday");
    EXPECT_EQ(DayName(6), "Saturday");
    EXPECT_EQ(DayName(7), "");
    EXPECT_EQ(WeekName(1), "1st");
    EXPECT_EQ(WeekName(5), "Last");
    EXPECT_EQ(WeekName(0), "");
    EXPECT_EQ(WeekName(6), "");
    EXPECT_EQ(MonthLength(2, 2024), 29);
    EXPECT_EQ(MonthLength(2, 2100), 28);
    EXPECT_EQ(MonthLength(4, 2026), 30);
    EXPECT_EQ(MonthLength(0, 2026), 0);
    EXPECT_EQ(MonthLength(500, 2026), 0);
}

TEST(Calendar, DateTexts) {
    EXPECT_EQ(DateText(2, 13), "02/13");
    EXPECT_EQ(DateText(11, 5), "11/05");
    EXPECT_EQ(DateText(0, 0), "00/00");
    struct Case {
        std::string text;
        uint16_t month, day;
    };
    for (const Case& c : {Case{"11/26", 11, 26}, Case{"00/00", 0, 0}, Case{"     ", 0, 0},
                          Case{"", 0, 0}, Case{"04/2", 4, 0}, Case{" 4/ 2", 0, 0}}) {
        uint16_t m = 99, d = 99;
        ReadDateText(c.text, m, d);
        EXPECT_EQ(m, c.month) << '"' << c.text << '"';
        EXPECT_EQ(d, c.day) << '"' << c.text << '"';
    }
}

TEST(Calendar, DayOfWeekOnKnownDates) {
    struct Case {
        CalendarDate date;
        uint8_t weekday;
    };
    for (const Case& c :
         {Case{Date(2000, 1, 1), 6}, Case{Date(1996, 2, 29), 4}, Case{Date(2026, 1, 1), 4},
          Case{Date(2026, 12, 25), 5}, Case{Date(2026, 11, 1), 0}, Case{Date(2100, 3, 1), 1},
          Case{Date(1900, 1, 1), 1}}) {
        EXPECT_EQ(DayOfWeek(c.date), c.weekday)
            << c.date.Year << "-" << c.date.Month << "-" << c.date.Day;
    }
}

TEST(Calendar, AddAndSubtractDaysAcrossMonthAndYearEnds) {
    struct Case {
        CalendarDate from;
        int days;  // positive: AddDays, negative: SubtractDays
        CalendarDate to;
    };
    const Case cases[] = {
        {Date(2026, 1, 31), 1, Date(2026, 2, 1)},
        {Date(2026, 2, 28), 1, Date(2026, 3, 1)},
        {Date(2024, 2, 28), 1, Date(2024, 2, 29)},
        {Date(2026, 12, 31), 1, Date(2027, 1, 1)},
        {Date(2026, 12, 20), 127, Date(2027, 4, 26)},
        {Date(2026, 3, 1), -1, Date(2026, 2, 28)},
        {Date(2024, 3, 1), -1, Date(2024, 2, 29)},
        {Date(2026, 1, 1), -1, Date(2025, 12, 31)},
        {Date(2027, 1, 5), -128, Date(2026, 8, 30)},
        // Back past January the leap flag follows divisibility by 4 alone: 2100 gets a
        // 29 February here, though it is a common year everywhere else.
        {Date(2101, 1, 1), -307, Date(2100, 2, 29)},
        // Within the starting year the flag is that of IsLeapYear.
        {Date(2100, 3, 1), -1, Date(2100, 2, 28)},
    };
    for (const Case& c : cases) {
        CalendarDate d = c.from;
        if (c.days >= 0) {
            AddDays(d, static_cast<uint16_t>(c.days));
        } else {
            SubtractDays(d, static_cast<uint16_t>(-c.days));
        }
        EXPECT_EQ(d, c.to) << c.from.Year << "-" << c.from.Month << "-" << c.from.Day << " "
                           << c.days << " gave " << d.Year << "-" << d.Month << "-" << d.Day;
    }
}

TEST(Calendar, DateArithmeticOnImpossibleDatesEnds) {
    // Months outside the table count no days; neither operation may loop or read past it.
    CalendarDate d = Date(2026, 500, 70);
    AddDays(d, 3);
    EXPECT_EQ(d, Date(2027, 3, 14));
    d = Date(2026, 0, 0);
    SubtractDays(d, 1);
    EXPECT_EQ(d, Date(2025, 12, 31));
    d = Date(65535, 12, 31);
    AddDays(d, 1);
    EXPECT_EQ(d, Date(0, 1, 1));
}

TEST(Calendar, ConstantDates) {
    struct Case {
        uint16_t year, month, day;
        int8_t shift;
        std::string text;
    };
    for (const Case& c : {Case{2026, 7, 4, 0, "07/04"}, Case{2026, 12, 31, 1, "01/01"},
                          Case{2024, 3, 1, -1, "02/29"}, Case{2026, 3, 1, -1, "02/28"},
                          Case{2026, 1, 1, -128, "08/26"}, Case{2026, 12, 31, 127, "05/07"},
                          Case{2024, 2, 29, 0, "02/29"},
                          // Dates the year does not have.
                          Case{2026, 2, 29, 0, "     "}, Case{2026, 4, 31, 1, "     "},
                          Case{2026, 0, 1, 0, "     "}, Case{2026, 13, 1, 0, "     "},
                          Case{2026, 1, 0, 1, "     "}, Case{2026, 1, 500, 1, "     "}}) {
        EXPECT_EQ(ConstantDate(c.year, c.month, c.day, c.shift).Text, c.text)
            << c.year << " " << c.month << "/" << c.day << " " << int(c.shift);
    }
    EXPECT_EQ(ConstantDate(2026, 12, 31, 1).WorkDate, Date(2027, 1, 1));
    const RuleDate none = ConstantDate(2026, 2, 30, 0);
    EXPECT_EQ(none.WorkDate.Month, 0);
    EXPECT_EQ(none.WorkDate.Day, 0);
}

TEST(Calendar, VariableDates) {
    struct Case {
        uint16_t year, month, weekday, week;
        int8_t shift;
        std::string text;
    };
    const Case cases[] = {
        {2026, 11, 4, 4, 0, "11/26"},  // Thanksgiving: 4th Thursday of November
        {2026, 5, 1, 5, 0, "05/25"},   // Memorial Day: last Monday of May
        {2026, 11, 1, 1, 1, "11/03"},  // Election Day: day after the 1st Monday of November
        {2026, 11, 0, 1, 0, "11/01"},  // the 1st is itself the weekday
        {2026, 11, 6, 4, 0, "11/28"},  // first occurrence on the 7th, 4th on the 28th
        {2026, 11, 1, 5, 0, "11/30"},  // a 30-day month whose 30th is the weekday
        {2026, 11, 0, 5, 0, "11/29"},
        {2000, 2, 2, 5, 0, "02/29"},   // last Tuesday of February 2000
        {2000, 2, 1, 5, 0, "02/28"},   // last Monday of February 2000
        {2026, 12, 4, 5, 7, "01/07"},  // shifted into the next year
        {2026, 3, 0, 2, -14, "02/22"},
        // Weekdays above 6 follow the rule as it stands.
        {2026, 11, 7, 1, 0, "11/08"},
        {2026, 11, 7, 5, 0, "11/29"},
        {2026, 11, 9, 4, 0, "     "},  // the rule gives 31, which November lacks
        // Other week numbers: the weekday value is the day of the month.
        {2026, 11, 3, 9, 0, "11/03"},
        {2026, 11, 3, 0, 0, "11/03"},
        {2026, 11, 40, 9, 0, "     "},
        {2026, 11, 0, 9, 0, "     "},
        {2026, 0, 1, 1, 0, "     "},
        {2026, 13, 1, 5, 0, "     "},
        {2026, 11, 65535, 1, 0, "     "},
        {2026, 11, 65535, 5, 0, "     "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VariableDate(c.year, c.month, c.weekday, c.week, c.shift).Text, c.text)
            << c.year << " month " << c.month << " weekday " << c.weekday << " week " << c.week;
    }
    EXPECT_EQ(VariableDate(2026, 11, 1, 1, 1).WorkDate, Date(2026, 11, 3));
}

TEST(Calendar, FridayThirteenthsNeedTheCodedRecord) {
    struct Case {
        uint16_t year;
        const char* title;
        std::vector<std::string> dates;
    };
    for (const Case& c :
         {Case{2026, "jb3074.ans", {"02/13", "03/13", "11/13"}},
          Case{1998, "JB3074", {"02/13", "03/13", "11/13"}}, Case{2027, "Jb3074x", {"08/13"}},
          Case{2026, "XJB3074", {}}, Case{2026, "JB307", {}}}) {
        const FridayListRecord fridayList =
            FridayThirteenths(ArrayOf({Holiday(kHolidayConstant, "XMAS", 12, 25),
                                       Holiday(kHolidayInternal, c.title)}),
                              c.year);
        ASSERT_EQ(fridayList.Count, c.dates.size()) << c.title << " " << c.year;
        for (size_t i = 0; i < fridayList.Entries.size(); ++i) {
            EXPECT_EQ(fridayList.Entries[i], i < c.dates.size() ? c.dates[i] : "") << i;
        }
    }
}

TEST(Calendar, AprilWednesday) {
    struct Case {
        uint16_t year;
        std::string text;
    };
    // April 30 on: 1994 Saturday, 2000 Sunday, 2025 Wednesday, 2026 Thursday, 2027 Friday.
    for (const Case& c : {Case{1994, "04/27"}, Case{2000, "04/26"}, Case{2025, "04/23"},
                          Case{2026, "04/22"}, Case{2027, "04/21"}}) {
        const RuleDate wednesday = AprilWednesday(c.year);
        EXPECT_EQ(wednesday.Text, c.text) << c.year;
        EXPECT_EQ(wednesday.WorkDate,
                  Date(c.year, 4, static_cast<uint16_t>(std::stoi(c.text.substr(3)))));
        EXPECT_EQ(DayOfWeek(wednesday.WorkDate), 3);
    }
}

TEST(Calendar, PrintedTableIsReadBackInColumnOrder) {
    struct Case {
        uint16_t year;
        std::vector<std::string> row;
    };
    const Case cases[] = {
        {1993,
         {"02/23", "02/24", "04/04", "04/06", "04/08", "04/09", "04/11", "05/16", "05/27", "06/06",
          "06/06", "09/16", "09/25", "12/09"}},
        {1995,
         {"02/28", "03/01", "04/09", "04/15", "04/13", "04/14", "04/16", "05/21", "05/25", "06/04",
          "06/11", "09/25", "10/04", "10/18"}},
        {2000,
         {"03/07", "03/08", "04/16", "00/00", "04/20", "04/21", "04/23", "05/28", "06/02", "06/11",
          "06/18", "00/00", "00/00", "00/00"}},
    };
    for (const Case& c : cases) {
        uint8_t tableCursor = 0;
        for (size_t i = 0; i < c.row.size(); ++i) {
            EXPECT_EQ(NextTableDate(c.year, tableCursor), c.row[i])
                << c.year << " column " << i + 1;
            EXPECT_EQ(tableCursor, 2 * (i + 1));
        }
        EXPECT_EQ(NextTableDate(c.year, tableCursor), "     ")
            << "a fifteenth column in " << c.year;
        EXPECT_EQ(tableCursor, 28);
    }
    // Before the table there is no row: no date, and the cursor stays.
    uint8_t tableCursor = 0;
    EXPECT_EQ(NextTableDate(1992, tableCursor), "     ");
    EXPECT_EQ(tableCursor, 0);
    std::array<uint8_t, kTableRowBytes> row{};
    row.fill(0xEE);
    EXPECT_FALSE(InternalDateRow(1992, row));
    EXPECT_EQ(row[0], 0xEE);
}

TEST(Calendar, ComputedRowsAfterTheTable) {
    struct Case {
        uint16_t year;
        std::vector<std::string> row;
    };
    const Case cases[] = {
        {2025,
         {"03/04", "03/05", "04/13", "04/13", "04/17", "04/18", "04/20", "05/25", "05/29", "06/08",
          "06/15", "09/23", "10/02", "12/15"}},
        {2026,
         {"02/17", "02/18", "03/29", "04/02", "04/02", "04/03", "04/05", "05/10", "05/14", "05/24",
          "05/31", "09/12", "09/21", "12/05"}},
        {2027,
         {"02/09", "02/10", "03/21", "04/22", "03/25", "03/26", "03/28", "05/02", "05/06", "05/16",
          "05/23", "10/02", "10/11", "12/25"}},
    };
    for (const Case& c : cases) {
        uint8_t tableCursor = 0;
        for (size_t i = 0; i < c.row.size(); ++i) {
            EXPECT_EQ(NextTableDate(c.year, tableCursor), c.row[i])
                << c.year << " column " << i + 1;
        }
        EXPECT_EQ(NextTableDate(c.year, tableCursor), "     ");
    }
}

TEST(Calendar, EasterAtTheEdgesOfItsRange) {
    struct Case {
        uint16_t year;
        uint8_t month, day;
    };
    for (const Case& c : {Case{2038, 4, 25}, Case{2285, 3, 22}, Case{2100, 3, 28},
                          Case{3000, 4, 13}, Case{9999, 3, 28}}) {
        std::array<uint8_t, kTableRowBytes> row{};
        ASSERT_TRUE(InternalDateRow(c.year, row));
        EXPECT_EQ(row[12], c.month) << c.year;
        EXPECT_EQ(row[13], c.day) << c.year;
    }
}

TEST(Calendar, EasterAndOrthodoxEasterOnKnownDates) {
    struct Case {
        uint16_t year;
        CalendarDate western, orthodox;
    };
    const Case cases[] = {
        {1900, Date(1900, 4, 15), Date(1900, 4, 22)},
        {1913, Date(1913, 3, 23), Date(1913, 4, 27)},  // the earliest Easter of 1900 to 2100
        {1915, Date(1915, 4, 4), Date(1915, 4, 4)},    // the earliest Orthodox Easter
        {1943, Date(1943, 4, 25), Date(1943, 4, 25)},  // the latest Easter
        {2000, Date(2000, 4, 23), Date(2000, 4, 30)},
        {2024, Date(2024, 3, 31), Date(2024, 5, 5)},
        {2025, Date(2025, 4, 20), Date(2025, 4, 20)},
        {2078, Date(2078, 4, 3), Date(2078, 5, 8)},  // the latest Orthodox Easter
        // The Julian calendar drops no leap day in 2100: from March on it is 14 days behind.
        {2099, Date(2099, 4, 12), Date(2099, 4, 12)},
        {2100, Date(2100, 3, 28), Date(2100, 5, 2)},
        {2101, Date(2101, 4, 17), Date(2101, 4, 24)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EasterSunday(c.year), c.western) << c.year;
        EXPECT_EQ(OrthodoxEasterSunday(c.year), c.orthodox) << c.year;
    }
}

TEST(Calendar, EasterHolidaysAreMovedByTheirShift) {
    struct Case {
        uint16_t year;
        int8_t shift;
        bool orthodox;
        const char* text;
    };
    const Case cases[] = {
        {2024, 1, false, "04/01"},    // Easter Monday
        {2024, -2, false, "03/29"},   // Good Friday
        {2024, 39, false, "05/09"},   // Ascension
        {2024, 50, false, "05/20"},   // Whit Monday
        {2024, 60, false, "05/30"},   // Corpus Christi
        {2024, -48, false, "02/12"},  // Carnival Monday, across the leap day
        {2008, -46, false, "02/06"},  // Ash Wednesday after the earliest Easter in a leap year
        {2100, -48, false, "02/08"},  // 2100 is a common year
        {2008, -128, false, "11/16"},  // into the year before: its month and day
        {2024, 1, true, "05/06"},
        {2024, -48, true, "03/18"},  // Clean Monday
        {2100, 0, true, "05/02"},
    };
    for (const Case& c : cases) {
        const RuleDate date =
            c.orthodox ? OrthodoxEasterDate(c.year, c.shift) : EasterDate(c.year, c.shift);
        EXPECT_EQ(date.Text, c.text) << c.year << " " << int{c.shift} << " " << c.orthodox;
    }
    EXPECT_EQ(EasterDate(2008, -128).WorkDate, Date(2007, 11, 16));
}

TEST(Calendar, WeekdayAfterDates) {
    struct Case {
        uint16_t year, month, start, weekday;
        int8_t shift;
        const char* text;
    };
    const Case cases[] = {
        {2024, 6, 20, 6, 0, "06/22"},   // Midsummer Day, Sweden
        {2024, 6, 20, 6, -1, "06/21"},  // Midsummer Eve
        {2026, 6, 20, 6, 0, "06/20"},   // the start day is that Saturday itself
        {2024, 5, 18, 1, 0, "05/20"},   // Victoria Day
        {2026, 5, 18, 1, 0, "05/18"},
        {2024, 11, 2, 2, 0, "11/05"},  // US Election Day
        {2027, 11, 2, 2, 0, "11/02"},
        {2026, 1, 31, 1, 0, "02/02"},   // into the next month
        {2026, 12, 31, 5, 0, "01/01"},  // into the next year: its month and day
        {2028, 2, 29, 2, 0, "02/29"},
        // No date: a start day the month does not have that year, a weekday past Saturday,
        // a month or start day out of range.
        {2026, 2, 29, 2, 0, "     "},
        {2026, 4, 31, 0, 0, "     "},
        {2026, 6, 20, 7, 0, "     "},
        {2026, 0, 1, 1, 0, "     "},
        {2026, 13, 1, 1, 0, "     "},
        {2026, 6, 0, 1, 0, "     "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeekdayAfterDate(c.year, c.month, c.start, c.weekday, c.shift).Text, c.text)
            << c.year << " " << c.month << "/" << c.start << " weekday " << c.weekday;
    }
    EXPECT_EQ(WeekdayAfterDate(2026, 12, 31, 5, 0).WorkDate, Date(2027, 1, 1));
    EXPECT_EQ(WeekdayAfterDate(2026, 2, 29, 2, 0).WorkDate, Date(2026, 0, 0));
}

TEST(Calendar, JewishFeastsAgreeWithLibhdate) {
    struct Feast {
        int column, hebrewDay, hebrewMonth, yearOffset;  // libhdate months: 1 Tishrei, 7 Nisan
    };
    const Feast feasts[] = {
        {4, 15, 7, 3760}, {12, 1, 1, 3761}, {13, 10, 1, 3761}, {14, 25, 3, 3761}};
    for (int year = 2001; year <= 2100; ++year) {
        std::array<uint8_t, kTableRowBytes> row{};
        ASSERT_TRUE(InternalDateRow(static_cast<uint16_t>(year), row));
        for (const Feast& f : feasts) {
            hdate_struct h{};
            hdate_set_hdate(&h, f.hebrewDay, f.hebrewMonth, year + f.yearOffset);
            ASSERT_EQ(h.gd_year, year);
            EXPECT_EQ(row[2 * (f.column - 1)], h.gd_mon) << year << " column " << f.column;
            EXPECT_EQ(row[2 * (f.column - 1) + 1], h.gd_day) << year << " column " << f.column;
        }
    }
}

TEST(Calendar, ResolveGivesEveryRecordItsDate) {
    std::vector<HolidayRecord> records = {
        Holiday(kHolidayConstant, "XMAS", 12, 25),
        Holiday(kHolidayInternal, "SHROVE"),  // column 1
        Holiday(kHolidayVariable, "TURKEY", 11, 4, 4),
        Holiday(kHolidayInternal, "jb3074.ans"),
        Holiday(kHolidayInternal, "JB3225"),
        Holiday(kHolidayDefault, "NONE", 7, 4),
        Holiday(9, "ODD", 7, 4),
        // Easter and Orthodox Easter take no month, day or week; a Weekday-after holiday's
        // Week is the day it starts on. None of them takes a column of the table.
        Holiday(kHolidayEaster, "ASCEND", 7, 4, 1, 39),
        Holiday(kHolidayOrthodoxEaster, "ORTHODOX", 7, 4, 1, 1),
        Holiday(kHolidayWeekdayAfter, "MIDSUMR", 6, 6, 20),
    };
    for (int column = 2; column <= 15; ++column) {
        records.push_back(Holiday(kHolidayInternal, ("T" + std::to_string(column)).c_str()));
    }
    const HolidayArray stored = ArrayOf(records);
    const HolidayArray a = ResolveHolidayDates(stored, 2026);
    EXPECT_EQ(ResolvedText(a, 1), "12/25");
    EXPECT_EQ(ResolvedText(a, 2), "02/17");
    EXPECT_EQ(ResolvedText(a, 3), "11/26");
    EXPECT_EQ(ResolvedText(a, 4), "02/13");
    EXPECT_EQ(ResolvedText(a, 5), "04/22");
    EXPECT_EQ(ResolvedText(a, 6), "00/00");
    EXPECT_EQ(ResolvedText(a, 7), "00/00");
    EXPECT_EQ(ResolvedText(a, 8), "05/14");
    EXPECT_EQ(ResolvedText(a, 9), "04/13");
    EXPECT_EQ(ResolvedText(a, 10), "06/20");
    EXPECT_EQ(ResolvedText(a, 11), "02/18");  // column 2
    EXPECT_EQ(ResolvedText(a, 16), "04/05");  // column 7, Easter
    EXPECT_EQ(ResolvedText(a, 23), "12/05");  // column 14, Hanukkah
    EXPECT_EQ(ResolvedText(a, 24), "00/00");  // a fifteenth table-driven record
    EXPECT_EQ(StartHolidayPass(stored, 2026).FridayList.Count, 3);
    // Only Month and Day change, and only in the array given back.
    EXPECT_EQ(stored.bytes, ArrayOf(records).bytes);
    HolidayRecord before = records[2], after = GetHoliday(a, 3);
    after.Month = before.Month;
    after.Day = before.Day;
    EXPECT_EQ(after, before);
}

TEST(Calendar, ResolveSurvivesHostileRecords) {
    HolidayRecord longTitle = Holiday(kHolidayInternal, "JB3074");
    longTitle.ScreenTitle.bytes[0] = 255;  // length byte past the capacity
    std::vector<HolidayRecord> records = {
        Holiday(kHolidayConstant, "M0", 0, 1),
        Holiday(kHolidayConstant, "M13", 13, 1, 0, 1),
        Holiday(kHolidayConstant, "D500", 1, 500, 0, 1),
        Holiday(kHolidayConstant, "FEB29", 2, 29),
        Holiday(kHolidayConstant, "BACK", 1, 1, 0, -128),
        Holiday(kHolidayVariable, "W9", 11, 40, 9),
        Holiday(kHolidayVariable, "BIGDAY", 11, 65535, 5, -128),
        Holiday(kHolidayVariable, "M0", 0, 1, 1),
        longTitle,
        Holiday(kHolidayWeekdayAfter, "WBIG", 65535, 65535, 65535, -128),
        Holiday(kHolidayWeekdayAfter, "START0", 6, 6, 0),
        Holiday(kHolidayEaster, "EBACK", 65535, 65535, 65535, -128),
        Holiday(kHolidayOrthodoxEaster, "OLATE", 0, 0, 0, 127),
    };
    HolidayArray stored = ArrayOf(records);
    stored.count = 30;  // claims more records than the bytes hold
    const HolidayArray a = ResolveHolidayDates(stored, 2026);
    const char* expected[] = {"00/00", "00/00", "00/00", "00/00", "08/26", "00/00", "00/00",
                              "00/00", "02/13", "00/00", "00/00", "11/28", "08/17"};
    for (uint16_t n = 1; n <= records.size(); ++n) {
        EXPECT_EQ(ResolvedText(a, n), expected[n - 1]) << "record " << n;
    }
    // A cursor left anywhere past the row gives no date.
    for (uint8_t tableCursor : {uint8_t{255}, uint8_t{27}}) {
        EXPECT_EQ(NextTableDate(2026, tableCursor), "     ");
    }
}
