// The date of the swapper's last run.
#include "swapper/lastrun.h"

#include <string>
#include <string_view>

#include "data/isodate.h"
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
    return ReadIsoDate(std::string_view(text, 10), date);
}

int RecordLastRun(const CalendarDate& date) {
    return platform::ReplaceFile(kLastRunFileName, IsoDateText(date) + "\n");
}

bool TodaysRunDone(const CalendarDate& today) {
    CalendarDate last;
    return ReadLastRun(last) && last.Year == today.Year && last.Month == today.Month &&
           last.Day == today.Day;
}
