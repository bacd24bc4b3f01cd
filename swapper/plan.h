// The rule of the day: which screen every switched-on target gets on one day, from the board's
// data alone. The daily run applies it; --preview, --show and --check ask it about the days to
// come. Nothing here reads a file or keeps state: the screens that can be had are asked of a
// lookup, the random draw of a generator, both passed in.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/holidays.h"
#include "data/screens.h"
#include "data/swaplist.h"
#include "swapper/state.h"

// How a target's screen of the day is chosen.
enum class PlanKind {
    None,        // no screen today: no swap screens and no holiday
    Holiday,     // the screen of one of the day's holidays
    Sequential,  // the next of its swap screens
    Random,      // one of its swap screens at random
};

// What one switched-on target gets on the day.
struct TargetPlan {
    int Target = 0;  // 1 to 20
    PlanKind Kind = PlanKind::None;
    std::string Screen;       // the screen as the board takes it (FindBoardScreen): its name,
                              // or its stem in a board type; empty for None and for a random
                              // draw not made; as the data names it when it is not there
    std::string Named;        // the screen as the data names it, when that differs from Screen
    std::string Sibling;      // the flavour of the other text type written beside it, if any
    std::string HolidayName;  // Holiday: whose screen it is
    int Entry = 0;            // Sequential, Random: its place among the swap screens (0: not drawn)
    int Count = 0;            // the target's swap screens (the non-empty entries)
    bool Missing = false;     // Screen is not there: the target keeps its display files
    bool Foreign = false;     // Missing, and there only under a type the board does not use
};

// Line's screen as the board takes it, by Lookup: Screen, Named, Sibling, Missing, Foreign.
void TakeScreen(TargetPlan& line, const std::string& named, const ScreenLookup& lookup);

// One day's plan.
struct DayPlan {
    std::vector<HolidayRecord> Holidays;    // handed out (at most ten), in file order
    std::vector<HolidayRecord> PassedOver;  // their screen is not there, in file order
    int Handed = 0;                         // the last Handed of Holidays went to targets
    std::vector<TargetPlan> Targets;        // every switched-on target, in target order
    SwapList After{};                       // the swap list once the day's run is done

    // The target of Line as the day's run leaves it.
    const SwapTarget& TargetOf(const TargetPlan& line) const {
        return After[static_cast<size_t>(line.Target - 1)];
    }
};

// How the plan of a day is made.
enum class PlanMode {
    Run,   // the day's run is still to come: the rotations move on
    Done,  // the day's run has happened: each rotation stands where that run left it
};

// The swap screens of Target that count: its non-empty entries in list order. Gaps are never
// chosen, and LastCopied is a place among these.
std::vector<std::string> SwapScreensOf(const SwapTarget& target);

// Whether a run on List has work to do: some target switched on.
bool AnyTargetOn(const SwapList& list);

// Whether a run on List reads the holiday database: some target switched on and some (even a
// switched-off one) flagged for holidays.
bool RunNeedsHolidays(const SwapList& list);

// The plan of one day on List. Holidays: every switched-on holiday that falls on the day, in
// file order. A holiday whose screen is not there is passed over, as if switched off; of the
// others the first ten are handed out, the last found first, one to each switched-on flagged
// target in target order (a target without a name takes one too). The other targets rotate:
// Sequential moves LastCopied on by one (back to 1 past the last screen); Random draws with
// Draw a place other than LastCopied (with one screen, that one) and stores it; without Draw
// the draw is not made and LastCopied stays. In Done mode nothing moves: each rotation shows
// the entry at LastCopied. A swap screen that is not there is marked Missing. The holidays are
// filtered only when some switched-on target is flagged. Every screen is the one the board
// takes (FindBoardScreen): a screen in a type the board does not use is looked for in its
// types, and is not there when none has it.
DayPlan PlanDay(const SwapList& list, const std::vector<HolidayRecord>& holidays,
                const ScreenLookup& lookup, std::mt19937* draw, PlanMode mode);

// The days of the daily runs to come, day by day: a calendar of every year met (the holiday
// database resolved once per year) and the swap list moved on run by run.
struct RunCalendar {
    HolidayArray database;  // as loaded, not resolved (count 0: no holidays)
    // Each year met: its switched-on holidays, resolved, by date (month * 32 + day), and those
    // that fall on every Friday the 13th; each with its place in the file, in file order.
    using Placed = std::vector<std::pair<uint16_t, HolidayRecord>>;
    struct Year {
        std::map<int, Placed> byDate;
        Placed fridayThirteenth;
    };
    std::map<uint16_t, Year> years;
};

// The holidays of a day: the switched-on holidays of the calendar's database that fall on
// Date by the calendar of Date's year, in file order. A holiday falls on the day its date
// in that year is; a Friday-the-13th holiday on every Friday the 13th too (Date's weekday).
// The year is resolved the first time one of its days is asked for.
std::vector<HolidayRecord> HolidaysOfDay(RunCalendar& calendar, const SwapperToday& date);

// Whether the run of Date has happened: Date is Today and DoneToday (today's run has
// happened), so that its plan shows what that run left (PlanMode::Done).
bool RunDoneOn(const CalendarDate& date, const CalendarDate& today, bool doneToday);

// The day of the next daily run: Today, or tomorrow when DoneToday.
CalendarDate NextRunDay(const CalendarDate& today, bool doneToday);

// The plans of Count days from From on (not before Today), as the daily runs will make them.
// List is the swap list as it is now; DoneToday: today's run has happened, so the runs to come
// start tomorrow and Today shows what that run left (Done); else they start Today. The days
// between the first run to come and From are run through unseen, counted a year at a time
// (the runs of each year, and those on which each flagged target gets a holiday) rather than
// planned, to where the runs day by day would leave each rotation. Random draws are not made.
std::vector<DayPlan> PlanDays(const SwapList& list, RunCalendar& calendar,
                              const ScreenLookup& lookup, const CalendarDate& today, bool doneToday,
                              const CalendarDate& from, int count);

// The farthest day the options look at: ten years after today.
constexpr int64_t kMaxDaysAhead = 3653;

// Days since 1970-01-01 of a Gregorian date.
int64_t DayNumber(const CalendarDate& date);

// A real date's weekday as the run keeps it.
SwapperToday DayOf(const CalendarDate& date);
