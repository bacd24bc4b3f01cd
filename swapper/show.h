// swapper --show: the screen one target would get on a given day, drawn on the terminal as a
// caller sees it, read from the board without changing any of its files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.h"
#include "data/swaplist.h"
#include "swapper/run.h"

// A screen's bytes as terminal text: CP437 characters as UTF-8, control characters as their
// glyphs except ESC, CR, LF, BS and TAB. With KeepEscapes the ESC [ ... sequences pass as they
// are (the colours show); without, they are left out, CR LF becomes LF and BS and a lone ESC
// show as glyphs. The text ends at the DOS end-of-file mark (0x1A).
std::string ScreenText(std::string_view bytes, bool keepEscapes);

// The holidays on Date as the daily run finds them: the calendar of Date's year (CurrentYear
// is set to it), the first ten switched-on ones, every Friday-the-13th one on a Friday the
// 13th. None without a readable JUBILO.DAT.
TodaysHolidayList HolidaysOn(const CalendarDate& date);

// The screens target T (1 to 20) of List gets on a day, with Holidays the holidays of that
// day in file order: the holiday the daily run hands it (last found first, over the
// switched-on flagged targets in target order), else its sequential screen (the rotation
// continued Steps steps, at least 1, from LastCopied), else all of its random screens.
// Empty: the target is off or has no screens.
struct ShownScreens {
    std::vector<std::string> names;
    bool holiday = false;
    bool random = false;
};
ShownScreens ScreensForDay(const SwapList& list, int t, const TodaysHolidayList& holidays,
                           int64_t steps);

// The steps of target T's rotation from tomorrow up to and including the day DaysAhead days
// after Today: one for each day on which the daily run gives it no holiday screen.
int64_t RotationSteps(const SwapList& list, int t, CalendarDate today, int64_t daysAhead);

// The whole of "swapper --show TARGET [--date YYYY-MM-DD]"; Args are the words after
// "--show". The exit status.
int RunShow(const std::vector<std::string>& args);
