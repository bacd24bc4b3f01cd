// The holiday database as the holiday editor holds it, shared with the printed list: the
// records of JUBILO.DAT in file order and the lines that show them in display order.
#pragma once

#include <cstdint>
#include <vector>

#include "common/pickmenu.h"
#include "data/holidays.h"

// The records of JUBILO.DAT (file order), loaded by the holiday editor.
extern HolidayArray Holidays;

// The HolidayMenu: one line per holiday and per further Friday-the-13th date, in display
// order (the current SortMode). Each line's text is the date text (five characters, five
// blanks for a Default holiday), a blank, the name padded to 31 characters and "Off"/"On";
// its spare bytes hold the LineRecord.
extern std::vector<PickItem> HolidayMenu;

// The number (1-based, file order) of the record that Line shows.
inline int32_t LineRecord(const PickItem& line) {
    return ItemSpare(line);
}

// The printed holiday list of the current HolidayMenu, in its current order, through the
// print job.
void PrintHolidayList();
