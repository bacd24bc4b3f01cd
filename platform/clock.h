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
// Sleeps for Ms milliseconds (a signal does not cut it short).
void PauseMs(unsigned ms);

// The time zone read once for the rest of the program: where TZ is not set it is set to the
// system's zone file (":/etc/localtime", what the C library takes without TZ), so that each
// conversion of a local time does not look at that file again. Programs that convert many
// file times call it first.
void KeepTimeZone();

}  // namespace platform
