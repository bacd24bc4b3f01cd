// The rules by which a holiday record is edited, shared by the holiday editor and the board
// tool: which edits a record refuses and in what words, the days a month takes, the change of
// type, the toggles, and the stored forms of what is typed. Nothing here draws or reads a key.
#pragma once

#include <cstdint>
#include <string>

#include "data/holidays.h"

// The refusals of an edit: an internal holiday takes none, an author-locked one only its lock
// and its switch.
constexpr const char* kInternalEditRefusal = "Unable to edit an internal holiday!";
constexpr const char* kAuthorLockEditRefusal = "Unable to edit holiday. Author lock!";
// The refusal of a holiday added to a full database.
constexpr const char* kFullDatabaseRefusal =
    "Unable to add holiday: JUBILO.DAT holds 700 holidays!";

// The edit items of a record, numbered as the editor's form numbers them.
enum HolidayItem : uint8_t {
    kItemName = 1,
    kItemTitle = 2,
    kItemLock = 3,
    kItemSwitch = 4,
    kItemType = 5,
    kItemMonth = 6,
    kItemDay = 7,
    kItemWeek = 8,
    kItemShift = 9,
};

// Why Record refuses a change of Item (one of the texts above), or null when it takes it.
const char* HolidayEditRefusal(const HolidayRecord& record, uint8_t item);

// The last day the day prompt accepts in Month of Year: the month's length, 29 for February of
// a leap year, and 31 for a month outside 1 to 12.
uint8_t LastValidDay(uint16_t month, uint16_t year);
// The message for a day outside 1 to LastValidDay ("Valid days in February are 1 thru 29!").
std::string ValidDaysMessage(uint16_t month, uint16_t year);

// The day of the month as the day prompt stores it: the prompt edits the low byte of Day.
void SetDayOfMonth(HolidayRecord& record, uint8_t day);

// Item 5 of the form: a Constant holiday becomes Variable (a day above 6 lowered to Saturday,
// the first week); any other becomes Constant, keeping its day.
void SwitchHolidayType(HolidayRecord& record);

// The two booleans toggled by the form, by logical negation as every editor toggles: 0
// becomes 1, any other value 0.
uint8_t ToggledFlag(uint8_t flag);

// The characters the title prompt removes from a screen title: blanks, "\" and "/".
constexpr const char* kTitleStrippedChars = " \\/";
// A screen title typed whole into the title prompt: the typed text in capitals (the prompt
// takes capitals only) goes into the field, then the title without the stripped characters
// over it, so that the bytes behind its length keep what was typed. Typed holds at most the
// field's 12 characters.
void TypeScreenTitle(HolidayRecord& record, const std::string& typed);
