// Calendar cost on a full holiday database of 700 records: every record's date worked out for
// the year, and the swapper's search of the resolved year for a day's holidays.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/holidays.h"
#include "swapper/plan.h"

namespace {

HolidayRecord Holiday(const std::string& title, uint8_t type, uint16_t month, uint16_t day,
                      uint16_t week, int8_t shift) {
    HolidayRecord r;
    r.HolidayName.Assign("Holiday " + title);
    r.ScreenTitle.Assign(title);
    r.AuthorLock = 1;
    r.OnOffSwitch = 1;
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    r.Week = week;
    r.Shift = shift;
    return r;
}

// The internal holidays as supplied (Friday the 13th, the April Wednesday and the fourteen
// movable feasts), then Constant and Variable holidays in turn, some of them shifted, to 700.
HolidayArray FullDatabase() {
    std::vector<HolidayRecord> records;
    records.push_back(Holiday("JB3074FT.SCR", kHolidayInternal, 0, 0, 0, 0));
    records.push_back(Holiday("JB3225AP.SCR", kHolidayInternal, 0, 0, 0, 0));
    for (int i = 1; i <= kTableColumns; ++i) {
        records.push_back(
            Holiday("FEAST" + std::to_string(i) + ".SCR", kHolidayInternal, 0, 0, 0, 0));
    }
    for (unsigned i = 0; records.size() < kMaxHolidays; ++i) {
        const uint16_t month = static_cast<uint16_t>(i % 12 + 1);
        const int8_t shift = static_cast<int8_t>(i % 5 == 0 ? static_cast<int>(i % 3) - 1 : 0);
        const std::string title = "H" + std::to_string(i) + ".SCR";
        if (i % 2 == 0) {
            records.push_back(Holiday(title, kHolidayConstant, month,
                                      static_cast<uint16_t>(i % 28 + 1), 0, shift));
        } else {
            records.push_back(Holiday(title, kHolidayVariable, month, static_cast<uint16_t>(i % 7),
                                      static_cast<uint16_t>(i % 5 + 1), shift));
        }
    }
    HolidayArray a;
    a.bytes.assign(records.size() * kHolidayRecordSize, 0);
    a.size = static_cast<uint16_t>(a.bytes.size());
    a.count = static_cast<uint16_t>(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], a.bytes.data() + i * kHolidayRecordSize);
    }
    return a;
}

// ResolveHolidayDates over the database for the year of the argument: 1996 reads the printed
// table of movable feasts, 2026 works them out. Each pass gives back a resolved copy of the
// 44,800 bytes, the stored records left as they are.
void BM_ResolveHolidayDates(benchmark::State& state) {
    const HolidayArray stored = FullDatabase();
    const uint16_t year = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) {
        HolidayArray resolved = ResolveHolidayDates(stored, year);
        benchmark::DoNotOptimize(resolved.bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * stored.count);
}
BENCHMARK(BM_ResolveHolidayDates)->Arg(1996)->Arg(2026)->Unit(benchmark::kMicrosecond);

// The holidays of one day once its year is resolved (HolidaysOfDay, as the swapper's run and
// its previews ask for them): the records whose month and day are the day's, in file order,
// and on a Friday the 13th every Friday-the-13th record too. The first day of a year also pays
// for resolving it (above). The arguments are the day's month, day and weekday: an ordinary
// Wednesday (2026-07-15) and a Friday the 13th (2026-02-13).
void BM_HolidaysOfDay(benchmark::State& state) {
    RunCalendar calendar;
    calendar.database = FullDatabase();
    const SwapperToday day{2026, static_cast<uint16_t>(state.range(0)),
                           static_cast<uint16_t>(state.range(1)),
                           static_cast<uint8_t>(state.range(2))};
    std::vector<HolidayRecord> found = HolidaysOfDay(calendar, day);
    for (auto _ : state) {
        found = HolidaysOfDay(calendar, day);
        benchmark::DoNotOptimize(found.data());
        benchmark::ClobberMemory();
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_HolidaysOfDay)->Args({7, 15, 3})->Args({2, 13, 5})->Unit(benchmark::kMicrosecond);

}  // namespace
