// The record of the swapper's last run, kept in a file of its own in the data folder
// (JUBILO.RUN): its first line the date "YYYY-MM-DD", so that what is to come can be counted
// from the next run (today's when today's has not happened, else tomorrow's); then, one a
// line, the display files the runs last wrote for each target, so that a display file made
// anew is spelled as the board spells it. A file of the date alone, as older runs wrote it, is
// read as before; a line that is not a display file name is passed over. The data files other
// tools read (JUBILO.INI, JUBILO.SWP, JUBILO.DAT) keep their layouts.
#pragma once

#include <string>
#include <vector>

#include "data/calendar.h"

constexpr const char* kLastRunFileName = "JUBILO.RUN";

// The date of the last run that moved the rotations on. False when there is none that can be
// read (no file, or not a date).
bool ReadLastRun(CalendarDate& date);

// The display file names the record keeps: plain names (as UsableName) of at most 12
// characters, from the lines after the date; none when the file cannot be read.
std::vector<std::string> ReadLastWritten();

// The record's text for Date and the display files Written (those that are no plain display
// file name are left out).
std::string LastRunText(const CalendarDate& date, const std::vector<std::string>& written);

// The display file names in the text of a record (LastRunText's lines after the first).
std::vector<std::string> LastWrittenOf(const std::string& text);

// Records Date and Written as the last run's, the file replaced whole. The DOS error (0 when
// recorded).
int RecordLastRun(const CalendarDate& date, const std::vector<std::string>& written);

// Whether the run of Today has happened already.
bool TodaysRunDone(const CalendarDate& today);
