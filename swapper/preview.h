// The preview of the coming days: which holidays fall on each day and which screen every
// switched-on target gets from the daily runs, worked out by the day's rule from the board's
// data files without changing any of them.
#pragma once

#include <string>
#include <vector>

#include "data/holidays.h"
#include "data/swaplist.h"
#include "swapper/plan.h"
#include "swapper/state.h"

// One day of the preview: its date and its plan.
struct PreviewDay {
    SwapperToday Date;
    DayPlan Plan;
    bool Done = false;  // today, whose run has happened: what it put in place
};

// Days days from From (not before Today) by PlanDays; DoneToday: today's run has happened.
std::vector<PreviewDay> PreviewDays(const SwapList& list, const HolidayArray& database,
                                    const ScreenLookup& lookup, const SwapperToday& today,
                                    bool doneToday, const SwapperToday& from, int days);

// The preview as a table for a terminal or a mail; and as tab-separated rows with a header
// for scripts (one row per day and target, a day without targets one row with the target
// columns empty). Text is UTF-8. List is the swap list the preview started from (the random
// targets' screens), Lookup tells the screens that are not there.
std::string PreviewText(const std::vector<PreviewDay>& days, const SwapList& list,
                        const ScreenLookup& lookup);
std::string PreviewTsv(const std::vector<PreviewDay>& days, const SwapList& list,
                       const ScreenLookup& lookup);

// Data-file text (code page 437) in the locale's character set, or in UTF-8; its control
// characters as blanks, so that no byte of the data acts as a terminal code or a column break.
std::string DataFileText(const std::string& cp437, bool utf8);

// A random target's screens, each once, in list order.
std::vector<std::string> RandomScreens(const SwapTarget& target);

// The holidays of a day as one text (in UTF-8, or the locale's set): "-" for none; a holiday
// no target gets is marked, and one passed over because its screen is not there.
std::string HolidayColumn(const PreviewDay& day, bool utf8);

// Reads "YYYY-MM-DD" as a real date (year 1900 to 9999) into Date, with its weekday.
bool ParseIsoDate(const std::string& text, SwapperToday& date);

// "YYYY-MM-DD".
std::string IsoDate(const SwapperToday& date);

// The board in the current directory as the options read it, changing nothing.
struct BoardData {
    ConfigRecord config;
    SwapList list{};
    HolidayArray holidays;  // count 0 when not loaded
    bool haveHolidays = false;
};

// Reads the board's JUBILO.INI, JUBILO.SWP and JUBILO.DAT (which the caller has seen are
// there) without changing anything: the folder's lock is held only while reading, and only
// when its lock file exists (none is made). 0, or with a line on standard error the run's
// status: 12 when another run holds the lock, 13 when JUBILO.LCK is no lock file.
int ReadBoard(BoardData& board);

// The reason the daily run on Board would stop before changing anything, or empty: the
// holiday database needed (RunNeedsHolidays) and not loaded.
std::string RunWouldStop(const BoardData& board);

// swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv]: the exit status.
// Argv[1] is "--preview".
int RunPreview(int argc, char** argv);
