// Today's date and the time of day: the machine's local time (tests fake it with libfaketime;
// the test backend can pin a date).
#pragma once

#include <cstdint>

namespace platform {

struct DosDate {
    uint16_t year;
    uint8_t month;      // 1..12
    uint8_t day;        // 1..31
    uint8_t dayOfWeek;  // 0 Sunday .. 6 Saturday
};

struct DosTime {
    uint8_t hour, minute, second, hundredths;
};

DosDate GetDate();
DosTime GetTime();
// Tests pin today's date (nullptr: the machine's date again).
void SetFixedDate(const DosDate* date);

// Milliseconds of a steady clock, for timeouts.
uint64_t MonotonicMs();

}  // namespace platform
