// swapper --show: the choice of the day's screen, its text and the command itself.
#include "swapper/show/show.h"

#include <iostream>
#include <utility>

#include "data/calendar.h"
#include "data/config.h"
#include "data/reports.h"
#include "data/screens.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dosname.h"
#include "platform/pc_text.h"
#include "platform/picture.h"
#include "platform/safefile.h"
#include "platform/terminal.h"
#include "swapper/board.h"
#include "swapper/boardcodes.h"
#include "swapper/lastrun.h"
#include "swapper/plan.h"
#include "swapper/preview/preview_rows.h"
#include "swapper/screens/dresser.h"
#include "swapper/screens/fetch.h"
#include "swapper/screens/picture.h"
#include "swapper/show/terminal_screen.h"

namespace {

// The private folder in the system's temporary folder that the extractor writes into.
constexpr const char* kShowFolderPrefix = "jubilo-show-";
constexpr char kEscape = 0x1b;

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

}  // namespace

std::string ScreenText(std::string_view bytes, bool keepEscapes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(bytes[i]);
        if (c == platform::kDosEndOfFile) break;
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
            out += platform::Cp437ToLocale(c);
        }
    }
    return out;
}

std::string DressedForShow(std::string_view bytes, const std::string& name, const Board& board) {
    std::string prefix;
    if (!ScreenDressing(board.config, board.codes, name, prefix)) return std::string(bytes);
    return DressScreen(bytes, prefix, CarriesAvatarCodes(board.config.ClearScreenType));
}

std::string ShownScreen(std::string_view dressed, const Board& board, bool terminal) {
    // The caller's screen is cleared by the board package's code at the very front; here the
    // screen is drawn below what the terminal holds, so that code is left out.
    const std::string& clear = board.codes.Clear;
    if (!clear.empty() && dressed.substr(0, clear.size()) == clear) {
        dressed.remove_prefix(clear.size());
    }
    // The package's colour codes as the caller's terminal receives them.
    const std::string ansi = BoardCodesToAnsi(dressed, board.config.ClearScreenType);
    return ScreenText(terminal ? TerminalScreen(ansi) : ansi, terminal);
}

namespace {

// What --show is asked for.
struct ShowRequest {
    std::string target;    // TARGET as given
    std::string dateText;  // --date as given; empty: the day of the next run
    bool png = false;
    std::string pngFile;
};

ShowRequest ShowRequestOf(const SwapperCommand& command) {
    ShowRequest request;
    request.target = command.target;
    if (const std::string* date = command.Value("--date")) request.dateText = *date;
    if (const std::string* png = command.Value("--png")) {
        request.png = true;
        request.pngFile = *png;
    }
    return request;
}

// The day shown: the date asked, today or later and at most ten years ahead, or the day of
// the next run. A date that is none of these is refused as a wrong command line.
CalendarDate ShowDay(const ShowRequest& request, const CalendarDate& today, bool doneToday) {
    CalendarDate date = NextRunDay(today, doneToday);
    if (!request.dateText.empty()) {
        SwapperToday day;
        if (!ParseIsoDate(request.dateText, day)) {
            RefuseCommand(SwapperMode::Show,
                          "'" + request.dateText + "' is not a date (YYYY-MM-DD)");
        }
        date = CalendarDate{day.Year, day.Month, day.Day};
    }
    const int64_t daysAhead = DayNumber(date) - DayNumber(today);
    if (daysAhead < 0) {
        RefuseCommand(SwapperMode::Show, "the date " + request.dateText + " is before today");
    }
    if (daysAhead > kMaxDaysAhead) {
        RefuseCommand(SwapperMode::Show, "the date " + request.dateText + " is too far ahead");
    }
    return date;
}

// The board, read-only. 0, or the exit status with its line written.
int LoadShowBoard(const ScreenLimits& limits, Board& board) {
    SetDataReports(
        DataReports{[](const std::string& line) { std::cerr << line << "\n"; }, nullptr});
    const BoardLoading loading = LoadBoard(BoardAccess::ReadOnly, limits, board);
    if (loading.result == BoardLoad::NoSwapList) {
        std::cerr << "No " << kSwapFileName << " in this folder: there is no board to show.\n";
        return loading.status;
    }
    if (loading.result != BoardLoad::Loaded) {
        std::cerr << loading.line << "\n";
        return loading.status;
    }
    return platform::kExitDone;
}

// What the target shows on the day: each screen as the board takes it.
struct ShownScreens {
    int t = 0;
    std::string targetName;  // its file name, or "#T"
    TargetPlan line;         // its plan of the day
    bool random = false;     // a random target: each of its screens under a heading
    std::vector<std::string> names;
    std::vector<bool> there;
};

// The target of Request on Board and its screens on Date by the day's rule. 0, or the exit
// status with its line written (a wrong target is refused as a wrong command line).
int PlanShow(const Board& board, const ShowRequest& request, const CalendarDate& today,
             bool doneToday, const CalendarDate& date, const ScreenLookup& lookup,
             ShownScreens& shown) {
    shown.t = FindTarget(board.list, request.target);
    if (shown.t == 0) {
        RefuseCommand(SwapperMode::Show,
                      "no target '" + request.target + "' (a file name or a number 1..20)");
    }
    if (const std::string stop = RunWouldStop(board); !stop.empty()) {
        std::cerr << stop << "\n";
        return platform::kExitWorkUndone;
    }
    const SwapTarget& target = board.list[static_cast<size_t>(shown.t - 1)];
    shown.targetName = target.TargetFileName.Empty() ? "#" + std::to_string(shown.t)
                                                     : target.TargetFileName.Text();
    if (target.OnOffSwitch != 1) {
        std::cerr << "Target " << shown.targetName << " is switched off: its display files stay.\n";
        return platform::kExitWorkUndone;
    }
    const std::vector<PreviewDay> days =
        PreviewDays(board.list, board.holidays, lookup, DayOf(today), doneToday, DayOf(date), 1);
    for (const TargetPlan& planned : days.front().Plan.Targets) {
        if (planned.Target == shown.t) shown.line = planned;
    }
    const TargetPlan& line = shown.line;
    // Each screen as the board takes it; one that is not there is said so.
    shown.random = line.Kind == PlanKind::Random && line.Entry == 0;
    if (shown.random) {
        for (const std::string& name : SwapScreensOf(target)) {
            const BoardScreen found = lookup(name);
            const bool missing = found.state == ScreenState::Missing;
            shown.names.push_back(missing || found.name.empty() ? name : found.name);
            shown.there.push_back(!missing);
        }
    } else if (!line.Screen.empty()) {
        shown.names.push_back(line.Screen);
        shown.there.push_back(!line.Missing);
    }
    if (shown.names.empty()) {
        std::cerr << "Target " << shown.targetName
                  << " has no screen that day: the run removes its display files.\n";
        return platform::kExitWorkUndone;
    }
    if (line.Missing) {
        std::cerr << NotThereText(board.config, line.Screen) << "\n"
                  << "Target " << shown.targetName << " keeps its old display files that day.\n";
    }
    // A random target's pictures are numbered in the file's name: that needs a file.
    if (request.png && shown.random &&
        platform::OutputWayOf(request.pngFile) != platform::OutputWay::Replaced) {
        RefuseCommand(SwapperMode::Show,
                      "--png " + request.pngFile + ": target " + shown.targetName +
                          " is random, one picture for each of its screens numbered in the "
                          "file's name: give a file name");
    }
    return platform::kExitDone;
}

// Screen Bytes, the Nth of Shown, as a PNG picture into the file asked for (numbered for a
// random target), and a line naming the file unless it is standard output. Whether it was
// drawn and written.
bool ShowPicture(const Board& board, const ShowRequest& request, const ShownScreens& shown,
                 size_t n, const std::string& heading, std::string bytes) {
    const std::string& name = shown.names[n];
    const std::string file =
        shown.random ? NumberedFileName(request.pngFile, static_cast<int>(n + 1)) : request.pngFile;
    std::string picture;
    std::string trouble;
    if (ScreenPicture(std::move(bytes), name, board, picture, trouble) !=
        platform::PictureResult::Drawn) {
        std::cerr << "Screen " << name << " cannot be drawn: " << trouble << "\n";
        return false;
    }
    platform::OutputWay way{};
    if (trouble = WriteOutputFile(file, picture, &way); !trouble.empty()) {
        std::cerr << trouble << "\n";
        return false;
    }
    if (way != platform::OutputWay::StandardOutput) {
        std::cout << file << ": " << heading << "\n";  // not into the picture
    }
    return true;
}

// Screen Bytes, named Name, as the run writes it into the display file, then what a
// caller's terminal acts on of it, and nothing else.
void ShowText(const Board& board, const std::string& name, const std::string& bytes,
              bool terminal) {
    std::string text = ShownScreen(DressedForShow(bytes, name, board), board, terminal);
    const bool closed = !text.empty() && text.back() == '\n';
    if (terminal) text += "\x1b[0m";  // the terminal's own colours again
    if (!closed) text += '\n';
    std::cout << text;
}

// Each screen of Shown fetched as the daily run would fetch it and shown as text or a
// picture. The exit status.
int RenderShow(const Board& board, const ShowRequest& request, const ShownScreens& shown) {
    ScreenFetch fetch = QuietTemporaryFetch(kShowFolderPrefix);
    const bool terminal = platform::StandardOutputIsTerminal();
    int status = shown.line.Missing ? platform::kExitWorkUndone : platform::kExitDone;
    for (size_t n = 0; n < shown.names.size(); ++n) {
        const std::string& name = shown.names[n];
        const std::string heading = shown.random
                                        ? name + ", one of " + std::to_string(shown.names.size()) +
                                              " for " + shown.targetName
                                        : name;
        if (shown.random && !request.png) std::cout << heading << "\n";
        if (shown.line.Missing) {
            status = platform::kExitWorkUndone;
            continue;
        }
        if (!shown.there[n]) {
            std::cerr << NotThereText(board.config, name) << "\n";
            status = platform::kExitWorkUndone;
            continue;
        }
        std::string bytes;
        std::string why;
        if (!ReadFetchedScreen(board.config, fetch, name, bytes, why)) {
            std::cerr << why << "\n";
            status = platform::kExitWorkUndone;
            continue;
        }
        if (request.png) {
            if (!ShowPicture(board, request, shown, n, heading, std::move(bytes))) {
                status = platform::kExitWorkUndone;
            }
            continue;
        }
        ShowText(board, name, bytes, terminal);
    }
    EndFetch(fetch);
    std::cout.flush();
    return std::cout ? status : platform::kExitUnwritten;
}

}  // namespace

int RunShow(const SwapperCommand& command) {
    const ShowRequest request = ShowRequestOf(command);
    // A signal that ends the command ends the extractor too and removes its folder.
    platform::InstallSignalCleanup();
    if (std::string why; request.png && !platform::PictureLibraryLoads(why)) {
        std::cerr << why << "\n";
        return platform::kExitWorkUndone;
    }
    // The settings that bound the extraction, read as the run reads them.
    const ScreenLimits limits = ReadScreenLimits();
    if (!limits.error.empty()) {
        std::cerr << limits.error << "\n";
        return platform::kExitWorkUndone;
    }
    const platform::DosDate now = platform::GetDate();
    const CalendarDate today{now.year, now.month, now.day};
    const bool doneToday = TodaysRunDone(today);
    const CalendarDate date = ShowDay(request, today, doneToday);

    Board board;
    if (const int status = LoadShowBoard(limits, board); status != platform::kExitDone)
        return status;
    ScreenIndex screens = IndexScreens(board.config);
    const ScreenLookup lookup = ScreenLookupOf(screens);
    ShownScreens shown;
    if (const int status = PlanShow(board, request, today, doneToday, date, lookup, shown);
        status != platform::kExitDone) {
        return status;
    }
    return RenderShow(board, request, shown);
}
