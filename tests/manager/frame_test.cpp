// The manager's frame driven through the test backend: the terminal-size rule, the start-up
// screen, the main menu's dispatch and kept selection, and the reminder screen.
#include "manager/frame.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/support/lock_holder.h"
#include "tui/messages.h"
#include "tui/pickmenu.h"
#include "tui/save_wait.h"
#include "tui/screen.h"

namespace {

// Throws instead of returning, since the hook must not come back to its caller; an exit asked for
// in the code under test then unwinds to the test and fails it, and the test program goes on.
[[noreturn]] void ThrowOnExit(int code) { throw platform::ProgramEnded{code}; }

TEST(TerminalSize, OnlyATerminalKnownToBeTooSmallIsRefused) {
    struct Case {
        platform::TerminalInfo terminal;
        std::string expected;
    };
    // One true among the first two flags is enough for the size to count: {true, false} at 79 x 25
    // is refused, while {false, false} at 60 x 20 passes. Either dimension alone can refuse, as
    // 132 x 24 shows, and a terminal without cursor addressing is refused even at 80 x 25 or at an
    // unknown size.
    const std::vector<Case> cases = {
        {{true, true, 80, 25}, ""},
        {{true, true, 200, 60}, ""},
        {{true, true, 0, 0}, ""},      // size unknown: drawn as usual
        {{false, false, 60, 20}, ""},  // no terminal: plain text at the end
        {{true, true, 60, 20},
         "jubilo-manager: the screen needs a terminal of at least 80 x 25; this one is 60 x 20"},
        {{true, false, 79, 25},
         "jubilo-manager: the screen needs a terminal of at least 80 x 25; this one is 79 x 25"},
        {{true, true, 132, 24},
         "jubilo-manager: the screen needs a terminal of at least 80 x 25; this one is 132 x 24"},
        {{true, true, 80, 25, false, "dumb"},
         "jubilo-manager: the screen needs cursor addressing; TERM=dumb has none (80 x 25)"},
        {{true, true, 0, 0, false, "dumb"},
         "jubilo-manager: the screen needs cursor addressing; TERM=dumb has none (size unknown)"},
        {{false, false, 80, 25, false, "dumb"}, ""},  // no terminal: plain text at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalSizeProblem(c.terminal), c.expected)
            << c.terminal.columns << " x " << c.terminal.rows;
    }
}

// A fresh board folder made current, today pinned, and a test backend of the given display.
class ManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before anything can fail: TearDown runs even when the assertion below ends SetUp
        // early, and it goes back to this path.
        old_ = std::filesystem::current_path();
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/jubilo_manager_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
        platform::ClearExitActions();
        platform::SetExitHook(ThrowOnExit);
        // Handed over by address; kToday is static, so it outlives each test, and TearDown takes
        // the pointer back.
        platform::SetFixedDate(&kToday);
        TheScreen().Colours = ColourScheme{};
        TheScreen().MenuColours = MenuColourSet{};
    }
    void TearDown() override {
        backend.reset();
        platform::SetFixedDate(nullptr);
        platform::SetExitHook(nullptr);
        platform::ClearExitActions();
        // The screen object is shared by all tests in the program, and start-up picks its menu
        // colours by display, so the defaults are put back for whichever test comes next.
        TheScreen().Colours = ColourScheme{};
        TheScreen().MenuColours = MenuColourSet{};
        // The board folder is left before it is removed. The error_code form keeps a failed
        // removal from throwing out of TearDown.
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Start(uint8_t displayCode = 8) {
        // make_unique builds the new backend before the assignment destroys an old one. A test
        // that calls Start repeatedly therefore resets the backend at the end of each pass, so
        // that two never exist together.
        backend = std::make_unique<platform::TestBackend>(displayCode);
    }

    // Year, month, day and weekday, with Sunday as 0: 14 March 2031 is a Friday, hence 5.
    static constexpr platform::DosDate kToday{2031, 3, 14, 5};
    ManagerState state;
    std::unique_ptr<platform::TestBackend> backend;
    std::filesystem::path old_, dir_;
};

// A JUBILO.INI with only the sysop's name set.
void WriteConfigNamed(const std::string& sysop) {
    ConfigRecord record;
    record.SysopName.Assign(sysop);
    uint8_t bytes[kConfigRecordSize] = {};
    EncodeConfigRecord(record, bytes);
    // The stream is a temporary, closed at the end of this statement, so the whole record is on
    // disk before StartManager reads it.
    std::ofstream(kConfigFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// clang-format off
const std::array<std::string, 3> kTitleBar = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│ Jubilo! v5.2                                Holiday Swaps for: Test Sysop    │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
};
// clang-format on

TEST_F(ManagerTest, StartUpScreenDateAndConfiguration) {
    struct Case {
        uint8_t displayCode;
        uint8_t frame, title, bar;  // title bar frame and text, the menu's highlight bar
    };
    for (const Case& c : {Case{8, 0x39, 0x3F, 0x5E}, Case{7, 0x07, 0x70, 0x70}}) {
        SCOPED_TRACE(c.displayCode);
        // The pass before leaves the menu colours of its own display (bar 0x5E for code 8, 0x70
        // for code 7); each pass has to start from the defaults to show what start-up itself
        // chooses.
        TheScreen().Colours = ColourScheme{};
        TheScreen().MenuColours = MenuColourSet{};
        Start(c.displayCode);
        WriteConfigNamed("Test Sysop");
        StartManager(state);

        EXPECT_EQ(state.Today.Year, 2031);
        EXPECT_EQ(state.Today.Month, 3);
        EXPECT_EQ(state.Today.Day, 14);
        EXPECT_EQ(state.Today.DayOfWeek, 5);
        EXPECT_EQ(state.Config.SysopName.Text(), "Test Sysop");
        EXPECT_EQ(TheScreen().MenuColours.MenuBarColour, c.bar);

        for (int y = 1; y <= 3; ++y) EXPECT_EQ(backend->Row(y), kTitleBar[y - 1]) << "row " << y;
        // Below the title bar only the shading may be there: start-up does not draw the menu yet.
        // ASSERT stops at the first wrong cell, where EXPECT could report all 1760 of them.
        for (int y = 4; y <= 25; ++y) {
            for (int x = 1; x <= 80; ++x) {
                ASSERT_EQ(backend->CharAt(x, y), 0xB0) << x << "," << y;
                ASSERT_EQ(backend->AttrAt(x, y), 0x07) << x << "," << y;
            }
        }
        EXPECT_EQ(backend->AttrAt(1, 1), c.frame);
        EXPECT_EQ(backend->AttrAt(2, 2), c.frame);
        EXPECT_EQ(backend->AttrAt(3, 2), c.title);   // the title's first character
        // The sysop's name ends in column 75, so this cell is a blank that still carries the
        // title's colour.
        EXPECT_EQ(backend->AttrAt(77, 2), c.title);  // and its last
        EXPECT_EQ(backend->AttrAt(78, 2), c.frame);
        EXPECT_EQ(backend->AttrAt(80, 3), c.frame);
        backend.reset();
        platform::ClearExitActions();
    }
}

// Start-up without JUBILO.INI while a daily run holds the data folder (the run makes the file
// itself): the defaults serve from memory and nothing is made; with the folder free the same
// record is made.
TEST_F(ManagerTest, WithoutJubiloIniWhileARunHoldsTheFolderTheDefaultsServe) {
    Start();
    uint8_t inMemory[kConfigRecordSize] = {};
    {
        // Holds the data folder until this block closes; the second StartManager below runs with
        // the folder free.
        testlock::LockHolder run;
        ASSERT_TRUE(run.Took());
        StartManager(state);
        EXPECT_FALSE(std::filesystem::exists(kConfigFileName));
        // Start-up must not stop at the wait box for a held folder, as the saves do.
        EXPECT_EQ(backend->Text().find(kSaveWaitLine), std::string::npos);
        EXPECT_EQ(state.Config.SysopName.Text(), DefaultSysopName());
        EncodeConfigRecord(state.Config, inMemory);
    }
    // Emptied so that the second start-up cannot pass on the values left by the first.
    state.Config = ConfigRecord{};
    StartManager(state);
    std::ifstream made(kConfigFileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(made), std::istreambuf_iterator<char>()};
    // The length is given because the record can contain zero bytes, at which a plain C string
    // would end. Comparing whole strings also checks the file's size.
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(inMemory), kConfigRecordSize));
}

// One queued input: a key, or a left click on a cell.
struct Input {
    // Key 0 marks a click, and only then do column and row count.
    uint16_t key;
    uint16_t column = 0, row = 0;
};
Input Click(uint16_t column, uint16_t row) { return Input{0, column, row}; }

// Global because the four actions are plain functions that capture nothing; each case clears it
// before its run.
std::vector<int> g_actions;
void Action1(ManagerState&) { g_actions.push_back(1); }
void Action2(ManagerState&) { g_actions.push_back(2); }
void Action3(ManagerState&) { g_actions.push_back(3); }
void Action4(ManagerState&) { g_actions.push_back(4); }
// Actions 1 to 4 belong to the menu rows 9 to 12. Row 13 is the separator and row 14 is EXIT,
// which MainLoop handles without an entry here.
const MainMenuActions kRecordingActions = {{Action1, Action2, Action3, Action4}};

TEST_F(ManagerTest, MainMenuDispatchesAndReopensOnTheLastChoice) {
    struct Case {
        const char* name;
        std::vector<Input> inputs;  // the queue's end answers Esc
        std::vector<int> actions;   // the item actions run, in order
        std::vector<int> barRows;   // the highlight bar's row at each key read
    };
    // A bar row is noted before its key acts. "Down twice" reads Down at 9, Down at 10 and Enter
    // at 11, runs action 3, then reopens at 11 and reads the closing Esc: 9, 10, 11, 11. EXIT
    // leaves its last Enter unread, so two rows are noted. Clicks are not noted as key reads, so
    // the click case has only the final Esc, at row 10.
    const std::vector<Case> cases = {
        {"Esc at once", {}, {}, {9}},
        {"Enter on the first item", {{kKeyEnter}}, {1}, {9, 9}},
        {"Down twice", {{kKeyDown}, {kKeyDown}, {kKeyEnter}}, {3}, {9, 10, 11, 11}},
        {"selection kept across actions",
         {{kKeyDown}, {kKeyEnter}, {kKeyDown}, {kKeyEnter}},
         {2, 3},
         {9, 10, 10, 11, 11}},
        {"Enter on the separator", {{kKeyEnd}, {kKeyUp}, {kKeyEnter}}, {}, {9, 14, 13, 13}},
        {"Home", {{kKeyEnd}, {kKeyHome}, {kKeyEnter}}, {1}, {9, 14, 9, 9}},
        {"EXIT ends at once", {{kKeyEnd}, {kKeyEnter}, {kKeyEnter}}, {}, {9, 14}},
        {"Esc after a move", {{kKeyDown}, {kKeyEsc}, {kKeyEnter}}, {}, {9, 10}},
        {"hot key", {{'s'}, {kKeyEnter}}, {4}, {9, 12, 12}},
        {"hot-key search to EXIT", {{'e'}, {'x'}, {kKeyEnter}}, {}, {9, 10, 14}},
        {"click moves, second click chooses", {Click(40, 10), Click(40, 10)}, {2}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        StartManager(state);
        // The state outlives the cases and MainLoop keeps the last choice in it; without this a
        // case would open on the row where the one before ended.
        state.MainMenuSelection = 0;
        g_actions.clear();
        for (const Input& in : c.inputs) {
            if (in.key != 0) {
                backend->PushKey(in.key);
            } else {
                backend->PushLeftClick(in.column, in.row);
            }
        }
        std::vector<int> barRows;
        // Looks for the bar's colour near both ends of the menu, in columns 26 and 52, so that a
        // partly drawn bar does not count. Row 0 stands for no bar found, and makes the comparison
        // fail.
        backend->onKeyRead = [&] {
            int row = 0;
            for (int y = 9; y <= 14; ++y) {
                if (backend->AttrAt(26, y) == 0x5E && backend->AttrAt(52, y) == 0x5E) row = y;
            }
            barRows.push_back(row);
        };
        // Taken after start-up and before the menu opens, to be compared byte for byte once
        // MainLoop has returned.
        const ScreenImage before = [] {
            ScreenImage image;
            SaveScreen(image);
            return image;
        }();
        MainLoop(state, kRecordingActions);
        EXPECT_EQ(g_actions, c.actions);
        EXPECT_EQ(barRows, c.barRows);
        ScreenImage after;
        SaveScreen(after);
        EXPECT_TRUE(std::equal(std::begin(before.bytes), std::end(before.bytes), after.bytes))
            << "the menu leaves the start-up screen as it found it";
        backend.reset();
        platform::ClearExitActions();
    }
}

TEST_F(ManagerTest, TheRealItemsReturnToTheMenu) {
    Start();
    StartManager(state);
    // The printer set-up needs its window file and tables; Esc leaves it.
    for (const char* file : {"cPrint.WIN", "Printer.Nme", "Printer.Cde"}) {
        // The current folder is a fresh, empty one, so the files are copied in under their bare
        // names. A missing source makes copy_file throw, which fails the test here.
        std::filesystem::copy_file(std::string(JUBILO_BINARY_DIR) + "/share/" + file, file);
    }
    // Each pass opens an item with Enter, leaves it with one key and moves down one row. After the
    // fourth Down the bar is on the separator, where the end of the queue answers Esc and closes
    // the menu.
    for (int i = 0; i < 4; ++i) {
        backend->PushKey(kKeyEnter);
        if (i < 2) backend->PushKey(kKeyEsc);  // the two editors left at once, unchanged
        if (i == 2) backend->PushKey(kKeyEnter);  // the holiday editor finds no JUBILO.DAT
        if (i == 3) backend->PushKey(kKeyEsc);  // the printer set-up, left with Esc
        backend->PushKey(kKeyDown);
    }
    std::vector<int> bars;
    // Notes a row only when the bar is found, unlike the test above, which notes 0. The key read
    // inside each item adds nothing, so of 13 reads 9 are noted: two per item and the last one at
    // row 13.
    backend->onKeyRead = [&] {
        for (int y = 9; y <= 14; ++y) {
            if (backend->AttrAt(26, y) == 0x5E) bars.push_back(y);
        }
    };
    MainLoop(state);
    EXPECT_EQ(bars, (std::vector<int>{9, 9, 10, 10, 11, 11, 12, 12, 13}));
}

TEST_F(ManagerTest, ReminderScreen) {
    // clang-format off
    const std::vector<std::string> golden = {
        "",
        "    REMEMBER. . .  If you added new holidays, make sure you:",
        "",
        "          - Put these new screens in the source path sub directory",
        "            if your screens are stored in extracted format.",
        "      OR",
        "          - Add your new screens to the ZIP file in your source path",
        "            sub directory if you store your screens in the archived",
        "            form.  SYNTAX:  PKZIP -a HOLISCRN.ZIP YOURSCREEN.BBS",
        "",
    };
    // clang-format on
    Start();
    StartManager(state);  // the shaded background and the title bar are all replaced
    ShowReminder();
    for (int y = 1; y <= 25; ++y) {
        // The ten golden rows are plain ASCII, so size() equals the columns used and blanks fill
        // the rest up to 80. Rows 11 to 25 must be wholly blank.
        const std::string text = y <= 10 ? golden[y - 1] : "";
        EXPECT_EQ(backend->Row(y), text + std::string(80 - text.size(), ' ')) << "row " << y;
        // The reminder's colour has to cover the full width of rows 1 to 10, blanks included;
        // below that the screen is back to 0x07.
        const uint8_t attr = y <= 10 ? 0x3C : 0x07;
        for (int x = 1; x <= 80; ++x) ASSERT_EQ(backend->AttrAt(x, y), attr) << x << "," << y;
    }
    // The cursor counts from 0 while the backend's rows count from 1: row 10 here is the eleventh
    // line, the first one under the text.
    EXPECT_EQ(platform::Cursor().row, 10);
    EXPECT_EQ(platform::Cursor().column, 0);
}

}  // namespace
