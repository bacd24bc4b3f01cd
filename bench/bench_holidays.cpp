// The holiday editor's lines on a full database of 700 records in 2026 (a Friday-the-13th
// holiday among them, so 702 lines): BuildHolidayMenu from JUBILO.DAT, and the sorts by name,
// by date and back to file order.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/holidays.h"
#include "manager/holiday_editor.h"
#include "manager/holiday_menu.h"
#include "manager/holiday_sort.h"
#include "manager/manager_state.h"

namespace {

HolidayRecord Holiday(const std::string& name, const std::string& title, uint8_t type,
                      uint16_t month, uint16_t day, uint16_t week, int8_t shift) {
    HolidayRecord r;
    r.HolidayName.Assign(name);
    r.ScreenTitle.Assign(title);
    r.AuthorLock = 0;
    r.OnOffSwitch = static_cast<uint8_t>(day % 3 != 0);
    r.HolidayType = type;
    r.Month = month;
    r.Day = day;
    r.Week = week;
    r.Shift = shift;
    return r;
}

// The internal holidays (Friday the 13th, the April Wednesday, fourteen movable feasts), then
// Constant, Variable and some Default holidays with names in no order, to 700 records.
std::vector<uint8_t> FullDatabase() {
    std::vector<HolidayRecord> records;
    records.push_back(Holiday("Friday the 13th", "JB3074FT.SCR", kHolidayInternal, 0, 0, 0, 0));
    records.push_back(Holiday("Admin. Day", "JB3225AP.SCR", kHolidayInternal, 0, 0, 0, 0));
    for (int i = 1; i <= kTableColumns; ++i) {
        records.push_back(Holiday("Feast " + std::to_string(i), "FEAST" + std::to_string(i),
                                  kHolidayInternal, 0, 0, 0, 0));
    }
    static const char* const kWords[] = {"Harvest", "apple", "Founders", "Sysop", "Moon",
                                         "Zephyr",  "river", "Lantern",  "Board", "Modem"};
    uint32_t seed = 12345;
    for (unsigned i = 0; records.size() < kMaxHolidays; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::string name = std::string(kWords[(seed >> 16) % 10]) + " " +
                                 kWords[(seed >> 20) % 10] + " Day " + std::to_string(i);
        const std::string title = "H" + std::to_string(i) + ".SCR";
        const auto month = static_cast<uint16_t>((seed >> 8) % 12 + 1);
        const auto shift = static_cast<int8_t>(i % 5 == 0 ? static_cast<int>(i % 3) - 1 : 0);
        if (i % 9 == 0) {
            records.push_back(Holiday(name, title, kHolidayDefault, 0, 0, 0, 0));
        } else if (i % 2 == 0) {
            records.push_back(Holiday(name, title, kHolidayConstant, month,
                                      static_cast<uint16_t>((seed >> 4) % 28 + 1), 0, shift));
        } else {
            records.push_back(Holiday(name, title, kHolidayVariable, month,
                                      static_cast<uint16_t>(i % 7),
                                      static_cast<uint16_t>(i % 5 + 1), shift));
        }
    }
    std::vector<uint8_t> bytes(records.size() * kHolidayRecordSize, 0);
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], bytes.data() + i * kHolidayRecordSize);
    }
    return bytes;
}

// A folder with the full database made current for the life of the benchmark, and the
// manager's state that holds the database's records and lines.
class BoardFolder {
  public:
    BoardFolder() : old_(std::filesystem::current_path()) {
        char name[] = "/tmp/jubilo_bench_XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        dir_ = name;
        std::filesystem::current_path(dir_);
        const std::vector<uint8_t> bytes = FullDatabase();
        std::ofstream(kHolidayFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        manager.Today.Year = 2026;
    }
    ~BoardFolder() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BoardFolder(const BoardFolder&) = delete;
    BoardFolder& operator=(const BoardFolder&) = delete;

    ManagerState manager;

  private:
    std::filesystem::path old_, dir_;
};

void BM_BuildHolidayMenu(benchmark::State& state) {
    BoardFolder folder;
    for (auto _ : state) {
        if (!BuildHolidayMenu(folder.manager)) state.SkipWithError("BuildHolidayMenu failed");
        benchmark::DoNotOptimize(folder.manager.HolidayMenu.data());
    }
    state.counters["lines"] = static_cast<double>(folder.manager.HolidayMenu.size());
}
BENCHMARK(BM_BuildHolidayMenu)->Unit(benchmark::kMicrosecond);

// One sort of the lines in file order (the copy of the 702 lines is part of each round).
void BM_SortHolidayLines(benchmark::State& state) {
    BoardFolder folder;
    if (!BuildHolidayMenu(folder.manager)) {
        state.SkipWithError("BuildHolidayMenu failed");
        return;
    }
    const std::vector<PickItem> fileOrder = folder.manager.HolidayMenu;
    const auto mode = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        std::vector<PickItem> lines = fileOrder;
        SortHolidayLines(lines, mode);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(fileOrder.size());
}
BENCHMARK(BM_SortHolidayLines)
    ->ArgName("mode")
    ->Arg(kSortByName)
    ->Arg(kSortByDate)
    ->Unit(benchmark::kMicrosecond);

// Back to file order from the name order: the rebuild-free "No Sort".
void BM_UnsortHolidayLines(benchmark::State& state) {
    BoardFolder folder;
    if (!BuildHolidayMenu(folder.manager)) {
        state.SkipWithError("BuildHolidayMenu failed");
        return;
    }
    std::vector<PickItem> byName = folder.manager.HolidayMenu;
    SortHolidayLines(byName, kSortByName);
    for (auto _ : state) {
        std::vector<PickItem> lines = byName;
        SortHolidayLines(lines, kNoSort);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_UnsortHolidayLines)->Unit(benchmark::kMicrosecond);

}  // namespace
