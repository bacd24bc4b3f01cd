// What one swapper run keeps besides its board (swapper/board.h): the day it runs on, its
// random generator and the status it ends with, in one object that main makes and passes to
// the parts that need it; and the exit statuses of every swapper mode. Nothing here is
// global: the day's rule (swapper/plan.h) takes everything as arguments.
#pragma once

#include <cstdint>
#include <random>
#include <string>

// A day as the operating system gives it when the run starts.
struct SwapperToday {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint8_t DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};

// At most this many of a day's holidays are handed out: the first found in file order.
constexpr int16_t kMaxTodaysHolidays = 10;

// The exit statuses of the swapper, of every mode (the run, --preview, --check, --show); the
// help texts (swapper/options.cpp) say which mode ends with which.
enum RunStatus : int {
    kRunDone = 0,          // the run did its work; a mode showed or found what it was asked
    kRunUnwritten = 1,     // a mode's text could not be written to standard output
    kRunUsage = 2,         // a wrong command line: nothing was done
    kRunWorkUndone = 10,   // an error line left work undone (a screen, the holidays, ...); a
                           // mode found problems, had nothing to show or met a bad setting
    kRunNoExtractor = 11,  // archive mode, and no extractor can be run: nothing touched
    kRunLocked = 12,       // another run holds the data folder: nothing touched
    kRunBadLockFile = 13,  // JUBILO.LCK is no lock file (a folder, a link, ...): nothing touched
};

// One daily run: today's date, the generator of its random draws (seeded once from the time
// of day) and the status it ends with.
struct SwapperRun {
    SwapperToday today;
    std::mt19937 random;
    int status = kRunDone;

    // An error line left work undone: kRunDone becomes kRunWorkUndone.
    void NoteUndoneWork() {
        if (status == kRunDone) status = kRunWorkUndone;
    }
};

// One console line below the title; also where the data layer's reports go.
void ConsoleLine(const std::string& text);
