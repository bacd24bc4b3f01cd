// The swapper run: start-up, today's holidays and the order of work.
#include "swapper/run.h"

#include <cstdio>
#include <new>
#include <vector>

#include "common/messages.h"
#include "common/screen.h"
#include "common/text.h"
#include "data/calendar.h"
#include "data/isodate.h"
#include "data/lock_refusal.h"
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
#include "swapper/extract.h"
#include "swapper/fetch.h"
#include "swapper/lastrun.h"
#include "swapper/plan.h"
#include "swapper/swap.h"
#include "swapper/usage.h"

SwapperToday Today;
ConfigRecord Config;
std::string ClearCode;
std::string ColourResetCode;
std::unique_ptr<SwapList> Swaps;
std::mt19937 RandomGenerator;
int RunExitStatus = kRunDone;

namespace {

constexpr uint8_t kFirstLineRow = 6;

constexpr const char* kOldFolderNamesFileName = "JUBILO.NAM";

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
           kRunNoExtractor);
}

// Two boards may share one display folder: their runs take turns in it, each holding the
// folder's lock from before its first change to its end. A folder that is not there is left
// to the targets' own lines; one whose file system keeps no such lock is said so, and the run
// goes on.
void LockDisplayFolder() {
    const std::string folder = FolderPath(Config.TargetPath.Text());
    const std::string shown = folder.empty() ? std::string(".") : folder;
    std::string host;
    if (platform::ResolveDosPath(shown, host) != platform::kErrNone) return;
    switch (platform::LockDisplayFolder(host, platform::kDisplayFolderWaitMs)) {
        case platform::LockResult::Held:
            return;
        case platform::LockResult::Busy:
            EndRun("Another swapper run is at work in the display folder " + shown +
                       ": this run changes nothing!",
                   kRunLocked);
        case platform::LockResult::BadFile:
        case platform::LockResult::Error:
            break;
    }
    const int err = platform::LastLockError();
    if (err == platform::kErrFileNotFound || err == platform::kErrPathNotFound) return;
    ConsoleLine("The display folder " + shown + " cannot be locked (" + IoErrorText(err) +
                "): another board's run could work in it at the same time.");
}

// The data folder as this machine names it, for the lines that say what was made there.
std::string DataFolder() {
    std::string where;
    if (platform::ResolveDosPath(".", where) != platform::kErrNone) where = ".";
    char* real = realpath(where.c_str(), nullptr);
    if (real != nullptr) {
        where = real;
        std::free(real);
    }
    return where;
}

// The data file Name, made with its defaults when it is missing; true when it was made.
template <typename Load>
bool LoadOrMake(const char* name, Load load) {
    const bool there = FileExists(name);
    load();
    return !there;
}

}  // namespace

void NoteUndoneWork() {
    if (RunExitStatus == kRunDone) RunExitStatus = kRunWorkUndone;
}

void ConsoleLine(const std::string& text) {
    platform::WriteConsoleLine(text);
}

void StartSwapper() {
    SetDataReports(DataReports{ConsoleLine, nullptr});
    const platform::DosTime time = platform::GetTime();
    RandomGenerator.seed(static_cast<uint32_t>(time.hour) * 360000u + time.minute * 6000u +
                         time.second * 100u + time.hundredths);
    const platform::DosDate date = platform::GetDate();
    Today = SwapperToday{date.year, date.month, date.day, date.dayOfWeek};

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

    std::string settingError;
    uint64_t screenLimit = 0;
    unsigned extractSeconds = 0;
    if (!platform::ScreenSizeLimit(screenLimit, settingError) ||
        !platform::ExtractTimeLimit(extractSeconds, settingError)) {
        EndRun(settingError + ": this run changes nothing!", kRunWorkUndone);
    }

    if (const platform::LockResult lock = platform::LockDataFolder(0);
        lock != platform::LockResult::Held) {
        EndRun(LockRefusalText(lock, LockSpeaker::SwapperRun),
               lock == platform::LockResult::BadFile ? kRunBadLockFile : kRunLocked);
    }
    // What a killed run left in the data folder (the new JUBILO.SWP or JUBILO.RUN it was
    // writing), now that no other run can be at work here.
    platform::RemoveStaleWork(".", ExtractFolderPrefix());
    // Earlier versions kept folder listings from one run to the next in this file; no run
    // reads it any more.
    platform::DosErase(kOldFolderNamesFileName);

    // No configuration: no board was set up in this folder (or the run is in the wrong one).
    // The run goes on with the defaults, as it always did, and its status says so.
    if (LoadOrMake(kConfigFileName, [] { LoadConfig(Config); })) {
        ConsoleLine(std::string(kNoBoardYet) + kConfigFileName + " made with its defaults in " +
                    DataFolder() + "; " + kSetUpBoard);
        NoteUndoneWork();
    }
    const ClearCodes codes = ClearCodesFor(Config.ClearScreenType);
    ClearCode = codes.Clear;
    ColourResetCode = codes.ColourReset;

    Swaps.reset(new (std::nothrow) SwapList{});
    if (!Swaps) EndRun("Not enough memory for swap list!", kRunWorkUndone);
    if (LoadOrMake(kSwapFileName, [] { LoadSwapList(*Swaps); })) {
        ConsoleLine(std::string(kSwapFileName) + " was not here: made with its defaults in " +
                    DataFolder() + ".");
    }
}

std::vector<HolidayRecord> FindTodaysHolidays() {
    RunCalendar calendar;
    if (!LoadHolidays(calendar.database)) EndRun("Unable load holiday array!", kRunWorkUndone);
    return HolidaysOfDay(calendar, Today);
}

void RunSwapper() {
    SwapTally tally;
    if (AnyTargetOn(*Swaps)) {
        LockDisplayFolder();
        if (!Config.ArchiveFile.Empty()) CheckExtractor();
        const std::vector<HolidayRecord> holidays =
            RunNeedsHolidays(*Swaps) ? FindTodaysHolidays() : std::vector<HolidayRecord>{};
        ScreenIndex screens = IndexScreens(Config);
        const DayPlan plan =
            PlanDay(*Swaps, holidays, ScreenLookupOf(screens), &RandomGenerator, PlanMode::Run);
        for (const HolidayRecord& holiday : plan.PassedOver) {
            const std::string screen = holiday.ScreenTitle.Text();
            ConsoleLine("Holiday " + holiday.HolidayName.Text() + " passed over: its screen " +
                        screen + " is not there" + AsBoardTypes(Config, screen) + ".");
        }
        // The rotations are stored before anything is copied.
        *Swaps = plan.After;
        SaveSwapList(*Swaps);
        const CalendarDate today{Today.Year, Today.Month, Today.Day};
        SpellingMemory spellings;
        spellings.written = ReadLastWritten();
        if (int err = RecordLastRun(today, spellings.written); err != platform::kErrNone) {
            ConsoleLine("The date of this run could not be kept in " +
                        std::string(kLastRunFileName) + ": " + IoErrorText(err));
        }
        const std::vector<std::string> before = spellings.written;
        tally = SwapTargets(plan, spellings);
        // The spelling of what was written, for the runs to come.
        if (spellings.written != before) {
            if (int err = RecordLastRun(today, spellings.written); err != platform::kErrNone) {
                ConsoleLine("The names of the display files written could not be kept in " +
                            std::string(kLastRunFileName) + ": " + IoErrorText(err));
            }
        }
    }
    Swaps.reset();
    // What became of the targets: with a new screen, keeping their old display files (a line
    // above says why), and left without a screen, their display files removed.
    ConsoleLine("Done, exit status " + std::to_string(RunExitStatus) + ": new screen " +
                std::to_string(tally.placed) + ", old files kept " + std::to_string(tally.kept) +
                ", files removed " + std::to_string(tally.removed) + ".");
}
