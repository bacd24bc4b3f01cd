// What one swapper run keeps besides its board (swapper/board.h): the day it runs on, its
// random generator and the status it ends with (platform/exit_status.h), in one object that
// main makes and passes to the parts that need it. Nothing here is global: the day's rule
// (swapper/plan.h) takes everything as arguments.
#pragma once

#include <cstdint>
#include <random>
#include <string>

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

// One daily run: today's date, the generator of its random draws (seeded once from the time
// of day) and the status it ends with.
struct SwapperRun {
    SwapperToday today;
    std::mt19937 random;
    int status = platform::kExitDone;

    // An error line left work undone: kExitDone becomes kExitWorkUndone.
    void NoteUndoneWork() {
        if (status == platform::kExitDone) status = platform::kExitWorkUndone;
    }
};

// One console line below the title; also where the data layer's reports go.
void ConsoleLine(const std::string& text);
