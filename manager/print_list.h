// The printed holiday list: its lines, built from the HolidayMenu in its display order and
// the records they show, handed to the print job by PrintHolidayList (holiday_menu.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/holidays.h"
#include "tui/pickmenu.h"

// The line of the list for one HolidayMenu line (the record its LineRecord names in
// Holidays) in Year: the date text, "/" and the year's last two digits, the name, the
// screen title, "Off"/"On" and the author lock "No"/"Yes" in their columns, at most 80
// characters.
std::string HolidayListLine(const PickItem& line, const HolidayArray& holidays, uint16_t year);

// Every line of the list, with its printer tags: the boxed banner with the title naming the
// sysop of Config, the column heading, one line per menu line and the total.
std::vector<std::string> HolidayListLines(const std::vector<PickItem>& menu,
                                          const HolidayArray& holidays, uint16_t year,
                                          const ConfigRecord& config);
