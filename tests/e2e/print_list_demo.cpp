// A test-only program that prints the holiday list the way the holiday editor's "Print
// Holidays" does, in a real terminal: the holidays of JUBILO.DAT in the current directory
// with their lines built for the year given (the holiday menu in file order), then the print
// job with its options screen, readiness test and status box. Not shipped.
//
// Usage: print_list_demo YEAR. Exit code 0 after the job (printed or not), 1 when JUBILO.DAT
// cannot be loaded.
#include <cstdlib>
#include <string>

#include "codec/text.h"
#include "data/calendar.h"
#include "data/holidays.h"
#include "manager/holiday_menu.h"
#include "manager/manager_state.h"
#include "platform/runtime.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"
#include "tui/startup.h"

namespace {

// The lines of the holiday menu, as the holiday editor builds them.
void BuildLines(ManagerState& state) {
    HolidayPass pass = StartHolidayPass(state.Holidays, state.Today.Year);
    state.HolidayMenu.clear();
    auto add = [&state](const std::string& date, const HolidayRecord& r, uint16_t n) {
        PickItem item{};
        SetItemText(item, date + " " + PadRight(r.HolidayName.Text(), 31) +
                              (r.OnOffSwitch == 1 ? "On" : "Off"));
        SetItemSpare(item, n);
        state.HolidayMenu.push_back(item);
    };
    for (uint16_t n = 1; n <= state.Holidays.count; ++n) {
        const HolidayRecord r = GetHoliday(state.Holidays, n);
        if (r.HolidayType == kHolidayInternal && HasFridayThirteenthCode(r)) {
            for (uint8_t i = 1; i < pass.FridayList.Count; ++i)
                add(pass.FridayList.Entries[i], r, n);
        }
        add(HolidayDateText(r, pass), r, n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    StartLibrary(true);
    ApplyColourScheme(true);
    FillRect(1, 1, 80, 25, 0xB0, 0x07);
    WriteAt(1, 1, 80, "Jubilo print demo", TheScreen().Colours.ColourRole3);
    ManagerState state;
    state.Today.Year = static_cast<uint16_t>(std::atoi(argv[1]));
    if (!LoadHolidays(state.Holidays)) platform::ProgramExit(1);
    BuildLines(state);
    PrintHolidayList(state);
    WriteAt(1, 25, 80, "print demo done", TheScreen().Colours.ColourRole3);
    platform::ProgramExit(0);
}
