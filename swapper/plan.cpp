// The rule of the day and the days of the runs to come.
#include "swapper/plan.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The entry a sequential target copies next after LastCopied, of Count screens: the next
// one, and back to 1 past the last (and from any place outside the list).
uint8_t NextInTurn(uint8_t lastCopied, int count) {
    const int next = lastCopied + 1;
    return static_cast<uint8_t>(next > count ? 1 : next);
}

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
            target.LastCopied = NextInTurn(target.LastCopied, count);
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

namespace {

// The switched-on holidays of Year by date, resolved the first time the year is met.
const RunCalendar::Year& YearOf(RunCalendar& calendar, uint16_t year) {
    auto found = calendar.years.find(year);
    if (found == calendar.years.end()) {
        const HolidayArray resolved = ResolveHolidayDates(calendar.database, year);
        RunCalendar::Year days;
        for (uint16_t n = 1; n <= resolved.count; ++n) {
            const HolidayRecord record = GetHoliday(resolved, n);
            if (record.OnOffSwitch != 1) continue;
            if (HasFridayThirteenthCode(record)) days.fridayThirteenth.emplace_back(n, record);
            days.byDate[record.Month * 32 + record.Day].emplace_back(n, record);
        }
        found = calendar.years.emplace(year, std::move(days)).first;
    }
    return found->second;
}

}  // namespace

std::vector<HolidayRecord> HolidaysOfDay(RunCalendar& calendar, const SwapperToday& date) {
    if (calendar.database.count == 0) return {};
    const RunCalendar::Year& days = YearOf(calendar, date.Year);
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

bool RunDoneOn(const CalendarDate& date, const CalendarDate& today, bool doneToday) {
    return doneToday && date == today;
}

CalendarDate NextRunDay(const CalendarDate& today, bool doneToday) {
    CalendarDate next = today;
    if (doneToday) AddDays(next, 1);
    return next;
}

namespace {

// Rotation by Runs runs of the rule of the day, as that many days of PlanDayInto leave it:
// Sequential moves on by one a run (back to 1 past the last screen, and from any place
// outside the list to 1), Random without a draw stays.
void Rotate(SwapTarget& target, int64_t runs) {
    if (runs <= 0 || target.SequenceType == 0) return;
    const int count = static_cast<int>(SwapScreensOf(target).size());
    const int first = NextInTurn(target.LastCopied, count);
    target.LastCopied =
        static_cast<uint8_t>(count == 0 ? 1 : (first - 1 + (runs - 1) % count) % count + 1);
}

// The switched-on holidays of a database as the days run through unseen need them: what of
// each does not change from year to year, its screen looked up only when a day asks.
class HolidayCounter {
  public:
    // Wanted: the most holidays a day hands out that can matter (the flagged targets).
    HolidayCounter(const HolidayArray& database, const ScreenLookup& lookup, int wanted)
        : database_(database), lookup_(lookup), wanted_(wanted) {
        const size_t whole = database.bytes.size() / kHolidayRecordSize;
        const auto count = static_cast<uint16_t>(std::min<size_t>(database.count, whole));
        for (uint16_t n = 1; n <= count; ++n) {
            const HolidayRecord record = GetHoliday(database, n);
            if (record.OnOffSwitch != 1) continue;
            on_.push_back(n);
            if (HasFridayThirteenthCode(record)) friday_.push_back(n);
        }
        there_.assign(static_cast<size_t>(count) + 1, -1);
    }

    bool Any() const { return !on_.empty(); }

    // Holidays[K] counts the days of Year from From up to (not including) To, as day numbers,
    // on which more than K holidays are handed out (at most Wanted counted): each day's first ten in file order whose
    // screens are there, those falling on its date by the year's calendar and, on a Friday
    // the 13th, those of the Friday-the-13th code, each once.
    template <size_t N>
    void CountYear(uint16_t year, int64_t from, int64_t to, std::array<int64_t, N>& holidays) {
        const HolidayArray resolved = ResolveHolidayDates(database_, year);
        // Date * 1024 + place in the file: sorted, each date's holidays in file order.
        std::vector<uint32_t> dated;
        dated.reserve(on_.size());
        for (const uint16_t n : on_) {
            const uint8_t* bytes = HolidayBytes(resolved, n);
            const uint32_t month = GetU16(bytes + holiday_layout::kMonth);
            const uint32_t day = GetU16(bytes + holiday_layout::kDay);
            if (Within(year, month, day, from, to)) dated.push_back((month * 32 + day) * 1024 + n);
        }
        std::sort(dated.begin(), dated.end());
        std::vector<uint16_t> fridays;  // the year's Fridays the 13th in range, as month * 32 + 13
        if (!friday_.empty()) {
            for (uint16_t month = 1; month <= 12; ++month) {
                if (DayOfWeek(CalendarDate{year, month, 13}) == 5 &&
                    Within(year, month, 13, from, to)) {
                    fridays.push_back(static_cast<uint16_t>(month * 32 + 13));
                }
            }
        }
        auto count = [&](int handed) {
            handed = std::min(handed, static_cast<int>(N));
            for (int k = 0; k < handed; ++k) ++holidays[static_cast<size_t>(k)];
        };
        size_t i = 0;
        size_t f = 0;
        while (i < dated.size() || f < fridays.size()) {
            const uint32_t date = i < dated.size() ? dated[i] / 1024 : UINT32_MAX;
            const bool friday = f < fridays.size() && fridays[f] <= date;
            const uint32_t key = friday ? fridays[f] : date;
            int handed = 0;
            size_t end = i;
            for (; end < dated.size() && dated[end] / 1024 == key; ++end) {
                if (handed < wanted_ && There(static_cast<uint16_t>(dated[end] % 1024))) ++handed;
            }
            if (friday) {
                for (const uint16_t n : friday_) {
                    bool twice = false;
                    for (size_t k = i; k < end; ++k) twice = twice || dated[k] % 1024 == n;
                    if (handed < wanted_ && !twice && There(n)) ++handed;
                }
                ++f;
            }
            i = end;
            count(handed);
        }
    }

  private:
    // Whether Month/Day is a date of Year whose day number is From or later and before To.
    static bool Within(uint16_t year, uint32_t month, uint32_t day, int64_t from, int64_t to) {
        if (month < 1 || month > 12 || day < 1 || day > MonthLength(month, year)) {
            return false;  // no date, or one the year does not have: never a run's day
        }
        const int64_t n = DayNumber(
            CalendarDate{year, static_cast<uint16_t>(month), static_cast<uint16_t>(day)});
        return n >= from && n < to;
    }

    bool There(uint16_t n) {
        int8_t& known = there_[n];
        if (known < 0) {
            const std::string title = GetHoliday(database_, n).ScreenTitle.Text();
            known = lookup_(title).state == ScreenState::Missing ? 0 : 1;
        }
        return known == 1;
    }

    const HolidayArray& database_;
    const ScreenLookup& lookup_;
    const int wanted_;
    std::vector<uint16_t> on_;      // the switched-on holidays' places in the file
    std::vector<uint16_t> friday_;  // those of them with the Friday-the-13th code
    std::vector<int8_t> there_;     // by place: whether its screen is there (-1: not asked)
};

// List moved on by the daily runs of the days from First up to (not including) Last, as
// PlanDayInto would move it day by day, counted a year at a time: the runs of the year, and
// on how many of them each flagged target got a holiday. A run hands its day's holidays to
// the first of the switched-on flagged targets in target order, one each, so the K-th of
// them gets one on the days with more than K holidays; the holidays are looked at only on
// the days they fall on.
void RunThrough(SwapList& list, const HolidayArray& database, const ScreenLookup& lookup,
                const CalendarDate& first, const CalendarDate& last) {
    const int64_t from = DayNumber(first);
    const int64_t to = DayNumber(last);
    if (to <= from) return;
    // The place of each switched-on flagged target among them; -1 for the others.
    std::array<int, kSwapTargetCount> rank{};
    int flagged = 0;
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        const SwapTarget& target = list[i];
        rank[i] = target.OnOffSwitch == 1 && target.FlaggedForHoliday == 1 ? flagged++ : -1;
    }
    // Holidays[K]: the runs with more than K holidays handed out.
    std::array<int64_t, kMaxTodaysHolidays> holidays{};
    if (flagged > 0 && database.count > 0) {
        HolidayCounter counter(database, lookup, flagged);
        for (uint16_t year = first.Year; counter.Any() && year <= last.Year; ++year) {
            counter.CountYear(year, from, to, holidays);
        }
    }
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        SwapTarget& target = list[i];
        if (target.OnOffSwitch != 1) continue;
        const bool takes = rank[i] >= 0 && rank[i] < kMaxTodaysHolidays;
        Rotate(target, (to - from) - (takes ? holidays[static_cast<size_t>(rank[i])] : 0));
    }
}

}  // namespace

std::vector<DayPlan> PlanDays(const SwapList& list, RunCalendar& calendar,
                              const ScreenLookup& lookup, const CalendarDate& today, bool doneToday,
                              const CalendarDate& from, int count) {
    std::vector<DayPlan> plans;
    SwapList state = list;
    const CalendarDate day0{today.Year, today.Month, today.Day};
    CalendarDate date{from.Year, from.Month, from.Day};
    if (DayNumber(date) < DayNumber(day0)) return plans;  // a past day's run is not known
    // The days before From are run through unseen, counted rather than planned.
    const CalendarDate next = NextRunDay(day0, doneToday);
    if (DayNumber(next) < DayNumber(date)) {
        RunThrough(state, calendar.database, lookup, next, date);
    }
    while (static_cast<int>(plans.size()) < count) {
        const PlanMode mode = RunDoneOn(date, day0, doneToday) ? PlanMode::Done : PlanMode::Run;
        plans.push_back(
            PlanDay(state, HolidaysOfDay(calendar, DayOf(date)), lookup, nullptr, mode));
        state = plans.back().After;
        AddDays(date, 1);
    }
    return plans;
}
