// The swapper run: the run state, the board packages' clear-screen codes, the start-up with
// its title box, the search for today's holidays and the order of work of one run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "data/config.h"
#include "data/holidays.h"
#include "data/swaplist.h"

// Today's date as the operating system gives it when the run starts.
struct SwapperToday {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint8_t DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};

constexpr int16_t kMaxTodaysHolidays = 10;

// The holidays that fall on today, in file order.
struct TodaysHolidayList {
    std::array<HolidayRecord, kMaxTodaysHolidays> Holidays{};
    int16_t Count = 0;
};

// The clear-screen code of a board package and the colour reset put behind it in plain-text
// screens.
struct ClearCodes {
    std::string Clear;
    std::string ColourReset;
};
// The codes of ClearScreenType Type; 0 and any value above 6 give "@CLS@" alone.
ClearCodes ClearCodesFor(uint8_t type);

// The run state, set up by StartSwapper and dropped at the end of the run.
extern SwapperToday Today;
extern ConfigRecord Config;
extern std::string ClearCode;
extern std::string ColourResetCode;
extern std::unique_ptr<SwapList> Swaps;  // allocated at start-up
extern int16_t EnabledCount;
extern int16_t FlaggedCount;
extern TodaysHolidayList TodaysHolidays;
extern std::mt19937 RandomGenerator;  // seeded once from the time of day

// The exit statuses of a run.
enum RunStatus : int {
    kRunDone = 0,          // the run did its work
    kRunWorkUndone = 10,   // an error line left work undone (a screen, the holidays, ...)
    kRunNoExtractor = 11,  // archive mode, and no extractor can be run: nothing touched
    kRunLocked = 12,       // another run holds the data folder: nothing touched
    kRunBadLockFile = 13,  // JUBILO.LCK is no lock file (a folder, a link, ...): nothing touched
};
// The status the run ends with; NoteUndoneWork turns kRunDone into kRunWorkUndone.
extern int RunExitStatus;
void NoteUndoneWork();

// One console line below the title; also where the data layer's reports go.
void ConsoleLine(const std::string& text);

// Seeds the generator, reads today's date, draws the title box, takes the data folder's lock,
// loads the configuration and the swap list and counts the enabled and flagged targets; the
// cursor ends on row 6. Ends the program when a bounding setting is bad, another run holds
// the lock, the lock file is no lock file or the swap list cannot be allocated.
void StartSwapper();

// In archive mode checks first that the extractor can be run (else ends the program,
// nothing changed); looks up today's holidays when needed, chooses the screens and swaps the
// targets; frees the swap list.
void RunSwapper();

// Loads the holiday database, gives every holiday its date in the current year and keeps the
// first ten that fall on today (every switched-on Friday-the-13th holiday on a Friday the
// 13th). Ends the program when the database cannot be loaded.
void FindTodaysHolidays();

// The switched-on holidays of Resolved (dates already given by ResolveHolidayDates for Day's
// year) that fall on Day, in file order, at most ten: every Friday-the-13th holiday on a
// Friday the 13th.
TodaysHolidayList HolidaysOn(const HolidayArray& resolved, const SwapperToday& day);
