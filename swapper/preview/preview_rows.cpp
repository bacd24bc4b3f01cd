// The coming days as rows.
#include "swapper/preview/preview_rows.h"

#include <algorithm>
#include <utility>

#include "data/calendar.h"
#include "data/isodate.h"
#include "platform/cp437.h"

namespace {

// Turns the day plans into the rows that the preview formats share, and holds the text helpers
// those formats use. PreviewDays comes first: it pairs each plan from PlanDays with its date and
// whether that day's run is done. PreviewRows then takes those days and builds the table, going
// through DayRowsOf for a day and RowOf for a target. No state is kept between calls, so the same
// swap list and lookup have to be passed to both steps. Row texts stay in code page 437 until
// DataFileText converts them for output.
std::string Join(const std::vector<std::string>& parts, const std::string& gap) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : gap) + part;
    return out;
}

RowScreen RowScreenOf(const TargetPlan& line) {
    // The values go in by position, so their order must follow the fields of RowScreen: two
    // swapped strings or flags would still compile.
    return RowScreen{line.Screen, line.Named, line.Sibling, line.Missing, line.Foreign};
}

// Screen Named as the board takes it, by the day's rule's own TakeScreen.
RowScreen LookedUp(const std::string& named, const ScreenLookup& lookup) {
    TargetPlan line;
    TakeScreen(line, named, lookup);
    return RowScreenOf(line);
}

// A random target's screens, not drawn: each once, as the board takes it.
std::vector<RowScreen> RandomRowScreens(const SwapTarget& target, const ScreenLookup& lookup) {
    std::vector<RowScreen> screens;
    for (const std::string& name : RandomScreens(target)) screens.push_back(LookedUp(name, lookup));
    return screens;
}

PreviewRow RowOf(const TargetPlan& line, const std::string& name, const SwapList& list,
                 const ScreenLookup& lookup) {
    PreviewRow row;
    row.target = line.Target;
    row.name = name;
    row.kind = line.Kind;
    row.entry = line.Entry;
    row.count = line.Count;
    row.holiday = line.HolidayName;
    // OneScreen reads kind and entry, so both must be set by now. KeepsOldFiles later takes the
    // front of screens, which is why a one-screen row gets its screen here even when that is
    // missing.
    if (row.OneScreen()) {
        row.screens.push_back(RowScreenOf(line));
    } else if (row.kind == PlanKind::Random) {
        // Target counts from 1 and the list from 0: target 1 reads list[0].
        row.screens = RandomRowScreens(list[static_cast<size_t>(line.Target - 1)], lookup);
    }
    return row;
}

PreviewDayRows DayRowsOf(const PreviewDay& day, const SwapList& list, const ScreenLookup& lookup) {
    PreviewDayRows rows;
    rows.date = day.Date;
    rows.done = day.Done;
    // The holidays left without a target are the first ones in the list. With 5 holidays and 3
    // handed out this is 2, so places 0 and 1 become NoTarget and places 2 to 4 Handed.
    const int unhanded = static_cast<int>(day.Plan.Holidays.size()) - day.Plan.Handed;
    for (size_t n = 0; n < day.Plan.Holidays.size(); ++n) {
        const HolidayRecord& holiday = day.Plan.Holidays[n];
        rows.holidays.push_back(RowHoliday{holiday.HolidayName.Text(), holiday.ScreenTitle.Text(),
                                           static_cast<int>(n) < unhanded
                                               ? RowHoliday::Fate::NoTarget
                                               : RowHoliday::Fate::Handed});
    }
    for (const HolidayRecord& passed : day.Plan.PassedOver) {
        rows.holidays.push_back(RowHoliday{passed.HolidayName.Text(), passed.ScreenTitle.Text(),
                                           RowHoliday::Fate::PassedOver});
    }
    for (const TargetPlan& line : day.Plan.Targets) {
        const std::string name = day.Plan.TargetOf(line).TargetFileName.Text();
        if (!name.empty()) rows.targets.push_back(RowOf(line, name, list, lookup));
    }
    return rows;
}

}  // namespace

std::vector<PreviewDay> PreviewDays(const SwapList& list, const HolidayArray& database,
                                    const ScreenLookup& lookup, const SwapperToday& today,
                                    bool doneToday, const SwapperToday& from, int days) {
    RunCalendar calendar;
    calendar.database = database;
    const CalendarDate first{from.Year, from.Month, from.Day};
    const CalendarDate day0{today.Year, today.Month, today.Day};
    const std::vector<DayPlan> plans =
        PlanDays(list, calendar, lookup, day0, doneToday, first, days);
    std::vector<PreviewDay> out;
    // The date walks along with the plans, one day each, so plan n belongs to first plus n days.
    // AddDays changes it in place and must stay last in the loop, after Date and Done are taken
    // from it.
    CalendarDate date = first;
    for (const DayPlan& plan : plans) {
        PreviewDay day;
        day.Date = DayOf(date);
        day.Plan = plan;
        day.Done = RunDoneOn(date, day0, doneToday);
        out.push_back(std::move(day));
        AddDays(date, 1);
    }
    return out;
}

PreviewTable PreviewRows(const std::vector<PreviewDay>& days, const SwapList& list,
                         const ScreenLookup& lookup) {
    PreviewTable table;
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        const SwapTarget& target = list[i];
        if (target.OnOffSwitch != 1 || target.TargetFileName.Empty() || target.SequenceType != 0)
            continue;
        PreviewRow row;
        row.target = static_cast<int>(i) + 1;
        row.name = target.TargetFileName.Text();
        row.kind = PlanKind::Random;
        // This counts entries, while screens holds each name once, so a screen listed twice makes
        // count larger than the number of screens.
        row.count = static_cast<int>(SwapScreensOf(target).size());
        row.screens = RandomRowScreens(target, lookup);
        if (!row.screens.empty()) table.randomTargets.push_back(std::move(row));
    }
    for (const PreviewDay& day : days) table.days.push_back(DayRowsOf(day, list, lookup));
    return table;
}

std::string DataFileText(const std::string& cp437, bool utf8) {
    std::string out;
    for (char c : cp437) {
        // Where char is signed, a byte from 0x80 up is negative and would pass the test below as a
        // control character: 0x81 would read as -127 and come out blank.
        const auto ch = static_cast<uint8_t>(c);
        if (ch < 0x20 || ch == 0x7f) {
            out += ' ';  // no byte of the data acts as a terminal code or a column break
        } else {
            out += (utf8 ? platform::Cp437ToUtf8(ch) : platform::Cp437ToLocale(ch));
        }
    }
    return out;
}

std::vector<std::string> RandomScreens(const SwapTarget& target) {
    std::vector<std::string> screens;
    for (const auto& screen : target.SwapScreens) {
        // An empty slot is skipped and does not end the list, as filled ones may follow it.
        if (screen.Empty()) continue;
        const std::string name = screen.Text();
        // Names are compared exactly as the data spells them, and the first occurrence sets the
        // order.
        if (std::find(screens.begin(), screens.end(), name) == screens.end()) {
            screens.push_back(name);
        }
    }
    return screens;
}

std::string HolidayColumn(const PreviewDayRows& day, bool utf8) {
    const auto text = [utf8](const std::string& cp437) { return DataFileText(cp437, utf8); };
    std::vector<std::string> names;
    for (const RowHoliday& holiday : day.holidays) {
        switch (holiday.fate) {
            case RowHoliday::Fate::Handed:
                names.push_back(text(holiday.name));
                break;
            case RowHoliday::Fate::NoTarget:
                names.push_back(text(holiday.name) + " (no target)");
                break;
            case RowHoliday::Fate::PassedOver:
                names.push_back(text(holiday.name) + " (passed over: " + text(holiday.screen) +
                                " is not there)");
                break;
        }
    }
    return names.empty() ? "-" : Join(names, "; ");
}

std::string IsoDate(const SwapperToday& date) {
    return IsoDateText(date.Year, date.Month, date.Day);
}

bool ParseIsoDate(const std::string& text, SwapperToday& date) {
    CalendarDate read;
    // On text that is no valid date the caller's date is left untouched.
    if (!ReadIsoDate(text, read)) return false;
    date = SwapperToday{read.Year, read.Month, read.Day, DayOfWeek(read)};
    return true;
}
