// swapper --show: the choice of the day's screen, its text and the command itself.
#include "swapper/show.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "common/text.h"
#include "data/calendar.h"
#include "data/config.h"
#include "data/holidays.h"
#include "data/names.h"
#include "data/reports.h"
#include "platform/child.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "swapper/extract.h"
#include "swapper/swap.h"

namespace {

constexpr const char* kExtractor = "PKUNZIP.Exe";
// The private folder in the system's temporary folder that the extractor writes into.
constexpr const char* kShowFolderPrefix = "jubilo-show-";
constexpr char kEscape = 0x1b;

// The farthest day shown: ten years ahead.
constexpr int64_t kMaxDaysAhead = 3653;

constexpr int kShowDone = 0;
constexpr int kShowNothing = 10;  // no data files, or no screen to show

constexpr char kShowUsage[] = "usage: swapper --show TARGET [--date YYYY-MM-DD]\n";
constexpr char kShowHelp[] =
    "usage: swapper --show TARGET [--date YYYY-MM-DD]\n"
    "\n"
    "Shows the screen that TARGET (its file name in any case, or its number 1 to 20)\n"
    "gets on the day given (default tomorrow), as a caller sees it: an ANSI screen\n"
    "with its colours, a plain one as text, without the board package's clear-screen\n"
    "code; a random target shows each of its screens under a heading. Without a\n"
    "terminal the text has no escape codes. Changes nothing in the board and takes no\n"
    "lock.\n"
    "\n"
    "Exit status: 0 shown; 2 an unknown target or a bad date; 10 nothing to show (no\n"
    "JUBILO.INI or JUBILO.SWP, the target switched off or without screens, a screen\n"
    "missing).\n";

int Usage(const std::string& why) {
    std::cerr << "swapper --show: " << why << "\n" << kShowUsage;
    return platform::kExitUsage;
}

// Days since 1970-01-01 of a Gregorian date.
int64_t DayNumber(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool ParseDate(const std::string& text, CalendarDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    date = CalendarDate{};
    date.Year = static_cast<uint16_t>(std::stoi(text.substr(0, 4)));
    date.Month = static_cast<uint16_t>(std::stoi(text.substr(5, 2)));
    date.Day = static_cast<uint16_t>(std::stoi(text.substr(8, 2)));
    return date.Year >= 1 && date.Month >= 1 && date.Month <= 12 && date.Day >= 1 &&
           date.Day <= MonthLength(date.Month, date.Year);
}

// Target TEXT: a number 1 to 20 or a target's file name in any case; 0 when none.
int FindTarget(const SwapList& list, const std::string& text) {
    if (!text.empty() && text.size() <= 2 &&
        text.find_first_not_of("0123456789") == std::string::npos) {
        const int n = std::stoi(text);
        return n >= 1 && n <= kSwapTargetCount ? n : 0;
    }
    const std::string wanted = platform::AsciiLower(text);
    for (int t = 1; t <= kSwapTargetCount; ++t) {
        const SwapTarget& target = list[static_cast<size_t>(t - 1)];
        if (!target.TargetFileName.Empty() &&
            platform::AsciiLower(target.TargetFileName.Text()) == wanted) {
            return t;
        }
    }
    return 0;
}

bool ReadHostFile(const std::string& host, std::string& bytes) {
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Runs the extractor with its output kept off the screen shown (its "not in the archive",
// before a loose screen is shown, would mislead); the lines that matter are this program's.
int RunQuietExtractor(const std::vector<std::string>& arguments, platform::ChildStatus& child) {
    std::fflush(stdout);
    std::cout.flush();
    std::cerr.flush();
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool quiet = savedOut >= 0 && savedErr >= 0 && null >= 0;
    if (quiet) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    const int err = platform::RunProgram(kExtractor, arguments, child);
    if (quiet) {
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
    }
    for (int fd : {null, savedOut, savedErr}) {
        if (fd >= 0) close(fd);
    }
    return err;
}

// Screen Name as stored: from the archive through the extractor into a private folder in the
// system's temporary folder (removed again), or as a loose file. False after a line on
// standard error.
bool ReadScreen(const std::string& name, std::string& bytes) {
    // The names the daily run refuses are not read either (no path, no wildcard, not the
    // archive itself).
    if (!UsableName(name) || IsArchiveName(name, Config.ArchiveFile.Text())) {
        std::cerr << "Refused file name '" << name << "': the daily run does not use it.\n";
        return false;
    }
    const std::string folder = FolderPath(Config.SourcePath.Text());
    const std::string archive = folder + Config.ArchiveFile.Text();
    if (!Config.ArchiveFile.Empty() && FileExists(archive)) {
        std::error_code ec;
        std::string temp = std::filesystem::temp_directory_path(ec).string();
        if (ec || temp.empty()) temp = "/tmp";
        std::string work;
        if (platform::MakeWorkFolder(temp, kShowFolderPrefix, work) != platform::kErrNone) {
            std::cerr << "No temporary folder for the screen in " << temp << "\n";
            return false;
        }
        const std::string archiveArgument =
            archive[0] == '-' ? ".\\" + archive : archive;  // never read as an option
        platform::ChildStatus child;
        const int err = RunQuietExtractor({"-en", "-o", archiveArgument, name, work + "/"}, child);
        bool had = false;
        bool notInArchive = false;
        if (err != platform::kErrNone) {
            std::cerr << "The extractor " << kExtractor << " could not be started\n";
        } else if (child.signalled ||
                   (child.exitCode != 0 && child.exitCode != kExtractorNotInArchive)) {
            std::cerr << "The extractor failed on " << name
                      << (child.signalled ? std::string(" (stopped)")
                                          : " (exit code " + std::to_string(child.exitCode) + ")")
                      << "\n";
        } else if (child.exitCode == kExtractorNotInArchive) {
            notInArchive = true;
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(work, ec)) {
                if (platform::AsciiLower(entry.path().filename().string()) ==
                    platform::AsciiLower(name)) {
                    had = ReadHostFile(entry.path().string(), bytes);
                }
            }
            if (!had) std::cerr << "The extractor left no " << name << "\n";
        }
        platform::RemoveWorkFolder(work);
        if (!notInArchive) return had;
    }
    std::string host;
    if (platform::ResolveDosPath(folder + name, host) == platform::kErrNone &&
        platform::HostEntryKind(host) == platform::EntryKind::File && ReadHostFile(host, bytes)) {
        return true;
    }
    std::cerr << (Config.ArchiveFile.Empty()
                      ? "Screen " + name + " is missing from " + Config.SourcePath.Text() + "!"
                      : "Screen " + name + " is not in " + Config.ArchiveFile.Text() + "!")
              << "\n";
    return false;
}

}  // namespace

std::string ScreenText(std::string_view bytes, bool keepEscapes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(bytes[i]);
        if (c == 0x1a) break;
        if (c == kEscape && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            while (end < bytes.size() && (static_cast<uint8_t>(bytes[end]) < 0x40 ||
                                          static_cast<uint8_t>(bytes[end]) > 0x7e)) {
                ++end;
            }
            if (end == bytes.size()) --end;  // an unfinished sequence: up to the end
            if (keepEscapes) out.append(bytes.substr(i, end - i + 1));
            i = end;
            continue;
        }
        if (c == '\n' || c == '\t' || (keepEscapes && (c == '\r' || c == '\b' || c == kEscape))) {
            out += static_cast<char>(c);
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // CR LF as LF
        } else {
            out += platform::Cp437ToUtf8(c);
        }
    }
    return out;
}

TodaysHolidayList HolidaysOn(const CalendarDate& date) {
    TodaysHolidayList found;
    if (!FileExists(kHolidayFileName)) return found;
    HolidayArray holidays;
    if (!LoadHolidays(holidays)) return found;
    CurrentYear = date.Year;
    ResolveHolidayDates(holidays);
    const SwapperToday day{date.Year, date.Month, date.Day, static_cast<uint8_t>(DayOfWeek(date))};
    found = HolidaysOn(holidays, day);  // the daily run's own search
    FreeHolidays(holidays);
    return found;
}

int64_t RotationSteps(const SwapList& list, int t, CalendarDate today, int64_t daysAhead) {
    int64_t steps = 0;
    for (int64_t day = 1; day <= daysAhead; ++day) {
        AddDays(today, 1);
        if (!ScreensForDay(list, t, HolidaysOn(today), 1).holiday) ++steps;
    }
    return steps;
}

ShownScreens ScreensForDay(const SwapList& list, int t, const TodaysHolidayList& holidays,
                           int64_t steps) {
    ShownScreens shown;
    int16_t left = holidays.Count;
    for (int n = 1; n <= kSwapTargetCount; ++n) {
        const SwapTarget& target = list[static_cast<size_t>(n - 1)];
        if (target.OnOffSwitch != 1) continue;
        const bool gets = target.FlaggedForHoliday == 1 && left > 0;
        if (gets) --left;
        if (n != t) continue;
        if (gets) {
            shown.holiday = true;
            shown.names.push_back(holidays.Holidays[static_cast<size_t>(left)].ScreenTitle.Text());
            return shown;
        }
        int count = 0;
        for (const auto& screen : target.SwapScreens) count += screen.Empty() ? 0 : 1;
        if (count == 0) return shown;
        if (target.SequenceType == 0) {
            shown.random = true;
            for (int k = 0; k < count; ++k) {
                shown.names.push_back(target.SwapScreens[static_cast<size_t>(k)].Text());
            }
            return shown;
        }
        // Each run: LastCopied + 1, back to 1 past the last screen.
        int64_t last = target.LastCopied > count ? 0 : target.LastCopied;
        last = (last + std::max<int64_t>(steps, 1) - 1) % count + 1;
        shown.names.push_back(target.SwapScreens[static_cast<size_t>(last - 1)].Text());
        return shown;
    }
    return shown;
}

int RunShow(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help") {
            std::cout << kShowHelp;
            return std::cout.flush() ? kShowDone : 1;
        }
    }
    // A signal that ends the command ends the extractor too and removes its folder.
    platform::InstallSignalCleanup();
    std::string targetText;
    std::string dateText;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--date" && i + 1 < args.size()) {
            dateText = args[++i];
        } else if (args[i].rfind("--date=", 0) == 0) {
            dateText = args[i].substr(7);
        } else if (targetText.empty() && !args[i].empty() && args[i][0] != '-') {
            targetText = args[i];
        } else {
            return Usage("unexpected argument '" + args[i] + "'");
        }
    }
    if (targetText.empty()) return Usage("no target given (its file name or its number 1..20)");

    const platform::DosDate now = platform::GetDate();
    const int64_t today = DayNumber(now.year, now.month, now.day);
    CalendarDate date{};
    if (dateText.empty()) {
        date = CalendarDate{now.year, now.month, now.day, 0, 0, 0};
        AddDays(date, 1);
    } else if (!ParseDate(dateText, date)) {
        return Usage("'" + dateText + "' is not a date (YYYY-MM-DD)");
    }
    const int64_t daysAhead = DayNumber(date.Year, date.Month, date.Day) - today;
    if (daysAhead < 1) return Usage("the date " + dateText + " is not after today");
    if (daysAhead > kMaxDaysAhead) return Usage("the date " + dateText + " is too far ahead");

    for (const char* file : {kConfigFileName, kSwapFileName}) {
        if (!FileExists(file)) {
            std::cerr << "No " << file << " in this folder: there is no board to show.\n";
            return kShowNothing;
        }
    }
    SetDataReports(
        DataReports{[](const std::string& line) { std::cerr << line << "\n"; }, nullptr});
    LoadConfig(Config);
    auto list = std::make_unique<SwapList>();
    LoadSwapList(*list);
    const int t = FindTarget(*list, targetText);
    if (t == 0) return Usage("no target '" + targetText + "' (a file name or a number 1..20)");
    const SwapTarget& target = (*list)[static_cast<size_t>(t - 1)];
    const std::string targetName =
        target.TargetFileName.Empty() ? "#" + std::to_string(t) : target.TargetFileName.Text();
    if (target.OnOffSwitch != 1) {
        std::cerr << "Target " << targetName << " is switched off: its display files stay.\n";
        return kShowNothing;
    }
    TodaysHolidayList holidays;
    int64_t steps = daysAhead;
    if (target.FlaggedForHoliday == 1) {
        steps =
            RotationSteps(*list, t, CalendarDate{now.year, now.month, now.day, 0, 0, 0}, daysAhead);
        holidays = HolidaysOn(date);
    }
    const ShownScreens shown = ScreensForDay(*list, t, holidays, steps);
    if (shown.names.empty()) {
        std::cerr << "Target " << targetName << " has no screens.\n";
        return kShowNothing;
    }
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    int status = kShowDone;
    for (const std::string& name : shown.names) {
        if (shown.random) {
            std::cout << name << ", one of " << shown.names.size() << " for " << targetName << "\n";
        }
        std::string bytes;
        if (!ReadScreen(name, bytes)) {
            status = kShowNothing;
            continue;
        }
        std::string text = ScreenText(bytes, terminal);
        const bool closed = !text.empty() && text.back() == '\n';
        if (terminal) text += "\x1b[0m";  // the terminal's own colours again
        if (!closed) text += '\n';
        std::cout << text;
    }
    std::cout.flush();
    return std::cout ? status : 1;
}
