// The board's one loader: read-only it makes nothing and names what is missing, for the run it
// makes the data files with their defaults and says so; either way the board's clear codes
// are its package's.
#include "swapper/board.h"

#include "platform/lock.h"
#include "swapper_fixture.h"

namespace {

using swaptest::g_lines;
using swaptest::SwapperTest;
using swaptest::WriteFile;

// Sorted because directory_iterator promises no order, so that two listings can be compared to
// show that a load made or removed nothing in the current folder.
std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The board grows by one file at a time, first the configuration, then the swap list, and each
// read-only load must stop at the next thing missing and leave the folder's listing as it was.
TEST_F(SwapperTest, ReadOnlyNamesWhatIsMissingAndMakesNothing) {
    Board board;
    BoardLoading loading = LoadBoard(BoardAccess::ReadOnly, ScreenLimits{}, board);
    EXPECT_EQ(loading.result, BoardLoad::NoConfig);
    EXPECT_EQ(loading.status, platform::kExitWorkUndone);
    EXPECT_EQ(loading.line,
              "No board here yet: no JUBILO.INI in this folder; set the board up with "
              "jubilo-manager or jubilo-board");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"DST", "SRC"})) << "nothing made";
    ConfigRecord config;
    // Not left to the default, so that the %CL and |15|16 expected further down show that the
    // codes follow the saved type.
    config.ClearScreenType = 3;
    SaveConfig(config);
    const std::vector<std::string> before = Listing();
    loading = LoadBoard(BoardAccess::ReadOnly, ScreenLimits{}, board);
    EXPECT_EQ(loading.result, BoardLoad::NoSwapList);
    EXPECT_EQ(loading.status, platform::kExitWorkUndone);
    EXPECT_EQ(Listing(), before) << "no swap list made";
    // The target is flagged for holidays, which is why the missing database has RunWouldStop
    // report a stop at the end.
    Target(1, "WELCOME", {"W1.BBS"}, 1, 0, 1);
    SaveSwapList(board_.list);
    const std::vector<std::string> there = Listing();
    // Limits that carry an error do not fail the load; they are handed on in board.limits.
    loading = LoadBoard(BoardAccess::ReadOnly, ScreenLimits{0, 0, "bad"}, board);
    EXPECT_EQ(loading.result, BoardLoad::Loaded);
    EXPECT_EQ(Listing(), there) << "no lock file, no holiday database made";
    EXPECT_EQ(board.list, board_.list);
    EXPECT_EQ(board.codes.Clear, "%CL");
    EXPECT_EQ(board.codes.ColourReset, "|15|16");
    EXPECT_EQ(board.limits.error, "bad");
    // A missing holiday database does not fail the load either: it only leaves this false, and
    // RunWouldStop says what follows from it.
    EXPECT_FALSE(board.haveHolidays);
    EXPECT_EQ(RunWouldStop(board),
              "The run would stop on the holiday database (JUBILO.DAT, needed for the targets "
              "flagged for holidays) and swap nothing.");
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(SwapperTest, ReadOnlyRefusesALockFileThatIsNone) {
    // Both data files have to be there, or the load would end with NoConfig or NoSwapList before
    // the lock file matters.
    WriteFile("JUBILO.INI", std::string(300, '\0'));
    WriteFile("JUBILO.SWP", "");
    // A folder stands where the lock file should be.
    std::filesystem::create_directory("JUBILO.LCK");
    Board board;
    const BoardLoading loading = LoadBoard(BoardAccess::ReadOnly, ScreenLimits{}, board);
    EXPECT_EQ(loading.result, BoardLoad::BadLockFile);
    EXPECT_EQ(loading.status, platform::kExitBadLockFile);
    EXPECT_EQ(loading.line.back(), '.');
}

// The run's loader in a folder with no board: both data files made with their defaults, each
// said, and what earlier runs left removed; the folder's lock is the run's until it ends.
TEST_F(SwapperTest, TheRunsLoaderMakesTheDataFilesAndSaysSo) {
    // Stands for what an earlier run left behind; the load has to remove it.
    WriteFile("JUBILO.NAM", "old folder names");
    Board board;
    std::vector<std::string> notes;
    const BoardLoading loading = LoadBoard(BoardAccess::Creating, ScreenLimits{}, board,
                                           [&](const std::string& line) { notes.push_back(line); });
    EXPECT_EQ(loading.result, BoardLoad::Loaded);
    EXPECT_TRUE(loading.madeConfig);
    // An ASSERT, since the two notes are indexed next.
    ASSERT_EQ(notes.size(), 2u);
    // Only the start and the end are compared, as the folder named between them differs from run
    // to run.
    EXPECT_TRUE(notes[0].starts_with("No board here yet: JUBILO.INI made with its defaults in "))
        << notes[0];
    EXPECT_TRUE(notes[0].ends_with("; set the board up with jubilo-manager or jubilo-board"));
    EXPECT_TRUE(notes[1].starts_with("JUBILO.SWP was not here: made with its defaults in "));
    EXPECT_FALSE(std::filesystem::exists("JUBILO.NAM"));
    EXPECT_TRUE(std::filesystem::exists("JUBILO.INI"));
    EXPECT_TRUE(std::filesystem::exists("JUBILO.SWP"));
    // Taken from the configuration just made, so the test does not fix which package is the
    // default.
    EXPECT_EQ(board.codes.Clear, ClearCodesFor(board.config.ClearScreenType).Clear);
    EXPECT_TRUE(platform::HoldsDataFolderLock());
    // The Creating load keeps the lock after it returns, so the test gives it back before loading
    // again.
    platform::UnlockDataFolder();
    notes.clear();
    const auto note = [&](const std::string& line) { notes.push_back(line); };
    // Both files exist by now: nothing is made and nothing is said.
    EXPECT_FALSE(LoadBoard(BoardAccess::Creating, ScreenLimits{}, board, note).madeConfig);
    EXPECT_TRUE(notes.empty());
    // Without this the last check would see the lock of the run's load and tell nothing about the
    // reader's.
    platform::UnlockDataFolder();
    // A reader lets the lock go once it has read.
    EXPECT_EQ(LoadBoard(BoardAccess::ReadOnly, ScreenLimits{}, board).result, BoardLoad::Loaded);
    EXPECT_FALSE(platform::HoldsDataFolderLock());
}

}  // namespace
