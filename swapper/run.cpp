// The swapper run: start-up, today's holidays and the order of work.
#include "swapper/run.h"

#include <new>

#include "common/screen.h"
#include "data/calendar.h"
#include "data/reports.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "swapper/swap.h"

SwapperToday Today;
ConfigRecord Config;
std::string ClearCode;
std::string ColourResetCode;
std::unique_ptr<SwapList> Swaps;
int16_t EnabledCount = 0;
int16_t FlaggedCount = 0;
TodaysHolidayList TodaysHolidays;
std::mt19937 RandomGenerator;

namespace {

constexpr uint8_t kFirstLineRow = 6;

// Ends the run in order (exit code 0) after a last console line.
[[noreturn]] void EndRun(const std::string& line) {
    ConsoleLine(line);
    platform::ProgramExit(0);
}

}  // namespace

ClearCodes ClearCodesFor(uint8_t type) {
    switch (type) {
        case 1:
            return {"", ""};  // Disabled
        case 2:
            return {"@CLS@", "@0F@"};  // Wildcat! 3.x
        case 3:
            return {"%CL", "|15|16"};  // Renegade
        case 4:
            return {"\x1b[2J", "@x0F"};  // ANSI Normal
        case 5:
            return {"@cls@", "@x0F"};  // PCBoard
        case 6:
            return {"{CS", ""};  // RBBS
        default:
            return {"@CLS@", ""};  // never edited, or unknown
    }
}

void ConsoleLine(const std::string& text) {
    platform::WriteConsoleLine(text);
}

void StartSwapper() {
    SetDataReports(DataReports{ConsoleLine, nullptr});
    const platform::DosTime time = platform::GetTime();
    RandomGenerator.seed(static_cast<uint32_t>(time.hour) * 360000u + time.minute * 6000u +
                         time.second * 100u + time.hundredths);
    const platform::DosDate date = platform::GetDate();
    Today = SwapperToday{date.year, date.month, date.day, date.dayOfWeek};
    CurrentYear = Today.Year;

    ApplyColourScheme();
    FillRect(1, 1, 80, 25, ' ', 0x07);
    DrawBox(1, 1, 80, 3, Colours.ColourRole1, 1, false);
    const std::string title = TitleText(32);
    WriteAt(3, 2, static_cast<uint8_t>(title.size()), title, Colours.ColourRole3);

    LoadConfig(Config);
    const ClearCodes codes = ClearCodesFor(Config.ClearScreenType);
    ClearCode = codes.Clear;
    ColourResetCode = codes.ColourReset;

    Swaps.reset(new (std::nothrow) SwapList{});
    if (!Swaps) {
        PlaceCursor(1, kFirstLineRow);
        platform::ShowConsoleTitle(title);
        EndRun("Not enough memory for swap list!");
    }
    LoadSwapList(*Swaps);
    EnabledCount = 0;
    FlaggedCount = 0;
    for (const SwapTarget& target : *Swaps) {
        if (target.OnOffSwitch == 1) ++EnabledCount;
        if (target.FlaggedForHoliday == 1) ++FlaggedCount;
    }
    PlaceCursor(1, kFirstLineRow);
    platform::ShowConsoleTitle(title);
}

void FindTodaysHolidays() {
    HolidayArray holidays;
    if (!LoadHolidays(holidays)) EndRun("Unable load holiday array!");
    ResolveHolidayDates(holidays);
    TodaysHolidays = TodaysHolidayList{};
    const bool fridayThirteenth = Today.Day == 13 && Today.DayOfWeek == 5;
    for (uint16_t n = 1; n <= holidays.count && TodaysHolidays.Count < kMaxTodaysHolidays; ++n) {
        const HolidayRecord record = GetHoliday(holidays, n);
        if (record.OnOffSwitch != 1) continue;
        const bool today = (HasFridayThirteenthCode(record) && fridayThirteenth) ||
                           (record.Month == Today.Month && record.Day == Today.Day);
        if (today) TodaysHolidays.Holidays[static_cast<size_t>(TodaysHolidays.Count++)] = record;
    }
    FreeHolidays(holidays);
}

void RunSwapper() {
    if (EnabledCount > 0 && FlaggedCount > 0) {
        FindTodaysHolidays();
        SelectScreens();
    } else if (EnabledCount > 0) {
        TodaysHolidays = TodaysHolidayList{};  // the holiday database is not read
        SelectScreens();
    }
    SwapTargets();
    Swaps.reset();
}
