// The preview of the coming days.
#include "swapper/preview.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <utility>

#include "common/text.h"
#include "data/calendar.h"
#include "data/config.h"
#include "data/isodate.h"
#include "data/lock_refusal.h"
#include "data/reports.h"
#include "data/screens.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "swapper/fetch.h"
#include "swapper/lastrun.h"
#include "swapper/picture.h"
#include "swapper/preview_html.h"
#include "swapper/usage.h"

namespace {

// The longest preview: three years.
constexpr int kMaxPreviewDays = 3 * 365 + 1;
// The help text spells this number out by hand ("default 15"), as it does the limit 1096, which is
// 3 * 365 + 1; change the constants and the help together.
constexpr int kDefaultPreviewDays = 15;
// One status for several ends of RunPreview: the picture library does not load, the INI or SWP
// file is absent, the run would stop on the holiday database, or the output file cannot be
// written.
constexpr int kExitMissing = platform::kExitWorkUndone;

constexpr char kHelp[] =
    "Usage: jubilo-swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv|html]\n"
    "                                [--output FILE]\n"
    "\n"
    "Shows what the daily runs will do on the coming days: the holidays of each day\n"
    "and the screen every switched-on target will get, continuing each sequential\n"
    "target's rotation run by run from the next run (today's when it has not\n"
    "happened, else tomorrow's; a run done today shows what it put in place). A\n"
    "holiday whose screen is not there is passed over, and a swap screen that is\n"
    "not there is marked. Reads JUBILO.INI, JUBILO.SWP, JUBILO.DAT and JUBILO.RUN in\n"
    "the current directory and changes nothing.\n"
    "\n"
    "  --from YYYY-MM-DD  the first day, today or later (default today)\n"
    "  --days N           how many days, 1 to 1096 (default 15)\n"
    "  --format tsv       tab-separated rows with a header, for scripts\n"
    "  --format html      one web page: a row per day, and for every target the\n"
    "                     picture of its screen as a caller's ANSI terminal paints\n"
    "                     it, small, opening at full size when clicked; the pictures\n"
    "                     are in the page, which needs no script and no server and\n"
    "                     can be put on a web site as it is; a screen whose picture\n"
    "                     would be too large (more than 2000 rows, or more than 48\n"
    "                     MiB to draw) is said so in words. Needs libansilove.so.1\n"
    "                     (Debian package libansilove1)\n"
    "  --output FILE      the preview into FILE instead of standard output: a file\n"
    "                     is replaced whole; a device, FIFO or socket, or a link to\n"
    "                     one (as /dev/stdout is), is written into; - is standard\n"
    "                     output\n"
    "\n"
    "Exit status: 0 shown; 2 a wrong command line; 10 a data file is missing or\n"
    "cannot be read, or the run would stop on the holiday database, or (html) the\n"
    "picture library cannot be loaded, or FILE cannot be written; 12 another run\n"
    "holds this folder's lock; 13 JUBILO.LCK is no lock file.\n";

// Names from the data files pass through here before they reach the text, the rows or standard
// error, so a stray control byte in a name becomes a blank there.
std::string LocaleText(const std::string& cp437) {
    return DataFileText(cp437, false);
}

// The gap goes in once something has been written, so "a" and "b" with "; " give "a; b" and an
// empty list gives "". An empty part at the front leaves no gap behind it.
std::string Join(const std::vector<std::string>& parts, const std::string& gap) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : gap) + part;
    return out;
}

// Text as wide as the column or wider is never cut: it gets one blank, so the next column still
// stands apart. With width 9, "MENU" gets five blanks, and a name of nine characters gets one.
std::string Pad(const std::string& text, size_t width) {
    // Width in characters: the UTF-8 continuation bytes take no column.
    size_t columns = 0;
    // In UTF-8 a continuation byte has the bits 10xxxxxx, which the mask C0 leaves as 80. An "ü"
    // is the bytes C3 BC and counts as one column, for its first byte.
    for (char c : text) columns += (static_cast<uint8_t>(c) & 0xC0) == 0x80 ? 0 : 1;
    return columns >= width ? text + " " : text + std::string(width - columns, ' ');
}

}  // namespace

// Works byte by byte, since in code page 437 one byte is one character; the result can be longer
// than the input, as a byte from 80 up may need several bytes in UTF-8. Pad therefore has to count
// characters and not bytes.
std::string DataFileText(const std::string& cp437, bool utf8) {
    std::string out;
    for (char c : cp437) {
        const auto ch = static_cast<uint8_t>(c);
        if (ch < 0x20 || ch == 0x7f) {
            out += ' ';  // no byte of the data acts as a terminal code or a column break
        } else {
            out += (utf8 ? platform::Cp437ToUtf8(ch) : platform::Cp437ToLocale(ch));
        }
    }
    return out;
}

// Compares the names exactly as they are stored and keeps the first of equal ones: entries A,
// empty, B, A give A, B. The screens are not looked up here, so a name whose file is not there
// stays in the list and the callers mark it.
std::vector<std::string> RandomScreens(const SwapTarget& target) {
    std::vector<std::string> screens;
    for (const auto& screen : target.SwapScreens) {
        // Unused entries may lie between used ones, so the loop passes over them and does not stop
        // at the first.
        if (screen.Empty()) continue;
        const std::string name = screen.Text();
        if (std::find(screens.begin(), screens.end(), name) == screens.end()) {
            screens.push_back(name);
        }
    }
    return screens;
}

std::string HolidayColumn(const PreviewDay& day, bool utf8) {
    const auto text = [utf8](const std::string& cp437) { return DataFileText(cp437, utf8); };
    std::vector<std::string> names;
    // Plan.Holidays keeps the holidays that no target gets at its front and the Handed ones at its
    // end. With three holidays and Handed 1 this is 2, so entries 0 and 1 are marked and entry 2
    // is not. The size is cast to int first to keep the subtraction signed.
    const int unhanded = static_cast<int>(day.Plan.Holidays.size()) - day.Plan.Handed;
    for (size_t n = 0; n < day.Plan.Holidays.size(); ++n) {
        std::string name = text(day.Plan.Holidays[n].HolidayName.Text());
        if (static_cast<int>(n) < unhanded) name += " (no target)";
        names.push_back(name);
    }
    // Holidays passed over are kept in a list of their own in the plan, so they follow the day's
    // other holidays whatever their order in the database.
    for (const HolidayRecord& passed : day.Plan.PassedOver) {
        names.push_back(text(passed.HolidayName.Text()) +
                        " (passed over: " + text(passed.ScreenTitle.Text()) + " is not there)");
    }
    // The dash keeps the column visibly filled in the text. PreviewTsv builds its holiday column
    // itself and leaves it empty instead.
    return names.empty() ? "-" : Join(names, "; ");
}

// PlanDays does the planning; this function puts a date to each of its plans. It gets today as
// well as the first day wanted, because a sequential target's rotation runs on from the next run
// even when the preview begins later.
std::vector<PreviewDay> PreviewDays(const SwapList& list, const HolidayArray& database,
                                    const ScreenLookup& lookup, const SwapperToday& today,
                                    bool doneToday, const SwapperToday& from, int days) {
    RunCalendar calendar;
    calendar.database = database;
    const CalendarDate first{from.Year, from.Month, from.Day};
    const std::vector<DayPlan> plans =
        PlanDays(list, calendar, lookup, CalendarDate{today.Year, today.Month, today.Day},
                 doneToday, first, days);
    std::vector<PreviewDay> out;
    CalendarDate date = first;
    // The plans come in date order from the first day without gaps, so the date steps along with
    // them: plan 0 belongs to the first day, plan 1 to the day after.
    for (const DayPlan& plan : plans) {
        PreviewDay day;
        day.Date = DayOf(date);
        day.Plan = plan;
        // Compared by year, month and day, so at most one day is marked. When the preview begins
        // after today, none is, even if today's run has happened.
        day.Done = doneToday && date.Year == today.Year && date.Month == today.Month &&
                   date.Day == today.Day;
        out.push_back(std::move(day));
        // AddDays changes the date in place, so it has to come after the date has been copied into
        // the day.
        AddDays(date, 1);
    }
    return out;
}

// Writes three parts: a heading, the random targets with their screens, and a block for each day.
// The random targets are listed once at the top because their daily lines can often say no more
// than "one of N".
std::string PreviewText(const std::vector<PreviewDay>& days, const SwapList& list,
                        const ScreenLookup& lookup) {
    std::string out;
    if (!days.empty()) {
        out += "Preview of " + std::to_string(days.size()) + (days.size() == 1 ? " day" : " days") +
               " from " + DayName(days.front().Date.DayOfWeek) + " " + IsoDate(days.front().Date) +
               "\n";
        // The first day is enough to look at: the preview does not begin before today, so today
        // can only be its first day.
        if (days.front().Done) out += "Today's run is done: today shows what it put in place.\n";
    }
    bool randomHeading = false;
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        const SwapTarget& target = list[i];
        // The list of random targets takes those switched on (1), with a file name, and with
        // sequence type 0.
        if (target.OnOffSwitch != 1 || target.TargetFileName.Empty() || target.SequenceType != 0)
            continue;
        const std::vector<std::string> screens = RandomScreens(target);
        if (screens.empty()) continue;
        // The heading waits for the first random target that has a screen, so a board without one
        // gets no empty section.
        if (!randomHeading) out += "\nRandom targets draw one of their screens each day:\n";
        randomHeading = true;
        std::vector<std::string> shown;
        for (const std::string& name : screens) {
            const BoardScreen found = lookup(name);
            // A missing screen is shown by the name in the swap list, since there is no file to
            // name it after; one that was found is shown by the name the lookup gives back, with
            // its sibling if there is one.
            shown.push_back(found.state == ScreenState::Missing
                                ? LocaleText(name) + " (not there)"
                                : LocaleText(found.name) +
                                      (found.sibling.empty()
                                           ? ""
                                           : " (also " + LocaleText(found.sibling) + ")"));
        }
        // The number comes from SwapScreensOf and not from the names shown, which RandomScreens
        // has already reduced to one of each.
        out += "  " + Pad(LocaleText(target.TargetFileName.Text()), 9) + "one of " +
               std::to_string(SwapScreensOf(target).size()) + ": " + Join(shown, " ") + "\n";
    }
    for (const PreviewDay& day : days) {
        // Ten columns hold a nine-letter weekday such as Wednesday and one blank, so the holidays
        // line up below each other.
        out += "\n" + IsoDate(day.Date) + "  " + Pad(DayName(day.Date.DayOfWeek), 10) +
               HolidayColumn(day, false) + "\n";
        bool any = false;
        for (const TargetPlan& line : day.Plan.Targets) {
            const std::string name = day.Plan.TargetOf(line).TargetFileName.Text();
            // A target without a file name gets no line and does not count as a target of the day;
            // if no other is left, the closing note for the day is written.
            if (name.empty()) continue;
            any = true;
            // Nine columns take a name of eight characters and a blank. The 13 of the next column
            // takes twelve, the length of a full 8.3 file name, and a blank.
            out += "  " + Pad(LocaleText(name), 9);
            switch (line.Kind) {
                case PlanKind::Holiday:
                    out += Pad(LocaleText(line.Screen), 13) +
                           "holiday: " + LocaleText(line.HolidayName);
                    break;
                case PlanKind::Sequential:
                    out += Pad(LocaleText(line.Screen), 13) + "in turn, " +
                           std::to_string(line.Entry) + " of " + std::to_string(line.Count);
                    break;
                case PlanKind::Random:
                    // Entry counts from 1, so 0 says that no particular screen is known for the
                    // day, and the line can give just the number to draw from: "one of 5" and not
                    // "at random, 2 of 5".
                    if (line.Entry > 0) {
                        out += Pad(LocaleText(line.Screen), 13) + "at random, " +
                               std::to_string(line.Entry) + " of " + std::to_string(line.Count);
                    } else {
                        out += Pad("one of " + std::to_string(line.Count), 13) + "at random";
                    }
                    break;
                case PlanKind::None:
                    out += Pad("(no screen)", 13) + "its display files are removed";
                    break;
            }
            if (!line.Named.empty()) out += "; named " + LocaleText(line.Named);
            if (!line.Sibling.empty()) out += "; also " + LocaleText(line.Sibling);
            // Missing adds a remark and does not replace the line: the screen the run looks for is
            // still named. Foreign chooses the wording that blames the board's file types.
            if (line.Missing) {
                out += line.Foreign ? " (not there in this board's types: it keeps its old "
                                      "display files)"
                                    : " (not there: it keeps its old display files)";
            }
            // A name the run refuses, or a screen it looks for in vain, shows as it is.
            while (!out.empty() && out.back() == ' ') out.pop_back();
            // The line break has to follow the trimming of blanks. Put on before it, it would be
            // the last character and the loop would stop at once.
            out += "\n";
        }
        // Without this line a day on which no target is switched on would look like a cut-off
        // preview.
        if (!any) out += "  (no switched-on target)\n";
    }
    return out;
}

// Every row has the seven fields of the header. The names go through LocaleText, which turns tabs
// and line breaks into blanks, so a name from the data files cannot shift the columns or split a
// row.
std::string PreviewTsv(const std::vector<PreviewDay>& days, const SwapList& list,
                       const ScreenLookup& lookup) {
    std::string out = "date\tweekday\tholidays\ttarget\tkind\tscreen\tnote\n";
    for (const PreviewDay& day : days) {
        std::vector<std::string> holidays;
        for (const HolidayRecord& holiday : day.Plan.Holidays) {
            holidays.push_back(LocaleText(holiday.HolidayName.Text()));
        }
        for (const HolidayRecord& holiday : day.Plan.PassedOver) {
            holidays.push_back(LocaleText(holiday.HolidayName.Text()) + " (passed over)");
        }
        // The first three fields are the same for the whole day, so they are built once and
        // repeated in front of each target's row.
        const std::string lead =
            IsoDate(day.Date) + "\t" + DayName(day.Date.DayOfWeek) + "\t" + Join(holidays, "; ");
        bool any = false;
        for (const TargetPlan& line : day.Plan.Targets) {
            const std::string name = day.Plan.TargetOf(line).TargetFileName.Text();
            if (name.empty()) continue;
            any = true;
            // Sequential is the starting value, and the tests below replace it for the other three
            // kinds. A new PlanKind would come out as "sequential" unless it gets a test here too.
            std::string kind = "sequential";
            std::string screen = LocaleText(line.Screen);
            std::vector<std::string> notes;
            if (line.Missing) notes.push_back("not there");
            if (!line.Named.empty()) notes.push_back("named " + LocaleText(line.Named));
            if (!line.Sibling.empty()) notes.push_back("also " + LocaleText(line.Sibling));
            std::string note = Join(notes, "; ");
            if (line.Kind == PlanKind::Holiday) kind = "holiday";
            if (line.Kind == PlanKind::None) kind = "none";
            if (line.Kind == PlanKind::Random) {
                kind = "random";
                // No screen is drawn yet, so the screen field lists the candidates, separated by
                // commas, in place of the single name set above.
                if (line.Entry == 0) {
                    std::vector<std::string> screens;
                    std::vector<std::string> missing;
                    // Target counts from 1 while the list counts from 0: target 1 is list[0].
                    for (const std::string& screenName :
                         RandomScreens(list[static_cast<size_t>(line.Target - 1)])) {
                        const BoardScreen found = lookup(screenName);
                        if (found.state == ScreenState::Missing) {
                            // A missing candidate goes into both lists: it stays in the screen
                            // field, and the note repeats it. With A there and B not, the row has
                            // "A,B" and "not there: B".
                            screens.push_back(LocaleText(screenName));
                            missing.push_back(LocaleText(screenName));
                        } else {
                            screens.push_back(LocaleText(found.name));
                        }
                    }
                    screen = Join(screens, ",");
                    // Replaces the note built above, which was about a single screen; when no
                    // candidate is missing, that earlier note stays.
                    if (!missing.empty()) note = "not there: " + Join(missing, ",");
                }
            }
            out +=
                lead + "\t" + LocaleText(name) + "\t" + kind + "\t" + screen + "\t" + note + "\n";
        }
        // The day's part holds two tabs and these are four more, so the row still has seven
        // fields, the last four empty.
        if (!any) out += lead + "\t\t\t\t\n";
    }
    return out;
}

std::string IsoDate(const SwapperToday& date) {
    return IsoDateText(date.Year, date.Month, date.Day);
}

// The date is written only after the text has been read successfully; on false the caller's date
// is as it was. The weekday is worked out from the date, since the text has none.
bool ParseIsoDate(const std::string& text, SwapperToday& date) {
    CalendarDate read;
    if (!ReadIsoDate(text, read)) return false;
    date = SwapperToday{read.Year, read.Month, read.Day, DayOfWeek(read)};
    return true;
}

namespace {

// The private folder in the system's temporary folder that the extractor writes into.
constexpr const char* kPreviewFolderPrefix = "jubilo-preview-";

// The page of the preview, each screen fetched as the daily run would fetch it and drawn.
std::string PagePreview(const ConfigRecord& config, const std::vector<PreviewDay>& preview,
                        const SwapList& list, const ScreenLookup& lookup) {
    // A signal that ends the command ends the extractor too and removes its folder.
    platform::InstallSignalCleanup();
    // One fetch serves the whole page. The function that draws a picture holds it by reference, so
    // EndFetch may come only after PreviewHtml has returned.
    ScreenFetch fetch = QuietTemporaryFetch(kPreviewFolderPrefix);
    const std::string page = PreviewHtml(preview, list, lookup, [&](const std::string& name) {
        PagePicture picture;
        std::string bytes;
        // A screen that cannot be read is not drawn: the picture goes back without an image and
        // with the reason in trouble, and the page goes on with the other screens.
        if (ReadFetchedScreen(config, fetch, name, bytes, picture.trouble)) {
            ScreenPicture(std::move(bytes), name, config, picture.png, picture.trouble);
        }
        return picture;
    });
    EndFetch(fetch);
    return page;
}

// Marked noreturn because the callers rely on it: the option checks carry on below the call as
// though the value were good.
[[noreturn]] void UsageError(const std::string& why) {
    platform::RefuseCommandLine(kSwapperCommand, why, kSwapperUsage);
}

// Given to the data code as the place for its reports. These can quote names from the data files,
// so they are converted like the rest; a line break inside a report becomes a blank.
void ReportToStandardError(const std::string& text) {
    std::cerr << LocaleText(text) << "\n";
}

}  // namespace

int ReadBoard(BoardData& board) {
    // The lock only while reading, and only when a lock file is there to take: none is made.
    bool locked = false;
    // Looks for an entry of any kind, so something other than a file under the lock's name still
    // leads to the attempt to lock and is not passed over as "no lock".
    if (platform::HostEntryKind(platform::kLockFileName) != platform::EntryKind::None) {
        const platform::LockResult lock = platform::LockDataFolder(platform::kDataWriteWaitMs);
        if (lock != platform::LockResult::Held) {
            std::cerr << LockRefusalText(lock, LockSpeaker::SwapperReader) << "\n";
            // A lock file that is none has a status of its own; each other refusal counts as
            // locked.
            return lock == platform::LockResult::BadFile ? kRunBadLockFile : kRunLocked;
        }
        locked = true;
    }
    // From here to the unlocking there is no return. One added in between would have to give the
    // lock back first.
    LoadConfig(board.config);
    LoadSwapList(board.list);
    // No holiday database is no holidays; RunWouldStop says when the run needs one.
    board.haveHolidays = FileExists(kHolidayFileName) && LoadHolidays(board.holidays);
    // A load that fails may have filled part of the array, so it is emptied: the planning sees
    // either the whole database or no holidays.
    if (!board.haveHolidays) board.holidays = HolidayArray{};
    // Once the data is in memory the lock has done its work, so other runs need not wait while the
    // preview is planned and drawn.
    if (locked) platform::UnlockDataFolder();
    return 0;
}

std::string RunWouldStop(const BoardData& board) {
    // A missing database matters only if a target needs it. Otherwise the preview goes on with no
    // holidays.
    if (RunNeedsHolidays(board.list) && !board.haveHolidays) {
        return "The run would stop on the holiday database (" + std::string(kHolidayFileName) +
               ", needed for the targets flagged for holidays) and swap nothing.";
    }
    return "";
}

// Goes from the cheap checks to the costly work: command line, dates, picture library, files
// there, reading under the lock, planning, output. Each failure ends the command before any of the
// preview is written.
int RunPreview(int argc, char** argv) {
    platform::AnswerHelpAndVersion(argc, argv, kSwapperCommand, kHelp);
    SwapperToday from{};
    bool haveFrom = false;
    int days = kDefaultPreviewDays;
    std::string format = "text";
    std::string output;
    // Starts at 2, after the program's name and "--preview". Options come in pairs with their
    // value, and of an option given twice the last value counts.
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        // The name is checked before the value is looked for, so an unknown word at the end of the
        // line is called unknown and not short of a value.
        if (option != "--from" && option != "--days" && option != "--format" &&
            option != "--output") {
            UsageError(platform::UnknownArgument(option));
        }
        if (i + 1 >= argc) UsageError(option + " needs a value");
        // Takes the next word whatever it looks like: "--output --days" names a file "--days".
        const std::string value = argv[++i];
        if (option == "--from") {
            if (!ParseIsoDate(value, from))
                UsageError("--from " + value + ": not a date YYYY-MM-DD");
            haveFrom = true;
        } else if (option == "--days") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            // With "15x" strtol stops at the x, so end is not at the closing zero and the value is
            // refused. A number too large for a long comes back as the largest long and fails the
            // upper limit, so the cast to int below always fits.
            if (value.empty() || *end != '\0' || n < 1 || n > kMaxPreviewDays) {
                UsageError("--days " + value + ": from 1 to " + std::to_string(kMaxPreviewDays) +
                           " (three years)");
            }
            days = static_cast<int>(n);
        } else if (option == "--output") {
            if (value.empty()) UsageError("--output needs a file name");
            output = value;
        } else {
            if (value != "tsv" && value != "text" && value != "html")
                UsageError("--format " + value + ": text, tsv or html");
            format = value;
        }
    }
    const platform::DosDate now = platform::GetDate();
    const SwapperToday today{now.year, now.month, now.day, now.dayOfWeek};
    if (!haveFrom) from = today;
    // Day numbers make this a plain count of days over month and year ends: from 31 December to 1
    // January is 1. Today gives 0 and is accepted.
    const int64_t ahead = DayNumber(CalendarDate{from.Year, from.Month, from.Day}) -
                          DayNumber(CalendarDate{today.Year, today.Month, today.Day});
    if (ahead < 0) {
        UsageError("--from " + IsoDate(from) + ": a day before today (" + IsoDate(today) +
                   "), whose run is not known");
    }
    // Limits the first day alone. With 1096 days asked for, the last one can lie 1095 days beyond
    // this limit.
    if (ahead > kMaxDaysAhead) {
        UsageError("--from " + IsoDate(from) + ": more than ten years after today");
    }
    // Asked before the board is read, so a page that could not be drawn costs no lock and no
    // planning. The other formats do not need the library.
    if (std::string why; format == "html" && !platform::PictureLibraryLoads(why)) {
        std::cerr << why << "\n";
        return kExitMissing;
    }
    // Set before the first data file is loaded, so that what loading has to report goes to
    // standard error and stays out of the preview on standard output.
    SetDataReports(DataReports{ReportToStandardError, nullptr});
    // Nothing is made: a missing file is named, not created with defaults.
    if (!FileExists(kConfigFileName)) {
        std::cerr << kNoBoardYet << "no " << kConfigFileName << " in this folder; " << kSetUpBoard
                  << "\n";
        return kExitMissing;
    }
    // Has to come before ReadBoard, which counts on this file and the configuration being there.
    // The holiday database is not checked here, because ReadBoard takes its absence as no
    // holidays.
    if (!FileExists(kSwapFileName)) {
        std::cerr << kSwapFileName << " not found in this folder: nothing to preview.\n";
        return kExitMissing;
    }
    BoardData board;
    if (const int status = ReadBoard(board); status != 0) return status;
    if (const std::string stop = RunWouldStop(board); !stop.empty()) {
        std::cerr << stop << "\n";
        return kExitMissing;
    }
    ScreenIndex screens = IndexScreens(board.config);
    const ScreenLookup lookup = ScreenLookupOf(screens);
    // Needed even when the preview begins later: it decides whether the rotation goes on from
    // today's run or from tomorrow's.
    const bool doneToday = TodaysRunDone(CalendarDate{today.Year, today.Month, today.Day});
    const std::vector<PreviewDay> preview =
        PreviewDays(board.list, board.holidays, lookup, today, doneToday, from, days);
    std::string text;
    if (format == "html") {
        text = PagePreview(board.config, preview, board.list, lookup);
    } else {
        text = format == "tsv" ? PreviewTsv(preview, board.list, lookup)
                               : PreviewText(preview, board.list, lookup);
    }
    // With a file given, nothing goes to standard output. "-" is not empty and so takes this way
    // too.
    if (!output.empty()) {
        if (const std::string trouble = WriteOutputFile(output, text); !trouble.empty()) {
            std::cerr << trouble << "\n";
            return kExitMissing;
        }
        return 0;
    }
    std::cout << text;
    // Output is buffered, so a full disk or a closed pipe may show only when it is flushed.
    // Testing the stream before that could report success for text that was never written.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
