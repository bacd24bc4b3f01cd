// The board in the current directory as one value: its configuration, its swap list, its
// holidays, the clear codes of its package and the limits of the settings, loaded once by
// LoadBoard and passed to the plan, the apply step and every mode. The loader either reads
// what is there and makes nothing (--preview, --check, --show and the pictures), or is the
// daily run's: it makes what is missing with its defaults and keeps the folder's lock to the
// end of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/config.h"
#include "data/holidays.h"
#include "data/swaplist.h"
#include "swapper/boardcodes.h"
#include "swapper/state.h"

// The settings that bound what a run takes on (platform/settings.h), as read at the start.
struct ScreenLimits {
    uint64_t screenBytes = 0;     // JUBILO_MAX_SCREEN_BYTES
    unsigned extractSeconds = 0;  // JUBILO_EXTRACT_SECONDS
    std::string error;            // the line of a bad setting; empty when both are good
};

struct Board {
    ConfigRecord config;
    SwapList list{};
    HolidayArray holidays;  // as loaded, not resolved; count 0 when not loaded
    bool haveHolidays = false;
    ClearCodes codes;  // of the package of Config (ClearCodesFor its ClearScreenType)
    ScreenLimits limits;
};

// How the board is loaded.
enum class BoardAccess {
    // Nothing is made: a missing JUBILO.INI or JUBILO.SWP is said so; the folder's lock is
    // held only while reading, and only when its lock file is there; a missing JUBILO.DAT is
    // no holidays (RunWouldStop says when the run needs it).
    ReadOnly,
    // The daily run's: the folder's lock taken at once and held to the end of the run; what
    // a killed run left removed; JUBILO.INI and JUBILO.SWP made with their defaults when they
    // are missing, each said in a note. The holidays are loaded when the run needs them
    // (LoadBoardHolidays).
    Creating,
};

// What the loader met.
enum class BoardLoad {
    Loaded,
    NoConfig,     // ReadOnly: no JUBILO.INI
    NoSwapList,   // ReadOnly: no JUBILO.SWP
    Locked,       // another run holds the lock, or it cannot be taken
    BadLockFile,  // JUBILO.LCK is no lock file
};

struct BoardLoading {
    BoardLoad result = BoardLoad::Loaded;
    int status = platform::kExitDone;  // the exit status when it is not Loaded
    // What stopped it, in the words of the access: the lock's line, NoBoardText; empty for
    // NoSwapList, which each mode words itself.
    std::string line;
    bool madeConfig = false;  // Creating: JUBILO.INI was made with its defaults
};

// A line the loader says on the way (Creating: the data files it made).
using BoardNote = std::function<void(const std::string&)>;

// The bounding settings as they stand (each mode reads them where it looks at them first).
ScreenLimits ReadScreenLimits();

// Loads the board in the current directory into Board as Access says, with Limits, the
// settings read. Board's codes are those of its package.
BoardLoading LoadBoard(BoardAccess access, const ScreenLimits& limits, Board& board,
                       const BoardNote& note = nullptr);

// Loads Board's holidays as Access takes them: ReadOnly only when JUBILO.DAT is there (no
// line), Creating as the data layer loads them (its reports say what went wrong). Whether
// they were loaded.
bool LoadBoardHolidays(Board& board, BoardAccess access);

// What every mode says in a folder without JUBILO.INI.
std::string NoBoardText();

// The reason the daily run on Board would stop before changing anything, or empty: the
// holiday database needed (RunNeedsHolidays) and not loaded.
std::string RunWouldStop(const Board& board);
