// The "YYYY-MM-DD" codec: only real dates are read, and what is written reads back.
#include "data/isodate.h"

#include <gtest/gtest.h>

namespace {

TEST(IsoDate, ReadsOnlyRealDatesOfTenCharacters) {
    struct Good {
        const char* text;
        uint16_t year, month, day;
    };
    const Good good[] = {
        {"2026-12-31", 2026, 12, 31}, {"1900-01-01", 1900, 1, 1},
        {"9999-12-31", 9999, 12, 31}, {"2028-02-29", 2028, 2, 29},  // a leap year
        {"2000-02-29", 2000, 2, 29},                                // and a leap century
    };
    for (const Good& g : good) {
        CalendarDate date;
        ASSERT_TRUE(ReadIsoDate(g.text, date)) << g.text;
        EXPECT_EQ(date.Year, g.year) << g.text;
        EXPECT_EQ(date.Month, g.month) << g.text;
        EXPECT_EQ(date.Day, g.day) << g.text;
        EXPECT_EQ(IsoDateText(date), g.text);
    }
    const char* const bad[] = {
        "1900-02-29",  // a century that is no leap year
        "2027-02-29", "2026-04-31",  "2026-13-01", "2026-00-10",
        "2026-01-00", "1899-12-31",  "0000-01-01", "2026-1-01",
        "2026-01-1",  "2026-01-011", " 2026-1-01", "+2026-1-01",
        "2026/01/01", "2026-12-3x",  "20261-01-1", "",
    };
    for (const char* text : bad) {
        CalendarDate date;
        date.Year = 1;
        EXPECT_FALSE(ReadIsoDate(text, date)) << text;
        EXPECT_EQ(date.Year, 1) << text;  // left as it was
    }
}

TEST(IsoDate, WritesEachPartPaddedWithZeros) {
    EXPECT_EQ(IsoDateText(2026, 1, 5), "2026-01-05");
    EXPECT_EQ(IsoDateText(1980, 12, 31), "1980-12-31");
    CalendarDate date;
    date.Year = 999;
    date.Month = 3;
    date.Day = 9;
    date.Hour = 23;
    EXPECT_EQ(IsoDateText(date), "0999-03-09");
}

}  // namespace
