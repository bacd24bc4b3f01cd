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

// The last day a Weekday-after holiday may start on in Month: the month's length in a common
// year (28 for February, so that every year has the date), 31 for a month outside 1 to 12;
// and the message for a day outside 1 to it ("Valid days in February are 1 thru 28!").
uint8_t LastStartDay(uint16_t month);
std::string StartDaysMessage(uint16_t month);

// The types the holiday editor's type list offers, in its order, and the position (1-based)
// of Type in it (0 for a type it does not offer: Default, Internal and unknown values).
inline constexpr uint8_t kChosenHolidayTypes[] = {kHolidayConstant, kHolidayVariable,
                                                  kHolidayEaster, kHolidayOrthodoxEaster,
                                                  kHolidayWeekdayAfter};
int16_t HolidayTypeChoice(uint8_t type);

// Item 5 of the form and the type list of a new holiday: Record becomes of Type, its fields
// made to fit. Variable: a day above 6 is lowered to Saturday and the week set to the first.
// Constant: the day stays, except that a Weekday-after holiday's day becomes the day it
// started on. Weekday after: a Constant holiday's day of the month becomes the day it starts
// on, another start day outside 1 to 31 the first; a weekday above 6 is lowered to Saturday.
// Easter and Orthodox Easter use no month, day or week, which stay. The same type changes
// nothing.
void SetHolidayType(HolidayRecord& record, uint8_t type);

// A holiday counted from Easter (Easter, Orthodox Easter): its month, day and week are not
// used, and the form's items for them change nothing.
bool IsEasterType(uint8_t type);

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
