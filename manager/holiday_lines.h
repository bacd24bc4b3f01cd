// The texts of the holiday editor that follow from a record alone: the lines of the holiday
// menu with their dates in the current year and the values of the edit form (the rules of an
// edit are the data layer's, data/holiday_edits.h). Nothing here draws or reads a key.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/holiday_edits.h"
#include "data/holidays.h"
#include "tui/pickmenu.h"

// The holiday menu holds at most this many lines: 700 records and the further dates of a
// Friday-the-13th holiday.
constexpr uint16_t kMaxHolidayLines = 762;

// Width of the name in a holiday line, and the column (1-based) where it starts.
constexpr uint8_t kLineNameWidth = 31;
constexpr uint8_t kLineNameColumn = 7;

// The texts of the boolean and type bytes: "Off"/"On", "No"/"Yes" and the type's name; a value
// outside the table (written by another program) is shown as its number.
std::string SwitchText(uint8_t onOffSwitch);
std::string LockText(uint8_t authorLock);
std::string TypeText(uint8_t holidayType);

// One line of the holiday menu: the date text, a blank, the name padded to 31 characters and
// the switch text.
std::string HolidayLineText(const std::string& dateText, const HolidayRecord& record);

// Adds the lines of Record, number Number in file order, to Lines: one line with its date in
// the year of Pass, and before it, for the Friday-the-13th holiday, one line for each further
// entry of the pass's FridayList. Pass is started (StartHolidayPass) before the first record;
// table-driven internal records move its TableCursor on.
void AddHolidayLines(std::vector<PickItem>& lines, const HolidayRecord& record, int32_t number,
                     HolidayPass& pass);

// The items of the edit form, in order: nine labelled values, a line as long as the longest
// of them, "CANCEL" and "OK" centred in that length. LineDate is the date text of the line the
// record was chosen on (the date of an internal holiday is read from it).
constexpr uint16_t kFormItems = 12;
std::array<std::string, kFormItems> HolidayFormTexts(const HolidayRecord& record,
                                                     const std::string& lineDate);
