// The rule of the day and the days of the runs to come.
#include "swapper/plan.h"

namespace {

// The first up to ten holidays whose screens are not missing, and those that are.
void TakeHolidays(const std::vector<HolidayRecord>& holidays, const ScreenLookup& lookup,
                  bool filter, DayPlan& plan) {
    for (const HolidayRecord& holiday : holidays) {
        if (plan.Holidays.size() >= static_cast<size_t>(kMaxTodaysHolidays)) break;
        if (filter && lookup(holiday.ScreenTitle.Text()).state == ScreenState::Missing) {
            plan.PassedOver.push_back(holiday);
            continue;
        }
        plan.Holidays.push_back(holiday);
    }
}

}  // namespace

std::vector<std::string> SwapScreensOf(const SwapTarget& target) {
    std::vector<std::string> screens;
    for (const auto& screen : target.SwapScreens) {
        if (!screen.Empty()) screens.push_back(screen.Text());
    }
    return screens;
}

void TakeScreen(TargetPlan& line, const std::string& named, const ScreenLookup& lookup) {
    const BoardScreen found = lookup(named);
    line.Missing = found.state == ScreenState::Missing;
    line.Foreign = found.foreign;
    // A screen that is not there is named as the data names it.
    line.Screen = found.name.empty() || line.Missing ? named : found.name;
    line.Named = line.Screen == named ? "" : named;
    line.Sibling = found.sibling;
}

bool AnyTargetOn(const SwapList& list) {
    for (const SwapTarget& target : list) {
        if (target.OnOffSwitch == 1) return true;
    }
    return false;
}

bool RunNeedsHolidays(const SwapList& list) {
    bool flagged = false;
    for (const SwapTarget& target : list) flagged = flagged || target.FlaggedForHoliday == 1;
    return flagged && AnyTargetOn(list);
}

namespace {

// PlanDay with List moved on in place and Plan's After left alone: the days run through
// unseen cost no copy of the list.
void PlanDayInto(SwapList& list, const std::vector<HolidayRecord>& holidays,
                 const ScreenLookup& lookup, std::mt19937* draw, PlanMode mode, DayPlan& plan) {
    plan.Holidays.clear();
    plan.PassedOver.clear();
    plan.Handed = 0;
    plan.Targets.clear();
    bool flaggedOn = false;
    for (const SwapTarget& target : list) {
        flaggedOn = flaggedOn || (target.OnOffSwitch == 1 && target.FlaggedForHoliday == 1);
    }
    TakeHolidays(holidays, lookup, flaggedOn, plan);
    size_t left = plan.Holidays.size();
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        SwapTarget& target = list[i];
        if (target.OnOffSwitch != 1) continue;
        TargetPlan line;
        line.Target = static_cast<int>(i) + 1;
        const std::vector<std::string> screens = SwapScreensOf(target);
        line.Count = static_cast<int>(screens.size());
        if (target.FlaggedForHoliday == 1 && left > 0) {
            const HolidayRecord& holiday = plan.Holidays[--left];
            line.Kind = PlanKind::Holiday;
            TakeScreen(line, holiday.ScreenTitle.Text(), lookup);
            line.HolidayName = holiday.HolidayName.Text();
            ++plan.Handed;
            plan.Targets.push_back(line);
            continue;
        }
        const int count = line.Count;
        line.Kind = target.SequenceType == 0 ? PlanKind::Random : PlanKind::Sequential;
        if (mode == PlanMode::Done) {
            line.Entry =
                target.LastCopied >= 1 && target.LastCopied <= count ? target.LastCopied : 0;
        } else if (line.Kind == PlanKind::Random) {
            if (draw != nullptr) {
                int r = 1;
                if (count > 1) {
                    std::uniform_int_distribution<int> pick(1, count);
                    do {
                        r = pick(*draw);
                    } while (r == target.LastCopied);
                }
                target.LastCopied = static_cast<uint8_t>(r);
                line.Entry = count > 0 ? r : 0;
            }
        } else {
            const int next = target.LastCopied + 1;
            target.LastCopied = static_cast<uint8_t>(next > count ? 1 : next);
            line.Entry = count > 0 ? target.LastCopied : 0;
        }
        if (count == 0) line.Kind = PlanKind::None;
        if (line.Entry > 0) {
            TakeScreen(line, screens[static_cast<size_t>(line.Entry - 1)], lookup);
        }
        plan.Targets.push_back(line);
    }
}

}  // namespace

DayPlan PlanDay(const SwapList& list, const std::vector<HolidayRecord>& holidays,
                const ScreenLookup& lookup, std::mt19937* draw, PlanMode mode) {
    DayPlan plan;
    plan.After = list;
    PlanDayInto(plan.After, holidays, lookup, draw, mode, plan);
    return plan;
}

int64_t DayNumber(const CalendarDate& date) {
    int64_t y = date.Year;
    const int64_t m = date.Month;
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.Day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

SwapperToday DayOf(const CalendarDate& date) {
    return SwapperToday{date.Year, date.Month, date.Day, DayOfWeek(date)};
}

std::vector<HolidayRecord> HolidaysOfDay(RunCalendar& calendar, const SwapperToday& date) {
    if (calendar.database.count == 0) return {};
    auto year = calendar.years.find(date.Year);
    if (year == calendar.years.end()) {
        const HolidayArray resolved = ResolveHolidayDates(calendar.database, date.Year);
        RunCalendar::Year days;
        for (uint16_t n = 1; n <= resolved.count; ++n) {
            const HolidayRecord record = GetHoliday(resolved, n);
            if (record.OnOffSwitch != 1) continue;
            if (HasFridayThirteenthCode(record)) days.fridayThirteenth.emplace_back(n, record);
            days.byDate[record.Month * 32 + record.Day].emplace_back(n, record);
        }
        year = calendar.years.emplace(date.Year, std::move(days)).first;
    }
    const RunCalendar::Year& days = year->second;
    static const RunCalendar::Placed kNone;
    const auto on = days.byDate.find(date.Month * 32 + date.Day);
    const RunCalendar::Placed& dated = on == days.byDate.end() ? kNone : on->second;
    const RunCalendar::Placed& friday =
        date.Day == 13 && date.DayOfWeek == 5 ? days.fridayThirteenth : kNone;
    // The two lists merged in file order, each holiday once.
    std::vector<HolidayRecord> found;
    size_t i = 0;
    size_t k = 0;
    while (i < dated.size() || k < friday.size()) {
        const bool fromDated =
            k == friday.size() || (i < dated.size() && dated[i].first <= friday[k].first);
        const auto& next = fromDated ? dated[i] : friday[k];
        if (fromDated && k < friday.size() && friday[k].first == next.first) ++k;
        found.push_back(next.second);
        if (fromDated) {
            ++i;
        } else {
            ++k;
        }
    }
    return found;
}

std::vector<DayPlan> PlanDays(const SwapList& list, RunCalendar& calendar,
                              const ScreenLookup& lookup, const CalendarDate& today, bool doneToday,
                              const CalendarDate& from, int count) {
    std::vector<DayPlan> plans;
    SwapList state = list;
    CalendarDate date{today.Year, today.Month, today.Day};
    const CalendarDate first{from.Year, from.Month, from.Day};
    if (DayNumber(first) < DayNumber(date)) return plans;  // a past day's run is not known
    bool showing = date == first;
    DayPlan unseen;  // the plan of a day before From, made and dropped
    while (static_cast<int>(plans.size()) < count) {
        const bool done = doneToday && date == CalendarDate{today.Year, today.Month, today.Day};
        const PlanMode mode = done ? PlanMode::Done : PlanMode::Run;
        if (showing) {
            plans.push_back(
                PlanDay(state, HolidaysOfDay(calendar, DayOf(date)), lookup, nullptr, mode));
            state = plans.back().After;
        } else {
            PlanDayInto(state, HolidaysOfDay(calendar, DayOf(date)), lookup, nullptr, mode, unseen);
        }
        AddDays(date, 1);
        showing = showing || date == first;
    }
    return plans;
}
