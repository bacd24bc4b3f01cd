// The swapper run: the start-up with its title box, the search for today's holidays and the
// order of work of one run: load, plan, apply, report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/holidays.h"
#include "swapper/board.h"
#include "swapper/state.h"

// Seeds Run's generator, reads today's date, draws the title box and loads the board for the
// run (LoadBoard, Creating: the data folder's lock held to the end, the configuration and the
// swap list made with defaults when missing, each said in a line); the cursor ends on row 6.
// Ends the program when a bounding setting is bad, another run holds the lock, the lock file
// is no lock file or the board cannot be allocated.
std::unique_ptr<Board> StartSwapper(SwapperRun& run);

// With some target switched on: locks the display folder, in archive mode checks that the
// extractor can be run (else ends the program, nothing changed), looks up today's holidays
// when needed (RunNeedsHolidays), makes today's plan, saves the swap list and the date of this run,
// swaps the targets; then writes the closing line.
void RunSwapper(Board& board, SwapperRun& run);

// Loads Board's holiday database when it is not loaded yet and returns the holidays of Today
// (HolidaysOfDay): every switched-on one that falls on today by the calendar of today's year,
// in file order (every Friday-the-13th holiday on a Friday the 13th). Ends the program when
// the database cannot be loaded.
std::vector<HolidayRecord> FindTodaysHolidays(Board& board, const SwapperToday& today);
