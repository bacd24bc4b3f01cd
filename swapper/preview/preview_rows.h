// The coming days as the previews show them: the plans of the days (PlanDays) turned once
// into rows, a row per day and switched-on target with a name (its kind, its screens as the
// board takes them, their flavours and what is to note), with each day's holidays. The text,
// the tab-separated rows and the web page only format these rows.
#pragma once

#include <string>
#include <vector>

#include "data/holidays.h"
#include "data/screens.h"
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

// A screen of a row, as the board takes it (TakeScreen). Texts as the data has them (code
// page 437).
struct RowScreen {
    std::string name;     // as the board takes it; as the data names it when it is not there
    std::string named;    // its flavour as the data names it, when that differs from Name
    std::string sibling;  // the flavour of the other text type written beside it, if any
    bool missing = false;
    bool foreign = false;  // missing, and there only under a type the board does not use
};

// What one switched-on target with a name gets on a day.
struct PreviewRow {
    int target = 0;    // 1 to 20
    std::string name;  // its file name
    PlanKind kind = PlanKind::None;
    int entry = 0;        // Sequential, Random: the place of its screen (0: not drawn)
    int count = 0;        // its swap screens (the non-empty entries)
    std::string holiday;  // Holiday: whose screen it is
    // The day's screen (OneScreen); for a random target not drawn, each of its screens once
    // (RandomScreens); none for None.
    std::vector<RowScreen> screens;

    // Whether the row shows the one screen of the day: not None, not a random draw not made.
    bool OneScreen() const {
        return kind != PlanKind::None && !(kind == PlanKind::Random && entry == 0);
    }
    // The note of the day's screen that is not there: the target keeps its old display files.
    bool KeepsOldFiles() const { return OneScreen() && screens.front().missing; }
};

// One holiday of a day.
struct RowHoliday {
    enum class Fate {
        Handed,      // a flagged target gets its screen
        NoTarget,    // handed out, but to no target: more holidays than flagged targets
        PassedOver,  // its screen is not there
    };
    std::string name;
    std::string screen;
    Fate fate = Fate::Handed;
};

// One day's rows.
struct PreviewDayRows {
    SwapperToday date;
    bool done = false;                 // today, whose run has happened
    std::vector<RowHoliday> holidays;  // handed out in file order, then those passed over
    std::vector<PreviewRow> targets;   // in target order
};

// The rows of the preview, and, for the text, every switched-on random target with a name and
// screens (each with all of its screens once): a random draw is not foretold.
struct PreviewTable {
    std::vector<PreviewRow> randomTargets;
    std::vector<PreviewDayRows> days;
};

// Days turned into rows: List is the swap list the preview started from (the random targets'
// screens), Lookup tells how the board takes each random target's screens.
PreviewTable PreviewRows(const std::vector<PreviewDay>& days, const SwapList& list,
                         const ScreenLookup& lookup);

// What the previews say of a day whose run has happened.
inline constexpr char kTodaysRunDone[] = "Today's run is done: today shows what it put in place.";

// Data-file text (code page 437) in the locale's character set, or in UTF-8; its control
// characters as blanks, so that no byte of the data acts as a terminal code or a column break.
std::string DataFileText(const std::string& cp437, bool utf8);

// A random target's screens, each once, in list order.
std::vector<std::string> RandomScreens(const SwapTarget& target);

// The holidays of a day as one text (in UTF-8, or the locale's set): "-" for none; a holiday
// no target gets is marked, and one passed over because its screen is not there.
std::string HolidayColumn(const PreviewDayRows& day, bool utf8);

// Reads "YYYY-MM-DD" as a real date (year 1900 to 9999) into Date, with its weekday.
bool ParseIsoDate(const std::string& text, SwapperToday& date);

// "YYYY-MM-DD".
std::string IsoDate(const SwapperToday& date);
