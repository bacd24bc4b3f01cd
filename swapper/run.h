// The swapper run: the board packages' clear-screen codes, the start-up with its title box,
// the search for today's holidays and the order of work of one run.
#pragma once

#include <string>
#include <vector>

#include "data/holidays.h"
#include "swapper/state.h"

// Seeds the generator, reads today's date, draws the title box, takes the data folder's lock,
// loads the configuration and the swap list (saying which of them it made with defaults); the
// cursor ends on row 6. Ends the program when a bounding setting is bad, another run holds the
// lock, the lock file is no lock file or the swap list cannot be allocated.
void StartSwapper();

// In archive mode checks first that the extractor can be run (else ends the program, nothing
// changed); looks up today's holidays when needed (RunNeedsHolidays), makes today's plan,
// saves the swap list and the date of this run, swaps the targets and writes the closing line;
// frees the swap list. With no target switched on only the closing line is written.
void RunSwapper();

// Loads the holiday database and returns the holidays of today (HolidaysOfDay): every
// switched-on one that falls on today by the calendar of today's year, in file order (every
// Friday-the-13th holiday on a Friday the 13th). Ends the program when the database cannot be
// loaded.
std::vector<HolidayRecord> FindTodaysHolidays();
