// The manager's start-up, title bar, main menu loop and reminder screen.
#include "manager/frame.h"

#include <array>
#include <memory>
#include <new>
#include <string_view>

#include "codec/text.h"
#include "data/reports.h"
#include "manager/editors.h"
#include "manager/keys.h"
#include "manager/save_turn.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "tui/messages.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"
#include "tui/startup.h"

namespace {

// TerminalSizeProblem uses these two both for its test and for its message, so changing one here
// keeps them in agreement.
constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;

// Character 176 is the light shade of code page 437, and attribute 0x07 is light grey on black.
constexpr uint8_t kShade = 176;
constexpr uint8_t kPlainAttr = 0x07;

// Gives PrinterSetup the signature the action table needs. The key that ended the set-up is
// dropped here, so MainLoop still judges the key of its own menu.
void SetDefaultPrinter(ManagerState& state) {
    KeyCode key = 0;
    PrinterSetup(state.Printer, key, true);
}

// The main menu's item texts, in order; item 5 is a separator line.
std::string MainMenuText(uint16_t item) {
    static const std::array<std::string, kMainMenuItems> texts = {
        "Configure Jubilo!",   "Edit Swap Database",    "Edit Holiday Database",
        "Set Default Printer", std::string(27, '\xC4'), "EXIT",
    };
    // Item counts from 1 to kMainMenuItems; 0 or anything larger would index outside the array.
    return texts[item - 1];
}

// The reminder's lines for rows 2 to 9: leading blanks and words.
struct ReminderLine {
    uint8_t lead;
    std::string_view words;
};
constexpr std::array<ReminderLine, 8> kReminder = {{
    {4, "REMEMBER. . .  If you added new holidays, make sure you:"},
    {0, ""},
    {10, "- Put these new screens in the source path sub directory"},
    {12, "if your screens are stored in extracted format."},
    {6, "OR"},
    {10, "- Add your new screens to the ZIP file in your source path"},
    {12, "sub directory if you store your screens in the archived"},
    {12, "form.  SYNTAX:  PKZIP -a HOLISCRN.ZIP YOURSCREEN.BBS"},
}};
// Must not be less than the longest line: 10 blanks and 58 characters make 68.
constexpr uint8_t kReminderTextWidth = 69;

// The whole screen, as wide and as high as the BIOS data reports it.
void FillScreen(uint8_t ch, uint8_t attr) {
    FillRect(1, 1, static_cast<uint8_t>(platform::BiosData().columns), ScreenRows(), ch, attr);
}

}  // namespace

// The order must match the first four texts of MainMenuText, because MainLoop picks the action by
// position alone.
const MainMenuActions kMainMenuActions = {
    {EditConfiguration, EditSwapDatabase, EditHolidayDatabase, SetDefaultPrinter}};

// The missing cursor addressing is tested first, so it is reported even when the size is unknown.
// Redirected output passes both tests. A terminal of 80 x 24 fails on its rows and gets the last
// message.
std::string TerminalSizeProblem(const platform::TerminalInfo& terminal) {
    if (terminal.outputIsTerminal && !terminal.placesCursor) {
        std::string size = "size unknown";
        if (terminal.columns > 0 && terminal.rows > 0) {
            size = std::to_string(terminal.columns) + " x " + std::to_string(terminal.rows);
        }
        return "jubilo-manager: the screen needs cursor addressing; TERM=" + terminal.term +
               " has none (" + size + ")";
    }
    if (!terminal.outputIsTerminal || terminal.columns <= 0 || terminal.rows <= 0) return "";
    if (terminal.columns >= kNeededColumns && terminal.rows >= kNeededRows) return "";
    return "jubilo-manager: the screen needs a terminal of at least " +
           std::to_string(kNeededColumns) + " x " + std::to_string(kNeededRows) + "; this one is " +
           std::to_string(terminal.columns) + " x " + std::to_string(terminal.rows);
}

void DrawTitleBar(const ConfigRecord& config) {
    const ColourScheme& colours = TheScreen().Colours;
    DrawBox(1, 1, 80, 3, colours.ColourRole1, 1, false);
    // Whom the title names: the configured sysop once the configuration is read.
    std::string title = TitleText(32, TitleSysop(config));
    // The length is passed on as one byte, where 256 would become 0.
    if (title.size() > 80) title.resize(80);
    WriteAt(3, 2, static_cast<uint8_t>(title.size()), title, colours.ColourRole3);
}

// The data reports are set before the configuration is loaded, so that a failure there can be
// shown. The title bar is drawn twice: first from the still unloaded Config, then with the sysop's
// name.
void StartManager(ManagerState& state) {
    StartLibrary(true);
    SetDataReports(DataReports{ShowMessage, ShowFileError});
    SetMouseTextPointer();
    const platform::DosDate date = platform::GetDate();
    state.Today = TodayDate{date.year, date.month, date.day, date.dayOfWeek};
    ApplyColourScheme(true);
    FillScreen(kShade, kPlainAttr);
    DrawTitleBar(state.Config);
    ConfigRecord& config = state.Config;
    LoadOrDefaults(
        !FileExists(kConfigFileName), [&] { LoadConfig(config); },
        [&] {
            // Starts from a fresh record, so no earlier value survives in a field the defaults
            // leave alone.
            config = ConfigRecord{};
            ApplyConfigDefaults(config);
        });
    DrawTitleBar(config);
}

void MainLoop(ManagerState& state, const MainMenuActions& actions) {
    const KeyHelp keys = KeysOf(ManagerScreen::MainMenu);
    ScreenKeys shown(keys);
    for (;;) {
        // The nothrow form returns null on a shortage, which the test below turns into a message
        // and the end of the loop.
        std::unique_ptr<PickItem[]> table(new (std::nothrow) PickItem[kMainMenuItems]());
        if (!table) {
            ShowMessage("Unable to get enough memory for main memu!");
            return;
        }
        for (uint16_t i = 1; i <= kMainMenuItems; ++i) SetItemText(table[i - 1], MainMenuText(i));
        PickItem* items = table.get();
        KeyCode key = 0;
        // A reference, so the choice lands in State and the next pass opens on it.
        int16_t& selection = state.MainMenuSelection;
        PickMenu({.Title = "Jubilo! Database Management",
                  .CentreItems = true,
                  .MenuMaxRows = state.MenuMaxRows},
                 items, kMainMenuItems, selection, key);
        // Frees the items before a tool runs, as the next pass builds them again; the items
        // pointer is invalid from here on.
        table.reset();
        // Enter on item 2 runs item[1], while the separator (5) and "EXIT" (6) have no entry in
        // the table.
        if (key == kKeyEnter && selection >= 1 && selection <= 4) {
            actions.item[selection - 1](state);
            DrawTitleBar(state.Config);  // the sysop's name may have changed
        }
        if (key == kKeyEsc || selection == kMainMenuExit) return;
    }
}

// Needs the colours StartManager applied. Blank rows 1 and 10 enclose the eight text rows, the
// last at 2 + 7 = 9.
void ShowReminder() {
    const uint8_t attr = TheScreen().Colours.ColourRole11;
    FillScreen(' ', kPlainAttr);
    WriteAt(1, 1, 80, "", attr);
    for (size_t i = 0; i < kReminder.size(); ++i) {
        const ReminderLine& line = kReminder[i];
        const std::string text =
            PadRight(std::string(line.lead, ' ') + std::string(line.words), kReminderTextWidth);
        WriteAt(1, static_cast<uint8_t>(2 + i), 80, text, attr);
    }
    WriteAt(1, 10, 80, "", attr);
    PlaceCursor(1, 11);
}

void RunManager() {
    ManagerState state;
    StartManager(state);
    MainLoop(state);
    ShowReminder();
}
