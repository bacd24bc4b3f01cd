// The holiday calendar: date arithmetic, holiday rules and the table of movable feasts.
#include "data/calendar.h"

#include "codec/records.h"

// clang-format off
const uint8_t InternalDateTable[kLastTableYear - kFirstTableYear + 1][kTableRowBytes] = {
    // 1993
    {2, 23, 2, 24, 4, 4, 4, 6, 4, 8, 4, 9, 4, 11, 5, 16, 5, 27, 6, 6, 6, 6, 9, 16, 9, 25, 12, 9},
    // 1994
    {2, 15, 2, 16, 3, 27, 3, 27, 3, 31, 4, 1, 4, 3, 5, 8, 5, 12, 5, 22, 5, 29, 9, 6, 9, 15, 11, 28},
    // 1995
    {2, 28, 3, 1, 4, 9, 4, 15, 4, 13, 4, 14, 4, 16, 5, 21, 5, 25, 6, 4, 6, 11, 9, 25, 10, 4, 10, 18},
    // 1996
    {2, 20, 2, 21, 3, 31, 4, 4, 4, 4, 4, 5, 4, 7, 5, 12, 5, 16, 5, 26, 6, 2, 9, 14, 9, 23, 12, 6},
    // 1997
    {2, 11, 2, 12, 3, 23, 0, 0, 3, 27, 3, 28, 3, 30, 5, 4, 5, 9, 5, 18, 5, 25, 0, 0, 0, 0, 0, 0},
    // 1998
    {2, 24, 2, 25, 4, 5, 0, 0, 4, 9, 4, 10, 4, 12, 5, 17, 5, 21, 5, 31, 6, 7, 0, 0, 0, 0, 0, 0},
    // 1999
    {2, 16, 2, 17, 3, 28, 0, 0, 4, 1, 4, 2, 4, 4, 5, 9, 5, 13, 5, 23, 5, 30, 0, 0, 0, 0, 0, 0},
    // 2000
    {3, 7, 3, 8, 4, 16, 0, 0, 4, 20, 4, 21, 4, 23, 5, 28, 6, 2, 6, 11, 6, 18, 0, 0, 0, 0, 0, 0},
};
// clang-format on

namespace {

bool ValidMonth(uint16_t month) {
    return month >= 1 && month <= 12;
}

// Days of Month with an explicit leap flag; 0 for a month outside 1..12.
uint8_t LengthOf(uint16_t month, bool leap) {
    if (!ValidMonth(month)) return 0;
    return static_cast<uint8_t>(MonthTable[month - 1].Days + ((month == 2 && leap) ? 1 : 0));
}

std::string TwoDigits(uint16_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Two characters read as a decimal number; 0 unless both are digits.
uint16_t ReadTwoDigits(std::string_view text, size_t at) {
    if (text.size() < at + 2) return 0;
    const char hi = text[at], lo = text[at + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return 0;
    return static_cast<uint16_t>((hi - '0') * 10 + (lo - '0'));
}

// A rule's result without a date in the year: five blanks, Month and Day 0.
RuleDate NoDate(CalendarDate workDate) {
    workDate.Month = 0;
    workDate.Day = 0;
    return RuleDate{std::string(kNoDateText), workDate};
}

void ApplyShift(CalendarDate& date, int8_t shift) {
    if (shift > 0) AddDays(date, static_cast<uint16_t>(shift));
    if (shift < 0) SubtractDays(date, static_cast<uint16_t>(-static_cast<int>(shift)));
}

// WorkDate.Day := Day when it exists in WorkDate's month, then the shift; the date and its text.
RuleDate SettleWorkDate(CalendarDate workDate, int32_t day, int8_t shift) {
    if (day < 1 || day > MonthLength(workDate.Month, workDate.Year)) return NoDate(workDate);
    workDate.Day = static_cast<uint16_t>(day);
    ApplyShift(workDate, shift);
    return RuleDate{DateText(workDate.Month, workDate.Day), workDate};
}

// ---- Day numbers: day 1 is 1 January of the year 1 of the proleptic Gregorian calendar.

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool GregorianLeap(int64_t y) {
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

int64_t DayNumber(int64_t y, int64_t m, int64_t d) {
    const int64_t p = y - 1;
    int64_t n = 365 * p + FloorDiv(p, 4) - FloorDiv(p, 100) + FloorDiv(p, 400);
    n += (367 * m - 362) / 12;
    if (m > 2) n -= GregorianLeap(y) ? 1 : 2;
    return n + d;
}

void DateOfDayNumber(int64_t n, int64_t& y, int64_t& m, int64_t& d) {
    y = FloorDiv(400 * (n - 1), 146097) + 1;  // within one year of the answer
    while (DayNumber(y, 1, 1) > n) --y;
    while (DayNumber(y + 1, 1, 1) <= n) ++y;
    m = 1;
    while (m < 12 && DayNumber(y, m + 1, 1) <= n) ++m;
    d = n - DayNumber(y, m, 1) + 1;
}

// Day number of a date of the Julian calendar (leap years every fourth year): two days
// before the Gregorian number of the same date in the year 1, as the calendars stood then.
int64_t JulianDayNumber(int64_t y, int64_t m, int64_t d) {
    const int64_t p = y - 1;
    int64_t n = 365 * p + FloorDiv(p, 4);
    n += (367 * m - 362) / 12;
    if (m > 2) n -= (FloorDiv(y, 4) * 4 == y) ? 1 : 2;
    return n + d - 2;
}

CalendarDate DateOf(int64_t n) {
    int64_t y, m, d;
    DateOfDayNumber(n, y, m, d);
    return CalendarDate{
        static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d), 0, 0, 0};
}

// Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
int64_t EasterDayNumber(int64_t y) {
    const int64_t a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int64_t f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int64_t h = (19 * a + b - d - g + 15) % 30;
    const int64_t i = c / 4, k = c % 4;
    const int64_t l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int64_t mm = (a + 11 * h + 22 * l) / 451;
    const int64_t month = (h + l - 7 * mm + 114) / 31;
    const int64_t day = (h + l - 7 * mm + 114) % 31 + 1;
    return DayNumber(y, month, day);
}

// Easter Sunday of the Julian calendar (the computus of the Orthodox churches), as a day number.
int64_t OrthodoxEasterDayNumber(int64_t y) {
    const int64_t a = y % 4, b = y % 7, c = y % 19;
    const int64_t d = (19 * c + 15) % 30;
    const int64_t e = (2 * a + 4 * b - d + 34) % 7;
    const int64_t month = (d + e + 114) / 31;
    const int64_t day = (d + e + 114) % 31 + 1;
    return JulianDayNumber(y, month, day);
}

// ---- The Hebrew calendar, for the Jewish feasts.

// Day number of the day before 1 Tishrei of the year 1.
constexpr int64_t kHebrewEpoch = -1373427;

// Days from the epoch to the day of the molad of Tishrei of Year, moved on by the postponements
// for a molad at or after noon-and-six-hours and for a new year on Sunday, Wednesday or Friday.
int64_t HebrewElapsedDays(int64_t year) {
    const int64_t months = FloorDiv(235 * year - 234, 19);
    const int64_t parts = 12084 + 13753 * months;  // 1080 parts an hour; day starts at 18:00
    const int64_t days = 29 * months + FloorDiv(parts, 25920);
    return ((3 * (days + 1)) % 7 < 3) ? days + 1 : days;
}

// Day number of 1 Tishrei of Year, with the two postponements that keep every year between
// 353 and 385 days long.
int64_t HebrewNewYear(int64_t year) {
    const int64_t ny0 = HebrewElapsedDays(year - 1);
    const int64_t ny1 = HebrewElapsedDays(year);
    const int64_t ny2 = HebrewElapsedDays(year + 1);
    int64_t delay = 0;
    if (ny2 - ny1 == 356) {
        delay = 2;
    } else if (ny1 - ny0 == 382) {
        delay = 1;
    }
    return kHebrewEpoch + ny1 + delay;
}

int64_t HebrewYearLength(int64_t year) {
    return HebrewNewYear(year + 1) - HebrewNewYear(year);
}

// The feasts, given the Hebrew year that begins in the autumn: its 1 Tishrei, 10 Tishrei and
// 25 Kislev, and the 15 Nisan of the spring before it (163 days before the new year).
int64_t RoshHashanah(int64_t hyear) {
    return HebrewNewYear(hyear);
}
int64_t YomKippur(int64_t hyear) {
    return HebrewNewYear(hyear) + 9;
}
int64_t Hanukkah(int64_t hyear) {
    const int64_t cheshvan = (HebrewYearLength(hyear) % 10 == 5) ? 30 : 29;
    return HebrewNewYear(hyear) + 30 + cheshvan + 24;
}
int64_t Passover(int64_t hyear) {
    return HebrewNewYear(hyear) - 163;
}

// Stores the date of day number N at Pair when it falls in Year and the system's calendar has
// it; otherwise leaves Pair alone and returns false.
bool StorePair(int64_t n, uint16_t year, uint8_t* pair) {
    int64_t y, m, d;
    DateOfDayNumber(n, y, m, d);
    if (y != year || d > MonthLength(static_cast<uint16_t>(m), year)) return false;
    pair[0] = static_cast<uint8_t>(m);
    pair[1] = static_cast<uint8_t>(d);
    return true;
}

// The earliest occurrence in Year of a Jewish feast (normally that of the Hebrew year
// Year + 3761; far from our era the calendars drift and a neighbouring year's may be it).
void StoreJewishFeast(int64_t (*feast)(int64_t), uint16_t year, uint8_t* pair) {
    for (int64_t hyear = year + 3760; hyear <= year + 3762; ++hyear) {
        if (StorePair(feast(hyear), year, pair)) return;
    }
}

void ComputeRow(uint16_t year, std::array<uint8_t, kTableRowBytes>& row) {
    row.fill(0);
    const int64_t easter = EasterDayNumber(year);
    const int64_t offsets[kTableColumns] = {-47, -46, -7, 0, -3, -2, 0, 35, 39, 49, 56, 0, 0, 0};
    for (int column = 0; column < kTableColumns; ++column) {
        uint8_t* pair = row.data() + 2 * column;
        switch (column) {
            case 3:
                StoreJewishFeast(Passover, year, pair);
                break;
            case 11:
                StoreJewishFeast(RoshHashanah, year, pair);
                break;
            case 12:
                StoreJewishFeast(YomKippur, year, pair);
                break;
            case 13:
                StoreJewishFeast(Hanukkah, year, pair);
                break;
            default:
                StorePair(easter + offsets[column], year, pair);
                break;
        }
    }
}

}  // namespace

std::string MonthName(uint16_t month) {
    return ValidMonth(month) ? std::string(MonthTable[month - 1].Name) : std::string();
}

std::string DayName(uint16_t weekday) {
    return weekday < DayNames.size() ? std::string(DayNames[weekday]) : std::string();
}

std::string WeekName(uint16_t week) {
    return (week >= 1 && week <= WeekNames.size()) ? std::string(WeekNames[week - 1])
                                                   : std::string();
}

uint8_t MonthLength(uint16_t month, uint16_t year) {
    return LengthOf(month, IsLeapYear(year));
}

std::string DateText(uint16_t month, uint16_t day) {
    return TwoDigits(month) + "/" + TwoDigits(day);
}

void ReadDateText(std::string_view text, uint16_t& month, uint16_t& day) {
    month = ReadTwoDigits(text, 0);
    day = ReadTwoDigits(text, 3);
}

bool IsLeapYear(uint16_t year) {
    if (year % 4 != 0) return false;
    if (year % 4000 == 0) return false;
    if (year % 100 != 0) return true;
    return year % 400 == 0;
}

uint8_t DayOfWeek(const CalendarDate& date) {
    uint32_t m = date.Month;
    uint16_t y = date.Year;
    if (m == 1 || m == 2) {
        m += 12;
        y = static_cast<uint16_t>(y - 1);
    }
    const uint32_t c = y / 100u, k = y % 100u;
    const uint32_t w = ((m + 1) * 26) / 10 + date.Day + k + k / 4 + c / 4 + 5 * c - 1;
    return static_cast<uint8_t>(w % 7);
}

void AddDays(CalendarDate& date, uint16_t n) {
    // Invariant: every pass either stops or takes a month off Day or steps over a month of no
    // days (a month outside 1..12, followed by January of the next year), so the loop ends.
    uint32_t day = static_cast<uint32_t>(date.Day) + n;
    for (;;) {
        const uint32_t length = MonthLength(date.Month, date.Year);
        if (ValidMonth(date.Month) && day <= length) break;
        day -= length;
        if (date.Month >= 12 || !ValidMonth(date.Month)) {
            date.Month = 1;
            date.Year = static_cast<uint16_t>(date.Year + 1);
        } else {
            ++date.Month;
        }
    }
    date.Day = static_cast<uint16_t>(day);
}

void SubtractDays(CalendarDate& date, uint16_t n) {
    bool leap = IsLeapYear(date.Year);
    for (uint32_t i = 0; i < n; ++i) {
        if (date.Day > 1) {
            --date.Day;
            continue;
        }
        if (date.Month <= 1 || date.Month > 12) {
            date.Month = 12;
            date.Year = static_cast<uint16_t>(date.Year - 1);
            leap = date.Year % 4 == 0;
        } else {
            --date.Month;
        }
        date.Day = LengthOf(date.Month, leap);
    }
}

RuleDate ConstantDate(uint16_t year, uint16_t month, uint16_t day, int8_t shift) {
    const CalendarDate workDate{year, month, 0, 0, 0, 0};
    if (!ValidMonth(month)) return NoDate(workDate);
    return SettleWorkDate(workDate, day, shift);
}

RuleDate VariableDate(uint16_t year, uint16_t month, uint16_t weekday, uint16_t week,
                      int8_t shift) {
    CalendarDate workDate{year, month, 0, 0, 0, 0};
    if (!ValidMonth(month)) return NoDate(workDate);
    const int32_t wd = weekday;
    int32_t day;
    if (week >= 1 && week <= 4) {
        workDate.Day = 1;
        const int32_t f = DayOfWeek(workDate);
        const int32_t base = (week - 1) * 7;
        if (f == wd) {
            day = base + 1;
        } else if (f < wd) {
            day = base + (wd - f) + 1;
        } else {
            day = base + (wd + 7 - f) + 1;
        }
    } else if (week == 5) {
        const int32_t last = MonthLength(month, year);
        workDate.Day = static_cast<uint16_t>(last);
        const int32_t g = DayOfWeek(workDate);
        if (g == wd) {
            day = last;
        } else if (g < wd) {
            day = last - (g + 7 - wd);
        } else {
            day = last - (g - wd);
        }
    } else {
        day = wd;
    }
    return SettleWorkDate(workDate, day, shift);
}

CalendarDate EasterSunday(uint16_t year) {
    return DateOf(EasterDayNumber(year));
}

CalendarDate OrthodoxEasterSunday(uint16_t year) {
    return DateOf(OrthodoxEasterDayNumber(year));
}

namespace {

// An Easter date moved by Shift; the year stays that of the Easter it is counted from.
RuleDate ShiftedFrom(CalendarDate easter, int8_t shift) {
    ApplyShift(easter, shift);
    return RuleDate{DateText(easter.Month, easter.Day), easter};
}

}  // namespace

RuleDate EasterDate(uint16_t year, int8_t shift) {
    return ShiftedFrom(EasterSunday(year), shift);
}

RuleDate OrthodoxEasterDate(uint16_t year, int8_t shift) {
    return ShiftedFrom(OrthodoxEasterSunday(year), shift);
}

RuleDate WeekdayAfterDate(uint16_t year, uint16_t month, uint16_t startDay, uint16_t weekday,
                          int8_t shift) {
    CalendarDate workDate{year, month, 0, 0, 0, 0};
    if (!ValidMonth(month) || weekday > 6 || startDay < 1 || startDay > MonthLength(month, year)) {
        return NoDate(workDate);
    }
    workDate.Day = startDay;
    const uint8_t first = DayOfWeek(workDate);
    AddDays(workDate, static_cast<uint16_t>((weekday + 7 - first) % 7));
    ApplyShift(workDate, shift);
    return RuleDate{DateText(workDate.Month, workDate.Day), workDate};
}

FridayListRecord FridayThirteenths(const HolidayArray& holidays, uint16_t year) {
    FridayListRecord fridayList;
    const size_t whole = holidays.bytes.size() / kHolidayRecordSize;
    const uint16_t count = static_cast<uint16_t>(holidays.count < whole ? holidays.count : whole);
    bool found = false;
    for (uint16_t n = count; n >= 1 && !found; --n) {
        found = HasFridayThirteenthCode(GetHoliday(holidays, n));
    }
    if (!found) return fridayList;
    for (uint16_t month = 1; month <= 12; ++month) {
        const CalendarDate thirteenth{year, month, 13, 0, 0, 0};
        if (DayOfWeek(thirteenth) == 5 && fridayList.Count < fridayList.Entries.size()) {
            fridayList.Entries[fridayList.Count++] = TwoDigits(month) + "/13";
        }
    }
    return fridayList;
}

RuleDate AprilWednesday(uint16_t year) {
    CalendarDate workDate{year, 4, 30, 0, 0, 0};
    const uint8_t w = DayOfWeek(workDate);
    workDate.Day = static_cast<uint16_t>(w == 6 ? 27 : 26 - w);
    return RuleDate{"04/" + TwoDigits(workDate.Day), workDate};
}

bool InternalDateRow(uint16_t year, std::array<uint8_t, kTableRowBytes>& row) {
    if (year < kFirstTableYear) return false;
    if (year <= kLastTableYear) {
        const uint8_t* printed = InternalDateTable[year - kFirstTableYear];
        for (size_t i = 0; i < row.size(); ++i) row[i] = printed[i];
        return true;
    }
    ComputeRow(year, row);
    return true;
}

std::string NextTableDate(uint16_t year, uint8_t& tableCursor) {
    std::array<uint8_t, kTableRowBytes> row{};
    if (!InternalDateRow(year, row)) return std::string(kNoDateText);
    // Past the last column there is no pair to take; the cursor stays put rather than wrapping.
    if (tableCursor + 1 >= kTableRowBytes) return std::string(kNoDateText);
    const uint8_t month = row[tableCursor];
    const uint8_t day = row[tableCursor + 1];
    tableCursor = static_cast<uint8_t>(tableCursor + 2);
    return DateText(month, day);
}

HolidayPass StartHolidayPass(const HolidayArray& holidays, uint16_t year) {
    return HolidayPass{year, FridayThirteenths(holidays, year), 0};
}

std::string HolidayDateText(const HolidayRecord& record, HolidayPass& pass) {
    switch (record.HolidayType) {
        case kHolidayConstant:
            return ConstantDate(pass.Year, record.Month, record.Day, record.Shift).Text;
        case kHolidayVariable:
            return VariableDate(pass.Year, record.Month, record.Day, record.Week, record.Shift)
                .Text;
        case kHolidayInternal:
            switch (InternalRuleOf(record)) {
                case InternalRule::FridayThirteenth:
                    return pass.FridayList.Count > 0 ? pass.FridayList.Entries[0]
                                                     : std::string(kNoDateText);
                case InternalRule::AprilWednesday:
                    return AprilWednesday(pass.Year).Text;
                case InternalRule::Table:
                    return NextTableDate(pass.Year, pass.TableCursor);
            }
            break;
        case kHolidayEaster:
            return EasterDate(pass.Year, record.Shift).Text;
        case kHolidayOrthodoxEaster:
            return OrthodoxEasterDate(pass.Year, record.Shift).Text;
        case kHolidayWeekdayAfter:
            return WeekdayAfterDate(pass.Year, record.Month, record.Week, record.Day, record.Shift)
                .Text;
        default:
            break;
    }
    return std::string(kNoDateText);
}

HolidayArray ResolveHolidayDates(const HolidayArray& holidays, uint16_t year) {
    HolidayArray resolved = holidays;
    HolidayPass pass = StartHolidayPass(holidays, year);
    const size_t whole = resolved.bytes.size() / kHolidayRecordSize;
    const uint16_t count = static_cast<uint16_t>(resolved.count < whole ? resolved.count : whole);
    for (uint16_t n = 1; n <= count; ++n) {
        uint16_t month = 0, day = 0;
        ReadDateText(HolidayDateText(GetHoliday(resolved, n), pass), month, day);
        uint8_t* bytes = HolidayBytes(resolved, n);
        PutU16(bytes + holiday_layout::kMonth, month);
        PutU16(bytes + holiday_layout::kDay, day);
    }
    return resolved;
}
