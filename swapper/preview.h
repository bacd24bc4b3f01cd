// The preview of the coming days: which holidays fall on each day and which screen every
// switched-on target would get from the daily runs, worked out from the board's data files
// without changing any of them.
#pragma once

#include <string>
#include <vector>

#include "data/holidays.h"
#include "data/swaplist.h"
#include "swapper/run.h"

// How a target's screen of one day is chosen.
enum class PreviewKind { Holiday, Sequential, Random };

// The screen one switched-on target with a name gets on one day.
struct PreviewTarget {
    int Target = 0;    // 1 to 20
    std::string Name;  // its display file's base name
    PreviewKind Kind = PreviewKind::Sequential;
    std::string Screen;       // Holiday, Sequential: the screen (empty: no new screen)
    std::string HolidayName;  // Holiday: the holiday whose screen it is
    int Entry = 0;            // Sequential: the entry the run copies (1-based)
    int Count = 0;            // the target's swap screens (non-empty entries)
};

// One day of the preview: its date, the holidays that fall on it in file order (the last
// Handed of them go to flagged targets, the others to none) and every named target's screen.
struct PreviewDay {
    SwapperToday Date;
    std::vector<HolidayRecord> Holidays;
    int Handed = 0;
    std::vector<PreviewTarget> Targets;
};

// One day's run on List as SelectScreens makes it: today's holidays handed out last-found
// first to the switched-on flagged targets (a target without a name takes one too), every
// other switched-on sequential target moved on to its next entry (LastCopied); a random
// target's LastCopied is left, its draw unknown.
PreviewDay PreviewOneDay(SwapList& list, const TodaysHolidayList& holidays,
                         const SwapperToday& date);

// Days days from From (a real date), each day's holidays by the calendar of its year from
// the holiday database Database (as loaded, not resolved; count 0: none), List moved on day
// by day. CurrentYear is the same afterwards.
std::vector<PreviewDay> PreviewDays(SwapList list, const HolidayArray& database,
                                    const SwapperToday& from, int days);

// The preview as a table for a terminal or a mail; and as tab-separated rows with a header
// for scripts (one row per day and target, a day without targets one row with the target
// columns empty). Text is UTF-8. List is the swap list the preview started from (the random
// targets' screens).
std::string PreviewText(const std::vector<PreviewDay>& days, const SwapList& list);
std::string PreviewTsv(const std::vector<PreviewDay>& days, const SwapList& list);

// Reads "YYYY-MM-DD" as a real date (year 1900 to 9999) into Date, with its weekday.
bool ParseIsoDate(const std::string& text, SwapperToday& date);

// Reads the board's JUBILO.INI, JUBILO.SWP and JUBILO.DAT (which the caller has seen are
// there) without changing anything: the folder's lock is held only while reading, and only
// when its lock file exists (none is made). HaveHolidays: JUBILO.DAT could be loaded. False,
// with a line on standard error, when another run holds the lock.
bool ReadBoard(ConfigRecord& config, SwapList& list, HolidayArray& holidays, bool& haveHolidays);

// swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv]: the exit status.
// Argv[1] is "--preview".
int RunPreview(int argc, char** argv);
