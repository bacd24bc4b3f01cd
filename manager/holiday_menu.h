// The lines of the HolidayMenu (ManagerState) as the holiday editor and the printed list
// read them.
#pragma once

#include <cstdint>

#include "tui/pickmenu.h"

struct ManagerState;

// The number (1-based, file order) of the record that Line shows.
inline int32_t LineRecord(const PickItem& line) {
    return ItemSpare(line);
}

// The printed holiday list of the HolidayMenu of State, in its current order, through the
// print job.
void PrintHolidayList(ManagerState& state);
