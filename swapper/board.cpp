// The board's one loader.
#include "swapper/board.h"

#include <cstdlib>

#include "codec/text.h"
#include "data/lock_refusal.h"
#include "platform/dosfile.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "platform/settings.h"
#include "swapper/plan.h"
#include "swapper/screens/extract.h"
#include "swapper/usage.h"

namespace {

constexpr const char* kOldFolderNamesFileName = "JUBILO.NAM";

BoardLoading Stop(BoardLoad result, int status, const std::string& line) {
    BoardLoading loading;
    loading.result = result;
    loading.status = status;
    loading.line = line;
    return loading;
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

// The folder's lock as Access takes it; Held, or the stop with its line.
BoardLoading Lock(BoardAccess access) {
    const bool run = access == BoardAccess::Creating;
    const platform::LockResult lock =
        platform::LockDataFolder(run ? 0 : platform::kDataWriteWaitMs);
    if (lock == platform::LockResult::Held) return {};
    return Stop(
        lock == platform::LockResult::BadFile ? BoardLoad::BadLockFile : BoardLoad::Locked,
        lock == platform::LockResult::BadFile ? platform::kExitBadLockFile : platform::kExitLocked,
        LockRefusalText(lock, run ? LockSpeaker::SwapperRun : LockSpeaker::SwapperReader));
}

BoardLoading LoadCreating(Board& board, const BoardNote& note) {
    if (BoardLoading locked = Lock(BoardAccess::Creating); locked.result != BoardLoad::Loaded) {
        return locked;
    }
    // What a killed run left in the data folder (the new JUBILO.SWP or JUBILO.RUN it was
    // writing), now that no other run can be at work here.
    platform::RemoveStaleWork(".", ExtractFolderPrefix());
    // Earlier versions kept folder listings from one run to the next in this file; no run
    // reads it any more.
    platform::DosErase(kOldFolderNamesFileName);

    BoardLoading loading;
    // No configuration: no board was set up in this folder (or the run is in the wrong one).
    // The run goes on with the defaults, as it always did, and its status says so.
    if (LoadOrMake(kConfigFileName, [&] { LoadConfig(board.config); })) {
        if (note) {
            note(std::string(kNoBoardYet) + kConfigFileName + " made with its defaults in " +
                 DataFolder() + "; " + kSetUpBoard);
        }
        loading.madeConfig = true;
    }
    board.codes = ClearCodesFor(board.config.ClearScreenType);
    if (LoadOrMake(kSwapFileName, [&] { LoadSwapList(board.list); }) && note) {
        note(std::string(kSwapFileName) + " was not here: made with its defaults in " +
             DataFolder() + ".");
    }
    return loading;
}

BoardLoading LoadReadOnly(Board& board) {
    // Nothing is made: a missing file is named, not created with defaults.
    if (!FileExists(kConfigFileName))
        return Stop(BoardLoad::NoConfig, platform::kExitWorkUndone, NoBoardText());
    if (!FileExists(kSwapFileName))
        return Stop(BoardLoad::NoSwapList, platform::kExitWorkUndone, "");
    // The lock only while reading, and only when a lock file is there to take: none is made.
    bool locked = false;
    if (platform::HostEntryKind(platform::kLockFileName) != platform::EntryKind::None) {
        if (BoardLoading lock = Lock(BoardAccess::ReadOnly); lock.result != BoardLoad::Loaded) {
            return lock;
        }
        locked = true;
    }
    LoadConfig(board.config);
    board.codes = ClearCodesFor(board.config.ClearScreenType);
    LoadSwapList(board.list);
    LoadBoardHolidays(board, BoardAccess::ReadOnly);
    if (locked) platform::UnlockDataFolder();
    return {};
}

}  // namespace

ScreenLimits ReadScreenLimits() {
    ScreenLimits limits;
    std::string sizeError;
    std::string timeError;
    const bool sizeGood = platform::ScreenSizeLimit(limits.screenBytes, sizeError);
    const bool timeGood = platform::ExtractTimeLimit(limits.extractSeconds, timeError);
    limits.error = !sizeGood ? sizeError : !timeGood ? timeError : "";
    return limits;
}

BoardLoading LoadBoard(BoardAccess access, const ScreenLimits& limits, Board& board,
                       const BoardNote& note) {
    board.limits = limits;
    return access == BoardAccess::Creating ? LoadCreating(board, note) : LoadReadOnly(board);
}

bool LoadBoardHolidays(Board& board, BoardAccess access) {
    // ReadOnly: no holiday database is no holidays.
    board.haveHolidays = (access == BoardAccess::Creating || FileExists(kHolidayFileName)) &&
                         LoadHolidays(board.holidays);
    if (!board.haveHolidays) board.holidays = HolidayArray{};
    return board.haveHolidays;
}

std::string NoBoardText() {
    return std::string(kNoBoardYet) + "no " + kConfigFileName + " in this folder; " + kSetUpBoard;
}

std::string RunWouldStop(const Board& board) {
    if (RunNeedsHolidays(board.list) && !board.haveHolidays) {
        return "The run would stop on the holiday database (" + std::string(kHolidayFileName) +
               ", needed for the targets flagged for holidays) and swap nothing.";
    }
    return "";
}
