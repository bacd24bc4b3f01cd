// The date of the swapper's last run, kept in a file of its own in the data folder
// (JUBILO.RUN, one line "YYYY-MM-DD"), so that what is to come can be counted from the next
// run: today's when today's has not happened, else tomorrow's. The data files other tools read
// (JUBILO.INI, JUBILO.SWP, JUBILO.DAT) keep their layouts.
#pragma once

#include "data/calendar.h"

constexpr const char* kLastRunFileName = "JUBILO.RUN";

// The date of the last run that moved the rotations on. False when there is none that can be
// read (no file, or not a date).
bool ReadLastRun(CalendarDate& date);

// Records Date as the last run's, the file replaced whole. The DOS error (0 when recorded).
int RecordLastRun(const CalendarDate& date);

// Whether the run of Today has happened already.
bool TodaysRunDone(const CalendarDate& today);
