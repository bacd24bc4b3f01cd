// swapper --show: the choice of the day's screen, its text and the command itself.
#include "swapper/show.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include "common/text.h"
#include "data/calendar.h"
#include "data/config.h"
#include "data/holidays.h"
#include "data/names.h"
#include "data/reports.h"
#include "data/screens.h"
#include "platform/child.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "platform/pc_text.h"
#include "platform/safefile.h"
#include "platform/settings.h"
#include "swapper/boardcodes.h"
#include "swapper/copy.h"
#include "swapper/dresser.h"
#include "swapper/fetch.h"
#include "swapper/lastrun.h"
#include "swapper/picture.h"
#include "swapper/preview.h"
#include "swapper/swap.h"
#include "swapper/terminal_screen.h"
#include "swapper/usage.h"

namespace {

// The private folder in the system's temporary folder that the extractor writes into.
constexpr const char* kShowFolderPrefix = "jubilo-show-";
constexpr char kEscape = 0x1b;

constexpr int kShowDone = platform::kExitDone;
constexpr int kShowNothing = platform::kExitWorkUndone;  // no data files, or no screen to show

constexpr char kShowHelp[] =
    "Usage: jubilo-swapper --show TARGET [--date YYYY-MM-DD] [--png FILE]\n"
    "\n"
    "Shows the screen that TARGET (its file name in any case, or its number 1 to 20)\n"
    "gets on the day given, today or later (default: the day of the next run, today\n"
    "when today's run has not happened), as a caller sees it: dressed as the daily\n"
    "run writes it into the display file, an ANSI screen with its colours, a plain\n"
    "one as text, the board package's colour codes followed and its clear-screen\n"
    "code left out; a random target shows each of its screens under a heading\n"
    "(today's own when today's run is done). Without a terminal the text has no\n"
    "escape codes; a terminal gets only those of colours, cursor moves and erasing\n"
    "(no title, clipboard or other control string of the screen). Changes nothing\n"
    "in the board.\n"
    "\n"
    "  --png FILE  the screen as a PNG picture in FILE instead, as a caller's ANSI\n"
    "              terminal paints it once the run has dressed it: the board\n"
    "              package's codes expanded, 640 (or, by its SAUCE record, 720)\n"
    "              pixels wide, 16 per row, at least 25 rows; a random target\n"
    "              gives one picture per screen, numbered in FILE's name before its\n"
    "              extension (FILE-1.png, FILE-2.png, ...), one line each names it.\n"
    "              A file is replaced whole; a device, FIFO or socket, or a link to\n"
    "              one (as /dev/stdout is), is written into; - is standard output\n"
    "              (a random target needs a file). A picture of more than 2000\n"
    "              rows, or that would take more than 48 MiB to draw, is not made\n"
    "              (\"too large\"). Needs libansilove.so.1 (Debian package\n"
    "              libansilove1).\n"
    "\n"
    "Exit status: 0 shown; 2 an unknown target or a bad date; 10 nothing to show (no\n"
    "JUBILO.INI or JUBILO.SWP, the run would stop, the target switched off or without\n"
    "a screen that day, a screen missing, a bad setting); 12 another run holds this\n"
    "folder's lock; 13 JUBILO.LCK is no lock file; with --png, 10 also when the\n"
    "picture library cannot be loaded or a picture cannot be drawn (too large) or\n"
    "written.\n";

// Prints the reason and the usage on standard error and hands back the exit status, so that
// callers can return its result directly.
int Usage(const std::string& why) {
    std::cerr << kSwapperCommand << ": --show: " << why << "\n" << kSwapperUsage;
    return platform::kExitUsage;
}

// Target TEXT: a number 1 to 20 or a target's file name in any case; 0 when none.
int FindTarget(const SwapList& list, const std::string& text) {
    // At most two digits reach stoi, so it can neither throw nor overflow. "07" is target 7, while
    // "0" and "21" give 0 without being tried as names; "123" is compared as a name.
    if (!text.empty() && text.size() <= 2 &&
        text.find_first_not_of("0123456789") == std::string::npos) {
        const int n = std::stoi(text);
        return n >= 1 && n <= kSwapTargetCount ? n : 0;
    }
    const std::string wanted = platform::AsciiLower(text);
    for (int t = 1; t <= kSwapTargetCount; ++t) {
        const SwapTarget& target = list[static_cast<size_t>(t - 1)];
        // Unnamed targets are passed over here and can be reached by number alone. Of two targets
        // with the same name, the first in the list wins.
        if (!target.TargetFileName.Empty() &&
            platform::AsciiLower(target.TargetFileName.Text()) == wanted) {
            return t;
        }
    }
    return 0;
}

}  // namespace

// Turns screen bytes from code page 437 into the locale's text in one pass. With keepEscapes the
// control sequences go through untouched for a terminal; without it they are dropped whole, so
// that no parameter digits are left in plain text.
std::string ScreenText(std::string_view bytes, bool keepEscapes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(bytes[i]);
        if (c == platform::kDosEndOfFile) break;
        if (c == kEscape && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            // A sequence runs from ESC [ to its first byte in 0x40 to 0x7e: in ESC[1;31m the
            // digits and the semicolon are passed over and the m ends it.
            size_t end = i + 2;
            while (end < bytes.size() && (static_cast<uint8_t>(bytes[end]) < 0x40 ||
                                          static_cast<uint8_t>(bytes[end]) > 0x7e)) {
                ++end;
            }
            // Stepping back keeps end on a real byte, so the length end - i + 1 covers just what
            // is left and the loop finishes after it.
            if (end == bytes.size()) --end;  // an unfinished sequence: up to the end
            if (keepEscapes) out.append(bytes.substr(i, end - i + 1));
            // Set on the last byte of the sequence, as the loop's own ++i moves past it.
            i = end;
            continue;
        }
        // With escapes kept, CR, backspace and a lone ESC go through, so a CR LF pair stays as it
        // is. Without them "A\r\nB" becomes "A\nB", and a CR not followed by LF is converted like
        // any other character.
        if (c == '\n' || c == '\t' || (keepEscapes && (c == '\r' || c == '\b' || c == kEscape))) {
            out += static_cast<char>(c);
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // CR LF as LF
        } else {
            out += platform::Cp437ToLocale(c);
        }
    }
    return out;
}

std::string DressedForShow(std::string_view bytes, const std::string& name,
                           const ConfigRecord& config) {
    std::string prefix;
    // False means the run puts nothing on this screen, so its bytes are returned unchanged.
    if (!ScreenDressing(config, ClearCodesFor(config.ClearScreenType), name, prefix)) {
        return std::string(bytes);
    }
    return DressScreen(bytes, prefix);
}

// Takes a screen already dressed by DressedForShow. The clear code is taken off first, while the
// text still holds the package's own codes, because it is compared in that form; then the codes
// become ANSI, and ScreenText makes the output.
std::string ShownScreen(std::string_view dressed, const ConfigRecord& config, bool terminal) {
    // The caller's screen is cleared by the board package's code at the very front; here the
    // screen is drawn below what the terminal holds, so that code is left out.
    const std::string clear = ClearCodesFor(config.ClearScreenType).Clear;
    // Just one clear code at the very front is removed; a later one stays in the text for the
    // steps below.
    if (!clear.empty() && dressed.substr(0, clear.size()) == clear) {
        dressed.remove_prefix(clear.size());
    }
    // The package's colour codes as the caller's terminal receives them.
    const std::string ansi = BoardCodesToAnsi(dressed, config.ClearScreenType);
    // TerminalScreen filters what may reach a real terminal. Plain output can do without it, as
    // ScreenText then drops the sequences itself.
    return ScreenText(terminal ? TerminalScreen(ansi) : ansi, terminal);
}

// Works in stages, each returning its own exit status: arguments, settings, date, board files, the
// plan of the day, then fetching and showing each screen. The checks come before the work folder
// is set up, so that an early return leaves nothing to remove.
int RunShow(const std::vector<std::string>& args) {
    // A pass of its own, so that --help or --version wins wherever it stands, even next to
    // arguments that would be refused.
    for (const std::string& arg : args) {
        if (arg == "--help") {
            std::cout << kShowHelp;
            // The flush makes a failed write show up as status 1 instead of success.
            return std::cout.flush() ? kShowDone : 1;
        }
        if (arg == "--version") {
            std::cout << platform::VersionLine(kSwapperCommand);
            return std::cout.flush() ? kShowDone : 1;
        }
    }
    // A signal that ends the command ends the extractor too and removes its folder.
    platform::InstallSignalCleanup();
    std::string targetText;
    std::string dateText;
    std::string pngFile;
    bool png = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // The next argument is taken as the file even when it begins with a dash, which lets
        // "--png -" name standard output. An empty name falls to the error below. When an option
        // is repeated, the last one counts.
        if (args[i] == "--png" && i + 1 < args.size() && !args[i + 1].empty()) {
            pngFile = args[++i];
            png = true;
        } else if (args[i] == "--png") {
            return Usage("--png needs a file name");
        } else if (args[i].rfind("--png=", 0) == 0 && args[i].size() > 6) {
            pngFile = args[i].substr(6);
            png = true;
        } else if (args[i] == "--date" && i + 1 < args.size()) {
            dateText = args[++i];
        } else if (args[i] == "--date") {
            return Usage("--date needs a value");
        } else if (args[i].rfind("--date=", 0) == 0) {
            // An empty value is let through and later means the same as no --date at all.
            dateText = args[i].substr(7);
        } else if (targetText.empty() && !args[i].empty() && args[i][0] != '-') {
            // Taken once: with a target already set, a second plain word goes to the
            // unknown-argument error.
            targetText = args[i];
        } else {
            return Usage(platform::UnknownArgument(args[i]));
        }
    }
    if (targetText.empty()) return Usage("no target given (its file name or its number 1..20)");
    if (png) {
        // Tried before the board is read, so that a machine without the picture library gets that
        // message first.
        if (std::string why; !platform::PictureLibraryLoads(why)) {
            std::cerr << why << "\n";
            return kShowNothing;
        }
    }
    // The settings that bound the extraction, read as the run reads them.
    uint64_t limit = 0;
    unsigned seconds = 0;
    std::string error;
    // The values are not used again in this function; reading them here ends the command on a bad
    // setting before any screen is fetched.
    if (!platform::ScreenSizeLimit(limit, error) || !platform::ExtractTimeLimit(seconds, error)) {
        std::cerr << error << "\n";
        return kShowNothing;
    }

    const platform::DosDate now = platform::GetDate();
    const CalendarDate today{now.year, now.month, now.day};
    const bool doneToday = TodaysRunDone(today);
    CalendarDate date = today;
    // Without a date the next run's day is shown: today while today's run is still to come,
    // otherwise tomorrow.
    if (dateText.empty()) {
        if (doneToday) AddDays(date, 1);  // the day of the next run
    } else {
        SwapperToday day;
        if (!ParseIsoDate(dateText, day)) {
            return Usage("'" + dateText + "' is not a date (YYYY-MM-DD)");
        }
        date = CalendarDate{day.Year, day.Month, day.Day};
    }
    // Compared as day numbers, so that month and year ends need no care: today gives 0 and is
    // allowed, yesterday gives -1 and is refused.
    const int64_t daysAhead = DayNumber(date) - DayNumber(today);
    if (daysAhead < 0) return Usage("the date " + dateText + " is before today");
    if (daysAhead > kMaxDaysAhead) return Usage("the date " + dateText + " is too far ahead");

    if (!FileExists(kConfigFileName)) {
        std::cerr << kNoBoardYet << "no " << kConfigFileName << " in this folder; " << kSetUpBoard
                  << "\n";
        return kShowNothing;
    }
    if (!FileExists(kSwapFileName)) {
        std::cerr << "No " << kSwapFileName << " in this folder: there is no board to show.\n";
        return kShowNothing;
    }
    // Set before ReadBoard, so that what it reports goes to standard error and standard output
    // holds the screen alone, which matters when a PNG is written there.
    SetDataReports(
        DataReports{[](const std::string& line) { std::cerr << line << "\n"; }, nullptr});
    BoardData board;
    // ReadBoard's own status is passed on unchanged as the exit status.
    if (const int status = ReadBoard(board); status != 0) return status;
    // The target can be looked up only now, because names are matched against the list just read.
    const int t = FindTarget(board.list, targetText);
    if (t == 0) return Usage("no target '" + targetText + "' (a file name or a number 1..20)");
    // A board on which the run would stop gets no screen, so the reason is given instead of a plan
    // that would not be carried out.
    if (const std::string stop = RunWouldStop(board); !stop.empty()) {
        std::cerr << stop << "\n";
        return kShowNothing;
    }
    const SwapTarget& target = board.list[static_cast<size_t>(t - 1)];
    // A target without a file name is called by its number in messages, such as "#7".
    const std::string targetName =
        target.TargetFileName.Empty() ? "#" + std::to_string(t) : target.TargetFileName.Text();
    // Any value but 1 counts as off.
    if (target.OnOffSwitch != 1) {
        std::cerr << "Target " << targetName << " is switched off: its display files stay.\n";
        return kShowNothing;
    }
    ScreenIndex screens = IndexScreens(board.config);
    const ScreenLookup lookup = ScreenLookupOf(screens);
    // The plan starts from today and from whether today's run is done, not from the asked date
    // alone; one day is asked for, and it is read as days.front().
    const std::vector<PreviewDay> days =
        PreviewDays(board.list, board.holidays, lookup, DayOf(today), doneToday, DayOf(date), 1);
    TargetPlan line;
    for (const TargetPlan& planned : days.front().Plan.Targets) {
        if (planned.Target == t) line = planned;
    }
    // Each screen as the board takes it; one that is not there is said so.
    std::vector<std::string> names;
    std::vector<bool> there;
    // Entry 0 on a random plan means that no screen has been picked yet, so all candidates are
    // shown. With a picked entry the target is handled like any other, with the one screen in
    // line.Screen.
    const bool random = line.Kind == PlanKind::Random && line.Entry == 0;
    if (random) {
        for (const std::string& name : SwapScreensOf(target)) {
            const BoardScreen found = lookup(name);
            const bool missing = found.state == ScreenState::Missing;
            // A screen that was found goes by the name the lookup gives; a missing one keeps the
            // list's spelling, so that the message names what the board asks for. names and there
            // are filled in step and share an index.
            names.push_back(missing || found.name.empty() ? name : found.name);
            there.push_back(!missing);
        }
    } else if (!line.Screen.empty()) {
        names.push_back(line.Screen);
        there.push_back(!line.Missing);
    }
    // No screen at all differs from a missing one: here the run removes the display files, while
    // below a missing screen leaves the old ones in place.
    if (names.empty()) {
        std::cerr << "Target " << targetName
                  << " has no screen that day: the run removes its display files.\n";
        return kShowNothing;
    }
    if (line.Missing) {
        std::cerr << NotThereText(board.config, line.Screen) << "\n"
                  << "Target " << targetName << " keeps its old display files that day.\n";
    }
    // A random target's pictures are numbered in the file's name: that needs a file.
    if (png && random && platform::OutputWayOf(pngFile) != platform::OutputWay::Replaced) {
        return Usage("--png " + pngFile + ": target " + targetName + " is random, one picture" +
                     " for each of its screens numbered in the file's name: give a file name");
    }
    // From here to EndFetch the function has no return: troubles set status and go on to the next
    // screen. A new early exit would have to call EndFetch too, or the work folder would stay
    // behind until the clean-up of a later run.
    ScreenFetch fetch = QuietTemporaryFetch(kShowFolderPrefix);
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    // Once set to kShowNothing it is not set back, so one failed screen among several still shows
    // in the exit status while the others are shown.
    int status = line.Missing ? kShowNothing : kShowDone;
    for (size_t n = 0; n < names.size(); ++n) {
        const std::string& name = names[n];
        const std::string heading =
            random ? name + ", one of " + std::to_string(names.size()) + " for " + targetName
                   : name;
        // Printed before the fetch, so a screen that fails still has its heading; for pictures the
        // heading goes on the line that names the file.
        if (random && !png) std::cout << heading << "\n";
        std::string bytes;
        std::string why;
        // Already reported above, so nothing is printed a second time.
        if (line.Missing) {
            status = kShowNothing;
            continue;
        }
        if (!there[n]) {
            std::cerr << NotThereText(board.config, name) << "\n";
            status = kShowNothing;
            continue;
        }
        if (!ReadFetchedScreen(board.config, fetch, name, bytes, why)) {
            std::cerr << why << "\n";
            status = kShowNothing;
            continue;
        }
        if (png) {
            // The number is the screen's place in the list, not a count of pictures made: with the
            // second of three missing, "shot.png" gives shot-1.png and shot-3.png.
            const std::string file =
                random ? NumberedFileName(pngFile, static_cast<int>(n + 1)) : pngFile;
            std::string picture;
            std::string trouble;
            // The branches run in order: draw, then write if drawn, then name the file if written.
            // trouble first holds the drawing error and is then overwritten by the result of the
            // write, which also fills in way for the last branch. bytes is moved away here and
            // must not be used afterwards.
            if (ScreenPicture(std::move(bytes), name, board.config, picture, trouble) !=
                platform::PictureResult::Drawn) {
                std::cerr << "Screen " << name << " cannot be drawn: " << trouble << "\n";
                status = kShowNothing;
            } else if (platform::OutputWay way{};
                       trouble = WriteOutputFile(file, picture, &way), !trouble.empty()) {
                std::cerr << trouble << "\n";
                status = kShowNothing;
            } else if (way != platform::OutputWay::StandardOutput) {
                std::cout << file << ": " << heading << "\n";  // not into the picture
            }
            continue;
        }
        // The screen as the run writes it into the display file, then what a caller's
        // terminal acts on of it, and nothing else.
        std::string text =
            ShownScreen(DressedForShow(bytes, name, board.config), board.config, terminal);
        // Must be noted before the colour reset is added, since the text then ends in "m". "Hi\n"
        // gets the reset and no second line end; "Hi" gets the reset and then one. An empty screen
        // prints an empty line.
        const bool closed = !text.empty() && text.back() == '\n';
        if (terminal) text += "\x1b[0m";  // the terminal's own colours again
        if (!closed) text += '\n';
        std::cout << text;
    }
    // Reached on success and failure alike, as the loop has no other way out.
    EndFetch(fetch);
    std::cout.flush();
    // A failed write to standard output outranks the status gathered in the loop.
    return std::cout ? status : 1;
}
