// The swapper run: start-up, today's holidays and the order of work.
#include "swapper/run/run.h"

#include <cstdio>
#include <new>
#include <vector>

#include "codec/text.h"
#include "data/calendar.h"
#include "data/isodate.h"
#include "data/paths.h"
#include "data/reports.h"
#include "data/screens.h"
#include "platform/child.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/safefile.h"
#include "platform/settings.h"
#include "swapper/boardcodes.h"
#include "swapper/lastrun.h"
#include "swapper/plan.h"
#include "swapper/run/swap.h"
#include "swapper/screens/extract.h"
#include "swapper/screens/fetch.h"
#include "swapper/usage.h"
#include "tui/messages.h"
#include "tui/screen.h"

namespace {

constexpr uint8_t kFirstLineRow = 6;

// Ends the run in order after a last console line.
[[noreturn]] void EndRun(const std::string& line, int status) {
    ConsoleLine(line);
    platform::ProgramExit(status);
}

// "YYYY-MM-DD HH:MM:SS ": every line of a run in a log carries when the run started.
std::string RunStamp(const platform::DosDate& date, const platform::DosTime& time) {
    char clock[32];
    std::snprintf(clock, sizeof clock, " %02u:%02u:%02u ", time.hour, time.minute, time.second);
    return IsoDateText(date.year, date.month, date.day) + clock;
}

// In archive mode the extractor must be there and runnable before anything is changed.
void CheckExtractor() {
    std::string path;
    std::string why;
    if (FindExtractor(path, why)) return;
    EndRun("Cannot run the extractor " + std::string(kExtractorProgram) + " (" + why +
               "): nothing changed!",
           platform::kExitNoExtractor);
}

// Two boards may share one display folder: their runs take turns in it, each holding the
// folder's lock from before its first change to its end. A folder that is not there is left
// to the targets' own lines; one whose file system keeps no such lock is said so, and the run
// goes on.
void LockDisplayFolder(const ConfigRecord& config) {
    const std::string folder = FolderPath(config.TargetPath.Text());
    const std::string shown = folder.empty() ? std::string(".") : folder;
    std::string host;
    if (platform::ResolveDosPath(shown, host) != platform::kErrNone) return;
    switch (platform::LockDisplayFolder(host, platform::kDisplayFolderWaitMs)) {
        case platform::LockResult::Held:
            return;
        case platform::LockResult::Busy:
            EndRun("Another swapper run is at work in the display folder " + shown +
                       ": this run changes nothing!",
                   platform::kExitLocked);
        case platform::LockResult::BadFile:
        case platform::LockResult::Error:
            break;
    }
    const int err = platform::LastLockError();
    if (err == platform::kErrFileNotFound || err == platform::kErrPathNotFound) return;
    ConsoleLine("The display folder " + shown + " cannot be locked (" + IoErrorText(err) +
                "): another board's run could work in it at the same time.");
}

}  // namespace

void ConsoleLine(const std::string& text) {
    platform::WriteConsoleLine(text);
}

std::unique_ptr<Board> StartSwapper(SwapperRun& run) {
    SetDataReports(DataReports{ConsoleLine, nullptr});
    const platform::DosTime time = platform::GetTime();
    run.random.seed(static_cast<uint32_t>(time.hour) * 360000u + time.minute * 6000u +
                    time.second * 100u + time.hundredths);
    const platform::DosDate date = platform::GetDate();
    run.today = SwapperToday{date.year, date.month, date.day, date.dayOfWeek};

    ApplyColourScheme();
    FillRect(1, 1, 80, 25, ' ', 0x07);
    DrawBox(1, 1, 80, 3, TheScreen().Colours.ColourRole1, 1, false);
    // The title names the board's sysop: JUBILO.INI is read for it here, without the lock
    // and creating nothing (the default text when it is not there).
    ConfigRecord named;
    ReadConfigIfThere(named);
    const std::string title = TitleText(32, TitleSysop(named));
    WriteAt(3, 2, static_cast<uint8_t>(title.size()), title, TheScreen().Colours.ColourRole3);
    PlaceCursor(1, kFirstLineRow);
    platform::SetConsoleStamp(RunStamp(date, time));
    platform::ShowConsoleTitle(TrimRight(title));

    const ScreenLimits limits = ReadScreenLimits();
    if (!limits.error.empty())
        EndRun(limits.error + ": this run changes nothing!", platform::kExitWorkUndone);
    std::unique_ptr<Board> board(new (std::nothrow) Board{});
    if (!board) EndRun("Not enough memory for swap list!", platform::kExitWorkUndone);
    const BoardLoading loading = LoadBoard(BoardAccess::Creating, limits, *board, ConsoleLine);
    if (loading.result != BoardLoad::Loaded) EndRun(loading.line, loading.status);
    if (loading.madeConfig) run.NoteUndoneWork();
    return board;
}

std::vector<HolidayRecord> FindTodaysHolidays(Board& board, const SwapperToday& today) {
    if (!board.haveHolidays && !LoadBoardHolidays(board, BoardAccess::Creating)) {
        EndRun("Unable load holiday array!", platform::kExitWorkUndone);
    }
    RunCalendar calendar{board.holidays, {}};
    return HolidaysOfDay(calendar, today);
}

namespace {

// Today's plan on Board: the holidays passed over each said in a line. The holiday database
// is read only when some target is flagged.
DayPlan PlanToday(Board& board, SwapperRun& run) {
    const std::vector<HolidayRecord> holidays = RunNeedsHolidays(board.list)
                                                    ? FindTodaysHolidays(board, run.today)
                                                    : std::vector<HolidayRecord>{};
    ScreenIndex screens = IndexScreens(board.config);
    DayPlan plan =
        PlanDay(board.list, holidays, ScreenLookupOf(screens), &run.random, PlanMode::Run);
    for (const HolidayRecord& holiday : plan.PassedOver) {
        const std::string screen = holiday.ScreenTitle.Text();
        ConsoleLine("Holiday " + holiday.HolidayName.Text() + " passed over: its screen " + screen +
                    " is not there" + AsBoardTypes(board.config, screen) + ".");
    }
    return plan;
}

// Plan applied: the rotations stored before anything is copied, the date of this run kept,
// the targets swapped, and the spelling of what was written kept for the runs to come.
SwapTally ApplyPlan(Board& board, const DayPlan& plan, SwapperRun& run) {
    board.list = plan.After;
    SaveSwapList(board.list);
    const CalendarDate today{run.today.Year, run.today.Month, run.today.Day};
    SpellingMemory spellings;
    spellings.written = ReadLastWritten();
    if (int err = RecordLastRun(today, spellings.written); err != platform::kErrNone) {
        ConsoleLine("The date of this run could not be kept in " + std::string(kLastRunFileName) +
                    ": " + IoErrorText(err));
    }
    const std::vector<std::string> before = spellings.written;
    const SwapTally tally = SwapTargets(board, plan, spellings, run);
    if (spellings.written != before) {
        if (int err = RecordLastRun(today, spellings.written); err != platform::kErrNone) {
            ConsoleLine("The names of the display files written could not be kept in " +
                        std::string(kLastRunFileName) + ": " + IoErrorText(err));
        }
    }
    return tally;
}

}  // namespace

void RunSwapper(Board& board, SwapperRun& run) {
    SwapTally tally;
    if (AnyTargetOn(board.list)) {
        LockDisplayFolder(board.config);
        if (!board.config.ArchiveFile.Empty()) CheckExtractor();
        tally = ApplyPlan(board, PlanToday(board, run), run);
    }
    // What became of the targets: with a new screen, keeping their old display files (a line
    // above says why), and left without a screen, their display files removed.
    ConsoleLine("Done, exit status " + std::to_string(run.status) + ": new screen " +
                std::to_string(tally.placed) + ", old files kept " + std::to_string(tally.kept) +
                ", files removed " + std::to_string(tally.removed) + ".");
}
