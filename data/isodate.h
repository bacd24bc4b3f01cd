// Dates as the programs write them for people and scripts: "YYYY-MM-DD" (the date of the last
// run in JUBILO.RUN, the swapper's --from and --date, the previews, the log lines' stamps).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/calendar.h"

// "YYYY-MM-DD", each part padded with zeros.
std::string IsoDateText(uint16_t year, uint16_t month, uint16_t day);
std::string IsoDateText(const CalendarDate& date);

// Reads Text, exactly ten characters "YYYY-MM-DD" of digits and dashes, as a real date of the
// years 1900 to 9999 into Date (Year, Month and Day; the rest zero). False, Date unchanged,
// for anything else.
bool ReadIsoDate(std::string_view text, CalendarDate& date);
