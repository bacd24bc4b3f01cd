// The state of one swapper run, set up at start-up and dropped at the end: today's date, the
// configuration and the board package's codes, the swap list, the random generator and the
// status the run ends with. The run's parts share it; the day's rule itself (swapper/plan.h)
// takes everything as arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "data/config.h"
#include "data/holidays.h"
#include "data/swaplist.h"
#include "platform/exit_status.h"

// A day as the operating system gives it when the run starts.
struct SwapperToday {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint8_t DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};

// At most this many of a day's holidays are handed out: the first found in file order.
constexpr int16_t kMaxTodaysHolidays = 10;

// The clear-screen code of a board package and the colour reset put behind it in plain-text
// screens.
struct ClearCodes {
    std::string Clear;
    std::string ColourReset;
};

extern SwapperToday Today;
extern ConfigRecord Config;
extern std::string ClearCode;
extern std::string ColourResetCode;
extern std::unique_ptr<SwapList> Swaps;  // allocated at start-up
extern std::mt19937 RandomGenerator;     // seeded once from the time of day

// The exit statuses of a run.
enum RunStatus : int {
    kRunDone = platform::kExitDone,                // the run did its work
    kRunWorkUndone = platform::kExitWorkUndone,    // an error line left work undone (a screen,
                                                   // the holidays, ...)
    kRunNoExtractor = platform::kExitNoExtractor,  // archive mode, and no extractor can be
                                                   // run: nothing touched
    kRunLocked = platform::kExitLocked,            // another run holds the data folder:
                                                   // nothing touched
    kRunBadLockFile = platform::kExitBadLockFile,  // JUBILO.LCK is no lock file (a folder, a
                                                   // link, ...): nothing touched
};
// The status the run ends with; NoteUndoneWork turns kRunDone into kRunWorkUndone.
extern int RunExitStatus;
void NoteUndoneWork();

// One console line below the title; also where the data layer's reports go.
void ConsoleLine(const std::string& text);
