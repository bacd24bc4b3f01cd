// The holiday calendar: Gregorian date arithmetic, the date of every kind of holiday in a
// given year, the table of movable feasts, and the month, weekday and week names. Every
// operation is handed the year it works in and returns what it works out; nothing here keeps
// state from one call to the next.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/holidays.h"

// A date as the calendar keeps it; only Year, Month and Day are used, the rest stays zero.
struct CalendarDate {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint16_t Hour = 0;
    uint16_t Min = 0;
    uint16_t Sec = 0;

    bool operator==(const CalendarDate&) const = default;
};

// The Friday-the-13th dates of a year, found by FridayThirteenths: Count texts "MM/13" in
// month order; the entries behind Count are empty.
struct FridayListRecord {
    std::array<std::string, 4> Entries;
    uint8_t Count = 0;
};

// What a holiday rule gives: the date text, and the date it built it from (WorkDate: Year,
// Month and Day, Month and Day 0 when the rule forms no date in the year).
struct RuleDate {
    std::string Text;
    CalendarDate WorkDate;
};

// Month names and the lengths of a common year, months 1 to 12 at index 0 to 11.
struct MonthEntry {
    std::string_view Name;
    uint8_t Days;
};
inline constexpr std::array<MonthEntry, 12> MonthTable = {{
    {"January", 31},
    {"February", 28},
    {"March", 31},
    {"April", 30},
    {"May", 31},
    {"June", 30},
    {"July", 31},
    {"August", 31},
    {"September", 30},
    {"October", 31},
    {"November", 30},
    {"December", 31},
}};

// Weekday names, 0 Sunday to 6 Saturday (the numbering of the date service, of DayOfWeek and of
// the Day field of Variable holidays).
inline constexpr std::array<std::string_view, 7> DayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Names of the Week values 1 to 5 of Variable holidays, at index 0 to 4.
inline constexpr std::array<std::string_view, 5> WeekNames = {"1st", "2nd", "3rd", "4th", "Last"};

// The name of month 1..12, weekday 0..6 and week 1..5; empty for any other value.
std::string MonthName(uint16_t month);
std::string DayName(uint16_t weekday);
std::string WeekName(uint16_t week);

// The days of Month in Year (29 for February in a leap year); 0 for a month outside 1..12.
uint8_t MonthLength(uint16_t month, uint16_t year);

// The text of a date shown where a holiday has none: five blanks.
inline constexpr std::string_view kNoDateText = "     ";

// "MM/DD": month and day each in decimal, filled on the left with "0" to two digits.
std::string DateText(uint16_t month, uint16_t day);

// Reads a date text back: the numbers in characters 1-2 and 4-5, each 0 when it is not a
// number (five blanks, an empty text).
void ReadDateText(std::string_view text, uint16_t& month, uint16_t& day);

// Leap years of the system's calendar: the Gregorian rule, except that years divisible by 4000
// are common years.
bool IsLeapYear(uint16_t year);

// 0 Sunday to 6 Saturday, by the congruence on the date's year, month and day.
uint8_t DayOfWeek(const CalendarDate& date);

// Moves Date by N days, later or earlier, across month and year ends. SubtractDays keeps the
// leap flag of the year it starts in; once it steps back past January the flag becomes true
// exactly when the new year is divisible by 4.
void AddDays(CalendarDate& date, uint16_t n);
void SubtractDays(CalendarDate& date, uint16_t n);

// A Constant holiday: Month and Day of Year moved by Shift. A month or day that does not
// exist in Year (February 29 of a common year included) gives no date: five blanks, WorkDate's
// Month and Day 0.
RuleDate ConstantDate(uint16_t year, uint16_t month, uint16_t day, int8_t shift);

// A Variable holiday: the Week-th (1 to 4) or last (5) Weekday of Month in Year, or for any
// other Week the day of the month numbered Weekday, then moved by Shift. A weekday above 6 is
// used as the rule gives it; a month outside 1..12, or a rule day outside the month, gives no
// date as for ConstantDate.
RuleDate VariableDate(uint16_t year, uint16_t month, uint16_t weekday, uint16_t week, int8_t shift);

// Easter Sunday of Year by the Gregorian computus; and by the Julian computus, the Easter of
// the Orthodox churches, given as the Gregorian date it falls on (13 days after the Julian
// date from March 1900 to February 2100, 14 from March 2100).
CalendarDate EasterSunday(uint16_t year);
CalendarDate OrthodoxEasterSunday(uint16_t year);

// An Easter holiday: Easter Sunday of Year (EasterDate) or Orthodox Easter Sunday
// (OrthodoxEasterDate) moved by Shift (Good Friday -2, Whit Monday +50). Every year has one.
RuleDate EasterDate(uint16_t year, int8_t shift);
RuleDate OrthodoxEasterDate(uint16_t year, int8_t shift);

// A Weekday-after holiday: the first Weekday (0 Sunday to 6 Saturday) on or after day
// StartDay of Month in Year (the day itself when it is that weekday), then moved by Shift.
// A month outside 1..12, a start day the month does not have in Year (February 29 of a
// common year included) or a weekday above 6 gives no date, as for ConstantDate.
RuleDate WeekdayAfterDate(uint16_t year, uint16_t month, uint16_t startDay, uint16_t weekday,
                          int8_t shift);

// The Fridays the 13th of Year when some record's ScreenTitle begins with the Friday-the-13th
// code; otherwise an empty list.
FridayListRecord FridayThirteenths(const HolidayArray& holidays, uint16_t year);

// The Wednesday of the last full Sunday-to-Saturday week of April of Year: "04/DD".
RuleDate AprilWednesday(uint16_t year);

// First and last year of the printed table of movable feasts; later years are computed.
constexpr uint16_t kFirstTableYear = 1993;
constexpr uint16_t kLastTableYear = 2000;
constexpr uint8_t kTableColumns = 14;
constexpr uint8_t kTableRowBytes = 2 * kTableColumns;

// The movable feasts of 1993 to 2000, one row of (month, day) pairs per year; (0, 0) is no
// date that year. Columns: Shrove Tuesday, Ash Wednesday, Palm Sunday, first day of Passover,
// Maundy Thursday, Good Friday, Easter Sunday, Easter + 35, Ascension, Pentecost, Trinity
// Sunday, Rosh Hashanah, Yom Kippur, first day of Hanukkah.
extern const uint8_t InternalDateTable[kLastTableYear - kFirstTableYear + 1][kTableRowBytes];

// The row of movable feasts of Year: the printed row for 1993 to 2000, for later years the
// same columns worked out by rule (Easter by the Gregorian computus, the Jewish feasts by the
// Hebrew calendar, each the day itself). False, and Row untouched, before 1993. A computed
// feast with no occurrence in Year (far in the future) is (0, 0).
bool InternalDateRow(uint16_t year, std::array<uint8_t, kTableRowBytes>& row);

// The next pair of Year's row as a date text ("00/00" for an empty pair), moving TableCursor
// (the bytes of the row already taken: 0, 2, 4, ... at most 28) on by 2. Five blanks, with
// TableCursor unchanged, for a year without a row or once all 14 columns have been taken.
std::string NextTableDate(uint16_t year, uint8_t& tableCursor);

// One pass over the holidays of a year in file order (each build of the manager's holiday
// menu, each ResolveHolidayDates): what a record's date depends on besides the record.
struct HolidayPass {
    uint16_t Year = 0;
    FridayListRecord FridayList;  // the year's Fridays the 13th, for the coded record
    uint8_t TableCursor = 0;      // table bytes taken so far in the pass
};

// The start of a pass over Holidays in Year: its FridayList found, TableCursor 0.
HolidayPass StartHolidayPass(const HolidayArray& holidays, uint16_t year);

// The date text of Record in the pass's year by its type and rule; five blanks for a Default
// record or an unknown type. Table-driven internal records take the next table pair (the
// pass's TableCursor moves); the Friday-the-13th record takes the first FridayList entry (five
// blanks when the list is empty).
std::string HolidayDateText(const HolidayRecord& record, HolidayPass& pass);

// For the swapper: Holidays with every record's Month and Day replaced by its date in Year (0
// and 0 for no date), in one pass over them in file order. The records are otherwise as given.
HolidayArray ResolveHolidayDates(const HolidayArray& holidays, uint16_t year);
