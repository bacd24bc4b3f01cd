// The preview of the coming days.
#include "swapper/preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

#include "common/text.h"
#include "data/calendar.h"
#include "data/config.h"
#include "data/reports.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/lock.h"

namespace {

// The longest preview: three years.
constexpr int kMaxPreviewDays = 3 * 365 + 1;
constexpr int kDefaultPreviewDays = 15;
constexpr int kExitMissing = 10;
constexpr int kExitLocked = 12;

constexpr char kUsage[] =
    "usage: swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv]";

constexpr char kHelp[] =
    "usage: swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv]\n"
    "\n"
    "Shows what the daily runs would do on the coming days: the holidays of each day\n"
    "and the screen every switched-on target would get, continuing each sequential\n"
    "target's rotation day by day. Reads JUBILO.INI, JUBILO.SWP and JUBILO.DAT in the\n"
    "current directory and changes nothing.\n"
    "\n"
    "  --from YYYY-MM-DD  the first day (default today)\n"
    "  --days N           how many days, 1 to 1096 (default 15)\n"
    "  --format tsv       tab-separated rows with a header, for scripts\n"
    "\n"
    "Exit status: 0 shown; 2 a wrong command line; 10 a data file is missing or\n"
    "cannot be read; 12 another run holds this folder's lock.\n";

std::string Utf8(const std::string& cp437) {
    std::string out;
    for (char c : cp437) {
        const auto ch = static_cast<uint8_t>(c);
        if (ch < 0x20 || ch == 0x7f) {
            out += ' ';  // no byte of the data acts as a terminal code or a column break
        } else {
            out += platform::Cp437ToUtf8(ch);
        }
    }
    return out;
}

std::string IsoDate(const SwapperToday& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", date.Year, date.Month, date.Day);
    return text;
}

int ScreenCount(const SwapTarget& target) {
    int count = 0;
    for (const auto& screen : target.SwapScreens) count += screen.Empty() ? 0 : 1;
    return count;
}

// A random target's screens, each once, in list order.
std::vector<std::string> RandomScreens(const SwapTarget& target) {
    std::vector<std::string> screens;
    for (const auto& screen : target.SwapScreens) {
        if (screen.Empty()) continue;
        const std::string name = screen.Text();
        if (std::find(screens.begin(), screens.end(), name) == screens.end()) {
            screens.push_back(name);
        }
    }
    return screens;
}

std::string Join(const std::vector<std::string>& parts, const std::string& gap) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : gap) + part;
    return out;
}

// The holidays of a day as one text: "-" for none; a holiday no target gets is marked.
std::string HolidayColumn(const PreviewDay& day) {
    std::vector<std::string> names;
    const int unhanded = static_cast<int>(day.Holidays.size()) - day.Handed;
    for (size_t n = 0; n < day.Holidays.size(); ++n) {
        std::string name = Utf8(day.Holidays[n].HolidayName.Text());
        if (static_cast<int>(n) < unhanded) name += " (no target)";
        names.push_back(name);
    }
    return names.empty() ? "-" : Join(names, "; ");
}

std::string Pad(const std::string& text, size_t width) {
    // Width in characters: the UTF-8 continuation bytes take no column.
    size_t columns = 0;
    for (char c : text) columns += (static_cast<uint8_t>(c) & 0xC0) == 0x80 ? 0 : 1;
    return columns >= width ? text + " " : text + std::string(width - columns, ' ');
}

}  // namespace

PreviewDay PreviewOneDay(SwapList& list, const TodaysHolidayList& holidays,
                         const SwapperToday& date) {
    PreviewDay day;
    day.Date = date;
    for (int16_t n = 0; n < holidays.Count; ++n) {
        day.Holidays.push_back(holidays.Holidays[static_cast<size_t>(n)]);
    }
    int16_t left = holidays.Count;
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        SwapTarget& target = list[i];
        if (target.OnOffSwitch != 1) continue;
        PreviewTarget line;
        line.Target = static_cast<int>(i) + 1;
        line.Name = target.TargetFileName.Text();
        line.Count = ScreenCount(target);
        if (target.FlaggedForHoliday == 1 && left > 0) {
            --left;
            const HolidayRecord& holiday = holidays.Holidays[static_cast<size_t>(left)];
            line.Kind = PreviewKind::Holiday;
            line.Screen = holiday.ScreenTitle.Text();
            line.HolidayName = holiday.HolidayName.Text();
            ++day.Handed;
        } else if (target.SequenceType == 0) {
            line.Kind = PreviewKind::Random;
        } else {
            const int next = target.LastCopied + 1;
            target.LastCopied = static_cast<uint8_t>(next > line.Count ? 1 : next);
            line.Kind = PreviewKind::Sequential;
            line.Entry = target.LastCopied;
            line.Screen = target.SwapScreens[target.LastCopied - 1u].Text();
        }
        if (!target.TargetFileName.Empty()) day.Targets.push_back(line);
    }
    return day;
}

std::vector<PreviewDay> PreviewDays(SwapList list, const HolidayArray& database,
                                    const SwapperToday& from, int days) {
    const uint16_t savedYear = CurrentYear;
    std::map<uint16_t, HolidayArray> byYear;  // the database resolved for each year met
    std::vector<PreviewDay> out;
    CalendarDate date{from.Year, from.Month, from.Day};
    for (int n = 0; n < days; ++n) {
        const SwapperToday today{date.Year, date.Month, date.Day, DayOfWeek(date)};
        auto found = byYear.find(today.Year);
        if (found == byYear.end()) {
            HolidayArray resolved = database;
            CurrentYear = today.Year;
            if (resolved.count > 0) ResolveHolidayDates(resolved);
            found = byYear.emplace(today.Year, std::move(resolved)).first;
        }
        out.push_back(PreviewOneDay(list, HolidaysOn(found->second, today), today));
        AddDays(date, 1);
    }
    CurrentYear = savedYear;
    return out;
}

std::string PreviewText(const std::vector<PreviewDay>& days, const SwapList& list) {
    std::string out;
    if (!days.empty()) {
        out += "Preview of " + std::to_string(days.size()) + (days.size() == 1 ? " day" : " days") +
               " from " + DayName(days.front().Date.DayOfWeek) + " " + IsoDate(days.front().Date) +
               "\n";
    }
    bool randomHeading = false;
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        const SwapTarget& target = list[i];
        if (target.OnOffSwitch != 1 || target.TargetFileName.Empty() || target.SequenceType != 0)
            continue;
        if (!randomHeading) out += "\nRandom targets draw one of their screens each day:\n";
        randomHeading = true;
        const std::vector<std::string> screens = RandomScreens(target);
        out += "  " + Pad(Utf8(target.TargetFileName.Text()), 9) + "one of " +
               std::to_string(ScreenCount(target)) + ": " + Utf8(Join(screens, " ")) + "\n";
    }
    for (const PreviewDay& day : days) {
        out += "\n" + IsoDate(day.Date) + "  " + Pad(DayName(day.Date.DayOfWeek), 10) +
               HolidayColumn(day) + "\n";
        if (day.Targets.empty()) out += "  (no switched-on target)\n";
        for (const PreviewTarget& line : day.Targets) {
            out += "  " + Pad(Utf8(line.Name), 9);
            switch (line.Kind) {
                case PreviewKind::Holiday:
                    out += Pad(Utf8(line.Screen), 13) + "holiday: " + Utf8(line.HolidayName);
                    break;
                case PreviewKind::Sequential:
                    out += Pad(line.Screen.empty() ? "(no screen)" : Utf8(line.Screen), 13) +
                           "in turn, " + std::to_string(line.Entry) + " of " +
                           std::to_string(line.Count);
                    break;
                case PreviewKind::Random:
                    out += Pad("one of " + std::to_string(line.Count), 13) + "at random";
                    break;
            }
            // A name the run refuses, or a screen it looks for in vain, shows as it is.
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += "\n";
        }
    }
    return out;
}

std::string PreviewTsv(const std::vector<PreviewDay>& days, const SwapList& list) {
    std::string out = "date\tweekday\tholidays\ttarget\tkind\tscreen\n";
    for (const PreviewDay& day : days) {
        std::vector<std::string> holidays;
        for (const HolidayRecord& holiday : day.Holidays) {
            holidays.push_back(Utf8(holiday.HolidayName.Text()));
        }
        const std::string lead =
            IsoDate(day.Date) + "\t" + DayName(day.Date.DayOfWeek) + "\t" + Join(holidays, "; ");
        if (day.Targets.empty()) out += lead + "\t\t\t\n";
        for (const PreviewTarget& line : day.Targets) {
            std::string kind = "sequential";
            std::string screen = Utf8(line.Screen);
            if (line.Kind == PreviewKind::Holiday) kind = "holiday";
            if (line.Kind == PreviewKind::Random) {
                kind = "random";
                std::vector<std::string> screens;
                for (const std::string& name :
                     RandomScreens(list[static_cast<size_t>(line.Target - 1)])) {
                    screens.push_back(Utf8(name));
                }
                screen = Join(screens, ",");
            }
            out += lead + "\t" + Utf8(line.Name) + "\t" + kind + "\t" + screen + "\n";
        }
    }
    return out;
}

bool ParseIsoDate(const std::string& text, SwapperToday& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const auto year = static_cast<uint16_t>(std::stoi(text.substr(0, 4)));
    const auto month = static_cast<uint16_t>(std::stoi(text.substr(5, 2)));
    const auto day = static_cast<uint16_t>(std::stoi(text.substr(8, 2)));
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > MonthLength(month, year)) {
        return false;
    }
    date = SwapperToday{year, month, day, DayOfWeek(CalendarDate{year, month, day})};
    return true;
}

namespace {

[[noreturn]] void UsageError(const std::string& why) {
    std::cerr << "swapper: " << why << "\n" << kUsage << "\n";
    std::exit(platform::kExitUsage);
}

void ReportToStandardError(const std::string& text) {
    std::cerr << Utf8(text) << "\n";
}

}  // namespace

bool ReadBoard(ConfigRecord& config, SwapList& list, HolidayArray& holidays, bool& haveHolidays) {
    // The lock only while reading, and only when a lock file is there to take: none is made.
    bool locked = false;
    if (FileExists(platform::kLockFileName)) {
        if (platform::LockDataFolder(platform::kDataWriteWaitMs) != platform::LockResult::Held) {
            std::cerr << "Another swapper run is at work in this folder: try again later.\n";
            return false;
        }
        locked = true;
    }
    LoadConfig(config);
    LoadSwapList(list);
    haveHolidays = LoadHolidays(holidays);
    if (locked) platform::UnlockDataFolder();
    return true;
}

int RunPreview(int argc, char** argv) {
    platform::AnswerHelpAndVersion(argc, argv, "swapper", kHelp);
    SwapperToday from{};
    bool haveFrom = false;
    int days = kDefaultPreviewDays;
    bool tsv = false;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option != "--from" && option != "--days" && option != "--format") {
            UsageError("unknown option " + option);
        }
        if (i + 1 >= argc) UsageError(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--from") {
            if (!ParseIsoDate(value, from))
                UsageError("--from " + value + ": not a date YYYY-MM-DD");
            haveFrom = true;
        } else if (option == "--days") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > kMaxPreviewDays) {
                UsageError("--days " + value + ": from 1 to " + std::to_string(kMaxPreviewDays) +
                           " (three years)");
            }
            days = static_cast<int>(n);
        } else {
            if (value != "tsv" && value != "text")
                UsageError("--format " + value + ": text or tsv");
            tsv = value == "tsv";
        }
    }
    if (!haveFrom) {
        const platform::DosDate today = platform::GetDate();
        from = SwapperToday{today.year, today.month, today.day, today.dayOfWeek};
    }
    SetDataReports(DataReports{ReportToStandardError, nullptr});
    // Nothing is made: a missing file is named, not created with defaults.
    for (const char* name : {kConfigFileName, kSwapFileName}) {
        if (!FileExists(name)) {
            std::cerr << name << " not found in this folder: nothing to preview.\n";
            return kExitMissing;
        }
    }
    ConfigRecord config;
    SwapList list{};
    HolidayArray database;
    bool haveHolidays = false;
    if (!ReadBoard(config, list, database, haveHolidays)) return kExitLocked;
    bool enabled = false;
    bool flagged = false;
    for (const SwapTarget& target : list) {
        enabled = enabled || target.OnOffSwitch == 1;
        flagged = flagged || target.FlaggedForHoliday == 1;
    }
    if (!haveHolidays && enabled && flagged) {
        std::cerr << "The run would stop on the holiday database and swap nothing.\n";
        return kExitMissing;
    }
    const std::vector<PreviewDay> preview = PreviewDays(list, database, from, days);
    std::cout << (tsv ? PreviewTsv(preview, list) : PreviewText(preview, list));
    std::cout.flush();
    return std::cout ? 0 : 1;
}
