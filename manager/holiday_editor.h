// The holiday database editor: the "Holiday Database" option menu, the holiday menu built
// from JUBILO.DAT with the dates of the current year, and the add, edit and delete steps.
// EditHolidayDatabase (manager/editors.h) is what the main menu opens.
#pragma once

#include <cstdint>
#include <memory>

#include "data/holidays.h"
#include "manager/holiday_blocks.h"
#include "manager/manager_state.h"
#include "tui/pickmenu.h"

constexpr const char* kSaveHolidayQuestion = "Saving New Holiday. Are you sure?";

// The steps below work on the Holidays and the HolidayMenu of State, and their menus show its
// MenuMaxRows.

// Loads JUBILO.DAT into Holidays and builds the HolidayMenu from it in file order, with the
// dates of the current year. True when both are in memory; false after its message (a file
// of more than 700 records, or of more lines than the menu holds, is refused that way), with
// both freed.
bool BuildHolidayMenu(ManagerState& state);

// Frees the HolidayMenu and Holidays.
void FreeHolidayMenu(ManagerState& state);

// Asks for a new holiday step by step and appends it to JUBILO.DAT when the sysop agrees
// (a save that cannot be made now asks again). True when a record was appended. A database of
// 700 records takes no more.
bool AddHoliday(ManagerState& state);

// The edit form of record RecordNumber of Holidays; LineNumber is the HolidayMenu line it was
// chosen on (an internal holiday's date is read from it). Opening it sets MenuMaxRows to 12.
// OK answered Yes saves the array; a save that cannot be made now keeps the form open with its
// edits.
void EditHoliday(ManagerState& state, int32_t recordNumber, uint16_t lineNumber);

// Changes field Item (1 to 9 of the form) of Record, or refuses: an internal holiday takes no
// change, an author-locked one only items 3 and 4.
void EditHolidayItem(const ManagerState& state, HolidayRecord& record, uint8_t item);

// Deletes record RecordNumber of Holidays and rewrites JUBILO.DAT after the sysop agrees;
// refuses internal and author-locked holidays. True when the file was rewritten; false, with
// Holidays as it was, when it was not (refused, not agreed, or the save not made now).
bool DeleteHoliday(ManagerState& state, int32_t recordNumber);

