// What the manager holds for the whole of its run: one value, made when it starts and passed
// to every screen that reads or changes any of it.
#pragma once

#include <cstdint>
#include <vector>

#include "data/config.h"
#include "data/holidays.h"
#include "data/printer.h"
#include "manager/holiday_sort.h"
#include "tui/pickmenu.h"

// Today's date, read once at start-up; its year is the calendar's current year.
struct TodayDate {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint16_t DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};

struct ManagerState {
    TodayDate Today;

    // The configuration, loaded once at start-up; only the configuration editor changes it.
    ConfigRecord Config;

    // The main menu's selection, kept across its passes so that it reopens on the item chosen
    // last; 0 at start (the first item).
    int16_t MainMenuSelection = 0;

    // The most item lines the manager's pick-list menus show at once. Each editor sets it as it
    // opens (the holiday edit form too), and it keeps its last value for every menu after.
    uint16_t MenuMaxRows = kDefaultMenuMaxRows;

    // The holiday editor's records of JUBILO.DAT (file order) and the HolidayMenu that shows
    // them in display order: one line per holiday and per further Friday-the-13th date, each
    // the date text (five characters, five blanks for a Default holiday), a blank, the name
    // padded to 31 characters and "Off"/"On", its spare bytes holding the LineRecord. Both are
    // held from the editor's start to its end, and built again after every change.
    HolidayArray Holidays;
    std::vector<PickItem> HolidayMenu;

    // The order the sysop chose for the HolidayMenu (HolidaySortMode); file order whenever the
    // holiday editor opens, and applied again at every rebuild of the lines.
    uint8_t SortMode = kNoSort;

    // The selection shared by the three pick lists of holidays ("Select Holiday To Edit",
    // "Select Holiday To Delete", "Holiday List"): 0 at the start of the run (the first line),
    // then the line chosen last. The lines' rebuilding leaves it alone.
    int16_t HolidayListSelection = 0;

    // The default printer (Printer.Dft) and the control codes of the printer chosen, read by
    // the printer set-up and every print job.
    PrinterState Printer;
};
