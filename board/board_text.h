// The board description: a board's JUBILO.INI, JUBILO.SWP and JUBILO.DAT as lines of text, read
// into the stored forms the editors give each field and written back from the files, so that a
// sysop can lay a board out, or keep one in version control, as text.
//
// One statement per line; blanks separate words; a word may be quoted ("a b", with "" for a
// quote inside); "#" at the start of a word begins a comment; a bare "-" stands for an empty
// name. The keys:
//
//   sysop NAME | board NAME          SysopName, BBSName: the rest of the line (or one quoted word)
//   source PATH | target PATH        SourcePath, TargetPath
//   archive NAME                     ArchiveFile ("-": loose screen files)
//   types ascii=T ansi=T graphic=T   the three file types (or "types ANSI ASCII GRAPHIC")
//   graphics yes|no                  GraphicSupport
//   package NAME|1..11               ClearScreenType: a package of BBSPackageTable
//   slot NAME on|off holiday|- random|sequential [last=N] [SCREEN...]
//                                    the next target of the swap list
//   holidays on|off|with-screens     every holiday's switch
//   holidays from CODE               the shipped holiday set of a country (holidays/CODE.txt)
//                                    added: those not in the database by name and date
//   holiday NAME on|off [DATE [shift N] SCREEN]
//                                    one holiday switched, or defined as the editor defines it;
//                                    DATE: constant MM/DD | variable MONTH WEEKDAY WEEK |
//                                    easter | orthodox-easter | weekday-after MM/DD WEEKDAY
//   record NAME on|off TYPE ... TITLE [locked] [FIELD=VALUE...]
//   record-tail HEX                  the holiday database record by record, as it is (export)
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/holidays.h"
#include "data/screens.h"
#include "data/swaplist.h"

namespace board {

// A bad line: its number (1-based) and what is wrong with it.
struct Problem {
    int line;
    std::string text;
};

// One slot line: a target of the swap list in its stored form (code page 437).
struct Slot {
    int line = 0;
    std::string name;  // empty: a free slot
    bool on = false;
    bool holiday = false;
    bool sequential = false;
    std::optional<uint8_t> last;       // LastCopied; unset: the file's stays
    std::vector<std::string> screens;  // entries 1 on; empty texts are empty entries
};

// One holiday line, taken in the order of the text.
struct HolidayStatement {
    enum class Kind {
        AllOn,        // holidays on
        AllOff,       // holidays off
        WithScreens,  // holidays with-screens
        Switch,       // holiday NAME on|off
        Define,       // holiday NAME on|off constant|variable|... SCREEN
        AddSet,       // holidays from CODE
    };
    Kind kind = Kind::Switch;
    int line = 0;
    // AddSet: the set's code in capitals, and its holidays once the set has been read
    // (ReadHolidaySet), in the set's order.
    std::string set;
    std::vector<HolidayRecord> setRecords;
    std::string name;  // Switch, Define: the name (code page 437), matched in any case
    bool on = false;   // Switch, Define
    // Define: the holiday as the editor adds it (type, month, day, week, shift, title, name and
    // switch set, every other byte zero).
    HolidayRecord record;
    std::string typedTitle;  // Define: the screen as the text gives it (code page 437)
};

// What a description sets, in stored form; an unset field keeps what the file holds.
struct Description {
    std::optional<std::string> sysop, bbs, source, target, archive;
    std::optional<std::string> ansiType, asciiType, graphicType;
    std::optional<bool> graphics;
    std::optional<uint8_t> package;
    int archiveLine = 0;  // the line of the archive key
    // The slot lines set the whole swap list: target n from the nth slot line, the targets
    // behind the last one free. Without any slot line the swap list stays as it is.
    std::vector<Slot> slots;
    // The record lines give the whole holiday database: its bytes, record by record in file
    // order, then those of an incomplete last record. Without them the database stays as it
    // is, and the holiday lines go into it.
    bool recordsGiven = false;
    std::vector<uint8_t> recordBytes;
    std::vector<HolidayStatement> holidays;
};

// Reads a description; the day of a holiday of one's own is checked in Year, as the holiday
// editor checks it in the current year. Every bad line adds one problem (its first fault) to
// Problems.
Description ReadDescription(std::istream& in, uint16_t year, std::vector<Problem>& problems);

// Puts Text into the records as they were loaded (or as the programs create them). A field
// keeps its bytes when the text gives it the value it means already (a switch byte of 2 stays
// 2 for "off"), and the reserved bytes and the bytes behind each text's length are never
// touched. Adds a problem for a swap screen named like the archive the board will have.
void ApplyDescription(const Description& text, ConfigRecord& config, SwapList& list,
                      std::vector<Problem>& problems);

// The description of a board: every field the text can hold, in the order of the keys above,
// the swap list up to its last target that is not a blank free slot.
std::string WriteDescription(const ConfigRecord& config, const SwapList& list);

// The holidays of a shipped set (a board text of holiday lines only, each a holiday of its
// own: holiday NAME on|off DATE [shift N] SCREEN), their days checked in Year. False at the
// first line that is anything else or bad, with Why: "LINE: what is wrong".
bool ReadHolidaySet(std::istream& in, uint16_t year, std::vector<HolidayRecord>& records,
                    std::string& why);

// What the holiday lines need to know of the board besides its database.
struct HolidayBoard {
    // The year whose dates, with the next year's, tell a set's holiday from one in the
    // database ("holidays from"): the current year.
    uint16_t year = 0;
    bool fileThere = false;  // JUBILO.DAT is there
    bool tooLarge = false;   // it holds more than 700 records, which no program here changes
    // Which screens are there, for "holidays with-screens", and why that cannot be told (the
    // screen folder cannot be reached, the archive cannot be read), empty when it can.
    ScreenLookup screens;
    std::string screensUnknown;
};

// Puts the record lines and then the holiday lines of Text, in their order, into Database
// (the file's bytes as loaded; empty when there is none). A holiday line changes only what it
// says, by the holiday editor's rules; every line it refuses adds a problem.
void ApplyHolidays(const Description& text, HolidayArray& database, const HolidayBoard& board,
                   std::vector<Problem>& problems);

// The holiday database as record lines: one for every record in file order, and a record-tail
// line for the bytes of an incomplete last record; read back they give the same bytes.
std::string WriteHolidays(const HolidayArray& database);

// The record line of one record.
std::string RecordLine(const HolidayRecord& record);

// Whether two holiday names are the same in any case (the letters A to Z).
bool SameHolidayName(const std::string& a, const std::string& b);

// The stored forms, as the editors make them from what is typed (code page 437 texts):
// a path upper case, trimmed, with a closing "\"; a name upper case without blanks, "\" and
// "/" (and without "." for a target name or a file type).
std::string StoredPath(const std::string& typed);
std::string StoredName(const std::string& typed, bool withoutDots);

// The ClearScreenType of a package name (any case: its full name of BBSPackageTable or its
// short name), or of its number 1 to 11; 0 when there is none.
uint8_t PackageNumber(const std::string& word);
// The full name of package 1 to 11 in the text's UTF-8 ("ANSI Normal", "ENiGMA½").
std::string PackageNameText(uint8_t number);
// Its short name: the first word of its name in small letters without punctuation
// ("wildcat", "enigma").
std::string PackageShortName(uint8_t number);

}  // namespace board
