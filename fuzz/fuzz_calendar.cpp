// Fuzz target of the holiday calendar: arbitrary holiday records resolved for arbitrary years.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/records.h"
#include "data/calendar.h"
#include "data/holidays.h"

// Input: two bytes of year, one byte of extra count (records the array claims beyond its bytes),
// then the bytes of the records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint16_t year = GetU16(data);
    const uint8_t extra = data[2] & 3;
    data += 3;
    size -= 3;
    if (size > kHolidayArrayCapacity) size = kHolidayArrayCapacity;

    HolidayArray holidays;
    holidays.bytes.assign(data, data + size);
    holidays.size = static_cast<uint16_t>(size);
    holidays.count = static_cast<uint16_t>(size / kHolidayRecordSize + extra);
    const uint16_t whole = static_cast<uint16_t>(size / kHolidayRecordSize);

    // The manager's way: one date text per record.
    HolidayPass pass = StartHolidayPass(holidays, year);
    for (uint16_t n = 1; n <= whole; ++n) {
        const std::string text = HolidayDateText(GetHoliday(holidays, n), pass);
        if (text.size() != 5 || pass.TableCursor > kTableRowBytes) __builtin_trap();
    }

    // The swapper's way: every record's Month and Day replaced.
    const HolidayArray resolved = ResolveHolidayDates(holidays, year);
    for (uint16_t n = 1; n <= whole; ++n) {
        const HolidayRecord r = GetHoliday(resolved, n);
        if (r.Month > 12 || r.Day > 31 || (r.Month == 0) != (r.Day == 0)) __builtin_trap();
    }
    return 0;
}
