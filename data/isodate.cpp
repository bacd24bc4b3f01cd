// The "YYYY-MM-DD" date codec.
#include "data/isodate.h"

#include <cstdio>

// Turns calendar dates into text and back. Both writers end in the same snprintf. The reader
// checks the shape first, then converts the digits, and assigns its output only once the numbers
// have passed too.
std::string IsoDateText(uint16_t year, uint16_t month, uint16_t day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", year, month, day);
    return text;
}

std::string IsoDateText(const CalendarDate& date) {
    return IsoDateText(date.Year, date.Month, date.Day);
}

bool ReadIsoDate(std::string_view text, CalendarDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const auto number = [&text](size_t at, size_t digits) {
        uint16_t n = 0;
        for (size_t i = at; i < at + digits; ++i) {
            n = static_cast<uint16_t>(n * 10 + (text[i] - '0'));
        }
        return n;
    };
    const uint16_t year = number(0, 4);
    const uint16_t month = number(5, 2);
    const uint16_t day = number(8, 2);
    // The month is tested before MonthLength gets it, so 2023-13-01 stops at the 13; 2023-02-30
    // goes on and fails on the length of February.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > MonthLength(month, year)) {
        return false;
    }
    date = CalendarDate{};
    date.Year = year;
    date.Month = month;
    date.Day = day;
    return true;
}
