// The date of the swapper's last run.
#include "swapper/lastrun.h"

#include <cstdio>
#include <string>

#include "platform/dosfile.h"
#include "platform/safefile.h"

bool ReadLastRun(CalendarDate& date) {
    platform::DosFile file;
    if (platform::DosOpen(file, kLastRunFileName, platform::OpenMode::Read) != platform::kErrNone) {
        return false;
    }
    char text[16] = {};
    uint32_t got = 0;
    if (platform::DosRead(file, text, 11, got) != platform::kErrNone || got < 10) return false;
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    char end = 0;
    if (std::sscanf(text, "%4u-%2u-%2u%c", &year, &month, &day, &end) < 3) return false;
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > MonthLength(static_cast<uint16_t>(month), static_cast<uint16_t>(year))) {
        return false;
    }
    date = CalendarDate{static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                        static_cast<uint16_t>(day)};
    return true;
}

int RecordLastRun(const CalendarDate& date) {
    char text[16];
    const int length =
        std::snprintf(text, sizeof text, "%04u-%02u-%02u\n", date.Year, date.Month, date.Day);
    platform::FileReplacement file;
    if (int err = platform::BeginReplacement(file, kLastRunFileName); err != platform::kErrNone) {
        return err;
    }
    if (int err = platform::DosWrite(file.file, text, static_cast<uint32_t>(length));
        err != platform::kErrNone) {
        platform::AbandonReplacement(file);
        return err;
    }
    return platform::CommitReplacement(file);
}

bool TodaysRunDone(const CalendarDate& today) {
    CalendarDate last;
    return ReadLastRun(last) && last.Year == today.Year && last.Month == today.Month &&
           last.Day == today.Day;
}
