// The holiday menu's lines and the edit form's values, from records alone.
#include "manager/holiday_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/calendar.h"
#include "tests/manager/holiday_fixture.h"

namespace {

using holidaytest::Fields;
using holidaytest::Holiday;

// "MM/DD Name padded to 31 characters" followed by the switch text.
std::string LineText(const std::string& date, const std::string& name, const std::string& on) {
    // Holds for names of up to 31 characters: the subtraction is unsigned, so a longer one would
    // wrap to a huge count. "Christmas Day" has 13 characters and gets 18 blanks, which puts the
    // switch text at column 38 (5 for the date, 1 blank, 31 for the name).
    return date + " " + name + std::string(31 - name.size(), ' ') + on;
}

// The 13 records give 15 lines, because the Friday the 13th record gives three in 2026. Lines are
// compared as whole texts, so a wrong date, a wrong width and a wrong order all show up here.
TEST(HolidayLines, EveryKindOfHolidayWithItsDateIn2026) {
    // Chosen for their edges: shifts that cross a year end (12/31 plus 1 is 01/01) and a month end
    // (03/01 minus 1 is 02/28), and week 5 for the last Monday, since May 2026 has only four. The
    // codes come in capitals and small letters, some with further characters behind them.
    const std::vector<HolidayRecord> records = {
        Holiday("Shrove Tuesday", "SHROVE.SCR", {.type = kHolidayInternal, .lock = 1}),
        Holiday("Friday the 13th", "jb3074ft.scr", {.type = kHolidayInternal, .lock = 1}),
        Holiday("Admin. Day", "JB3225AP.SCR", {.type = kHolidayInternal}),
        Holiday("Ash Wednesday", "ASHWED.SCR", {.type = kHolidayInternal}),
        Holiday("Christmas Day", "XMAS.SCR", {.month = 12, .day = 25}),
        Holiday("Day After Eve", "NY.SCR", {.month = 12, .day = 31, .shift = 1}),
        Holiday("Before March", "FEB.SCR", {.month = 3, .day = 1, .shift = -1}),
        Holiday("Mother's Day", "MOTHERS.SCR",
                {.type = kHolidayVariable, .month = 5, .day = 0, .week = 2}),
        Holiday("Memorial Day", "MEMORIAL.SCR",
                {.type = kHolidayVariable, .month = 5, .day = 1, .week = 5, .on = 0}),
        Holiday("Birthday", "BIRTHDAY.SCR", {.type = kHolidayDefault}),
        Holiday("A Name Of Thirty Characters OK", "LONG.SCR", {.month = 7, .day = 4}),
        Holiday("Odd Switch", "ODD.SCR", {.month = 1, .day = 2, .on = 2}),
        Holiday("Odd Type", "TYPE9.SCR", {.type = 9, .month = 1, .day = 3}),
    };
    const auto lines = holidaytest::LinesOf(records, 2026);
    // The order is that of the records, except that one record may fill several neighbouring
    // lines. Default and unknown types keep five blanks in place of the date so that the names
    // stay aligned, and a switch other than 0 or 1 shows as its number.
    const std::vector<std::string> expected = {
        LineText("02/17", "Shrove Tuesday", "On"),   // first column of the movable feasts
        LineText("03/13", "Friday the 13th", "On"),  // the further Fridays first
        LineText("11/13", "Friday the 13th", "On"),
        LineText("02/13", "Friday the 13th", "On"),  // then its own line, the first Friday
        LineText("04/22", "Admin. Day", "On"),
        LineText("02/18", "Ash Wednesday", "On"),  // the second column
        LineText("12/25", "Christmas Day", "On"),
        LineText("01/01", "Day After Eve", "On"),
        LineText("02/28", "Before March", "On"),
        LineText("05/10", "Mother's Day", "On"),
        LineText("05/25", "Memorial Day", "Off"),
        LineText("     ", "Birthday", "On"),
        LineText("07/04", "A Name Of Thirty Characters OK", "On"),
        LineText("01/02", "Odd Switch", "2"),
        LineText("     ", "Odd Type", "On"),
    };
    EXPECT_EQ(holidaytest::Texts(lines), expected);
    // Record numbers count from 1. The three Friday lines all carry 2, so each of them leads back
    // to the same record.
    const std::vector<int32_t> numbers = {1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(holidaytest::Records(lines), numbers);
    // The name always starts in column 7.
    for (const PickItem& line : lines) EXPECT_EQ(ItemText(line)[kLineNameColumn - 2], ' ');
}

TEST(HolidayLines, OnlyAnInternalFridayHolidayGetsFurtherLines) {
    // A Constant record with the code fills the list of Fridays, but is listed once.
    const std::vector<HolidayRecord> records = {
        Holiday("Not Internal", "JB3074.SCR", {.month = 6, .day = 1}),
        Holiday("Other", "X.SCR", {.month = 6, .day = 2})};
    const auto constant = holidaytest::LinesOf(records, 2026);
    EXPECT_EQ(constant.size(), 2u);
    // The array is built by hand here because the check is on the pass itself, not on the lines
    // made from it. The count must agree with the number of records encoded in the bytes.
    HolidayArray array;
    array.bytes = holidaytest::Encode(records);
    array.count = static_cast<uint16_t>(records.size());
    // The list is filled by the code in the title whatever the record's type: 02/13, 03/13 and
    // 11/13 in 2026. The type decides only whether lines are made from it, which is why the two
    // records above still gave two lines.
    EXPECT_EQ(StartHolidayPass(array, 2026).FridayList.Count, 3);
    // A year with one Friday the 13th (2022: May) gives no further line.
    const auto one =
        holidaytest::LinesOf({Holiday("F13", "JB3074", {.type = kHolidayInternal})}, 2022);
    EXPECT_EQ(holidaytest::Texts(one), std::vector<std::string>{LineText("05/13", "F13", "On")});
}

// The form takes its values from the record, except that an Internal holiday shows the month and
// day of its menu line: the record with month 9 and day 9 shows April 5 from "04/05". A Constant
// holiday shows its stored day, 25, although the shift of -3 puts 12/22 on its line.
TEST(HolidayForm, ValuesOfEveryType) {
    struct Case {
        HolidayRecord record;
        std::string lineDate;
        // Needs seven entries in each case, as the loop below reads all seven without looking at
        // the size.
        std::vector<std::string> items;  // items 3 to 9
    };
    // Weekdays count from Sunday as 0, so 3 is Wednesday and 7 is unknown. Months outside 1 to 12
    // show as January. Lock, switch and type values without a name show as plain numbers.
    const std::vector<Case> cases = {
        {Holiday("Xmas", "XMAS.SCR", {.month = 12, .day = 25, .shift = -3, .lock = 1}),
         "12/22",
         {"Yes", "On", "Constant", "December", "25", "n/a", "-3"}},
        {Holiday("Zero", "Z.SCR", {.month = 2, .day = 0, .on = 0}),
         "     ",
         {"No", "Off", "Constant", "February", "", "n/a", "0"}},
        {Holiday("Var", "V.SCR", {.type = kHolidayVariable, .month = 5, .day = 3, .week = 5}),
         "05/27",
         {"No", "On", "Variable", "May", "Wednesday", "Last", "0"}},
        {Holiday("Var7", "V.SCR", {.type = kHolidayVariable, .month = 13, .day = 7, .week = 0}),
         "     ",
         {"No", "On", "Variable", "January", "unknown", "n/a", "0"}},
        {Holiday("Int", "EASTER.SCR", {.type = kHolidayInternal, .month = 9, .day = 9}),
         "04/05",
         {"No", "On", "Internal", "April", "5", "n/a", "0"}},
        {Holiday("Int", "JB3074", {.type = kHolidayInternal}),
         "11/13",
         {"No", "On", "Internal", "November", "13", "n/a", "0"}},
        {Holiday("Int", "LATE.SCR", {.type = kHolidayInternal}),
         "     ",
         {"No", "On", "Internal", "January", "  ", "n/a", "0"}},
        {Holiday("Def", "D.SCR", {.type = kHolidayDefault, .month = 4, .day = 9, .week = 2}),
         "     ",
         {"No", "On", "Default", "April", "n/a", "n/a", "0"}},
        {Holiday("Odd", "O.SCR", {.type = 7, .month = 0, .day = 4, .lock = 5, .on = 255}),
         "     ",
         {"5", "255", "7", "January", "n/a", "n/a", "0"}},
        // The Easter types use no month, day or week, whatever the record holds there.
        {Holiday("Asc", "ASCEND.SCR",
                 {.type = kHolidayEaster, .month = 5, .day = 9, .week = 2, .shift = 39}),
         "05/14",
         {"No", "On", "Easter", "n/a", "n/a", "n/a", "39"}},
        {Holiday("OE", "OE.SCR", {.type = kHolidayOrthodoxEaster}),
         "04/12",
         {"No", "On", "Orthodox Easter", "n/a", "n/a", "n/a", "0"}},
        // Weekday after: the weekday, and the day it falls on or after under its own label.
        {Holiday("Mid", "MIDSUMR.SCR",
                 {.type = kHolidayWeekdayAfter, .month = 6, .day = 6, .week = 20, .shift = -1}),
         "06/19",
         {"No", "On", "Weekday after", "June", "Saturday", "20", "-1"}},
        {Holiday("Mid", "M.SCR", {.type = kHolidayWeekdayAfter, .month = 0, .day = 9}),
         "     ",
         {"No", "On", "Weekday after", "January", "unknown", "", "0"}},
    };
    // Every label is 15 characters wide, so the values start in one column. The array is not const
    // because the sixth label depends on the type of the holiday.
    std::string labels[] = {
        "Author Lock:   ", "On/Off Switch: ", "Screen Type:   ", "Month:         ",
        "Day:           ", "Week:          ", "Shift:         "};
    for (const Case& c : cases) {
        // Several cases share a name, so the date is needed to tell them apart in a failure
        // message.
        SCOPED_TRACE(c.record.HolidayName.Text() + " " + c.lineDate);
        const auto texts = HolidayFormTexts(c.record, c.lineDate);
        EXPECT_EQ(texts[0], "Holiday Name:  " + c.record.HolidayName.Text());
        EXPECT_EQ(texts[1], "Screen Title:  " + c.record.ScreenTitle.Text());
        // Set anew for every case, in both directions; otherwise the label of a Weekday after case
        // would remain for the cases behind it.
        labels[5] =
            c.record.HolidayType == kHolidayWeekdayAfter ? "On or After:   " : "Week:          ";
        // The first two texts are the name and the title, so entry 0 is compared with text 2,
        // which is item 3 when counted from 1.
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(texts[i + 2], labels[i] + c.items[i]) << i + 3;
    }
}

TEST(HolidayForm, TheLineAndTheExitsTakeTheLengthOfTheLongestValue) {
    const auto texts = HolidayFormTexts(
        Holiday("A Name Of Thirty Characters OK", "X.SCR", {.month = 1, .day = 1}), "01/01");
    // "Holiday Name:  " and 30 characters: 45.
    EXPECT_EQ(texts[9], std::string(45, '\xC4'));
    // CANCEL leaves 39 of the 45 columns: 19 blanks go left and 20 right, the odd one falling on
    // the right. OK leaves 43, split 21 and 22 in the same way.
    EXPECT_EQ(texts[10], std::string(19, ' ') + "CANCEL" + std::string(20, ' '));
    EXPECT_EQ(texts[11], std::string(21, ' ') + "OK" + std::string(22, ' '));
    // A short name: "Screen Type:   Variable" and "Day:           Wednesday" (24) lead.
    const auto shorter = HolidayFormTexts(
        Holiday("Ab", "X", {.type = kHolidayVariable, .month = 1, .day = 3, .week = 1}), "");
    EXPECT_EQ(shorter[9], std::string(24, '\xC4'));
    // The exits are padded to the same width as the line, so both shrink together when the name is
    // short.
    EXPECT_EQ(shorter[11].size(), 24u);
}

TEST(HolidayForm, DaysTheDayPromptAccepts) {
    struct Case {
        uint16_t month, year;
        uint8_t last;
        std::string message;
    };
    // The February years cover the whole leap rule: 2028 divides by 4, 2100 by 100 but not 400,
    // and 2000 by 400. Months 0 and 13 have no name, so they allow 31 days and the message leaves
    // the month out.
    const std::vector<Case> cases = {
        {2, 2026, 28, "Valid days in February are 1 thru 28!"},
        {2, 2028, 29, "Valid days in February are 1 thru 29!"},
        {2, 2000, 29, "Valid days in February are 1 thru 29!"},
        {2, 2100, 28, "Valid days in February are 1 thru 28!"},
        {4, 2026, 30, "Valid days in April are 1 thru 30!"},
        {12, 2026, 31, "Valid days in December are 1 thru 31!"},
        {0, 2026, 31, "Valid days are 1 thru 31!"},
        {13, 2026, 31, "Valid days are 1 thru 31!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LastValidDay(c.month, c.year), c.last) << c.month << "/" << c.year;
        EXPECT_EQ(ValidDaysMessage(c.month, c.year), c.message);
    }
}

// Day and Week change meaning with the type: Day is a day of the month for Constant but a weekday
// for Variable and Weekday after, and Week holds the starting day of the month for Weekday after.
// The change has to carry the values over or bring them into range.
TEST(HolidayForm, TypeChange) {
    struct Case {
        Fields before;
        uint8_t type;
        uint16_t day, week;
    };
    // Going to Variable sets the week to 1 even where the old value, 3, would have been a valid
    // week. Going to Constant checks no range: day 40 stays 40.
    const std::vector<Case> cases = {
        // Variable to Constant keeps the day: Wednesday (3) becomes the 3rd.
        {{.type = kHolidayVariable, .month = 5, .day = 3, .week = 4}, kHolidayConstant, 3, 4},
        // To Variable: a day above 6 becomes Saturday, the first week.
        {{.type = kHolidayConstant, .month = 12, .day = 25, .week = 3}, kHolidayVariable, 6, 1},
        {{.type = kHolidayConstant, .month = 12, .day = 6, .week = 0}, kHolidayVariable, 6, 1},
        {{.type = kHolidayConstant, .month = 12, .day = 2, .week = 9}, kHolidayVariable, 2, 1},
        {{.type = kHolidayWeekdayAfter, .month = 5, .day = 1, .week = 18}, kHolidayVariable, 1, 1},
        {{.type = kHolidayDefault, .day = 40}, kHolidayConstant, 40, 0},
        {{.type = 8, .day = 4}, kHolidayConstant, 4, 0},
        // Between Constant and Weekday after the day of the month is the day it starts on.
        {{.type = kHolidayConstant, .month = 6, .day = 20}, kHolidayWeekdayAfter, 6, 20},
        {{.type = kHolidayWeekdayAfter, .month = 6, .day = 6, .week = 20},
         kHolidayConstant,
         20,
         20},
        {{.type = kHolidayVariable, .month = 6, .day = 2, .week = 3}, kHolidayWeekdayAfter, 2, 3},
        {{.type = kHolidayDefault, .day = 9, .week = 40}, kHolidayWeekdayAfter, 6, 1},
        // The Easter types keep the fields they do not use; the same type changes nothing.
        {{.type = kHolidayConstant, .month = 12, .day = 25, .week = 2}, kHolidayEaster, 25, 2},
        {{.type = kHolidayVariable, .day = 9, .week = 9}, kHolidayVariable, 9, 9},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, because the type change writes into the record it is
        // given.
        HolidayRecord r = Holiday("H", "H.SCR", c.before);
        SetHolidayType(r, c.type);
        const std::string trace = std::to_string(c.before.type) + " to " + std::to_string(c.type) +
                                  ", day " + std::to_string(c.before.day);
        EXPECT_EQ(r.HolidayType, c.type) << trace;
        EXPECT_EQ(r.Day, c.day) << trace;
        EXPECT_EQ(r.Week, c.week) << trace;
        // The month means the same for every type that uses it, so no change of type may touch it.
        EXPECT_EQ(r.Month, c.before.month) << trace;
    }
    // The result is 0 or 1 whatever was stored, so one toggle brings an odd value such as 7 back
    // to a normal flag.
    EXPECT_EQ(ToggledFlag(0), 1);
    EXPECT_EQ(ToggledFlag(1), 0);
    EXPECT_EQ(ToggledFlag(7), 0);  // logical negation: any other value is true
}

}  // namespace
