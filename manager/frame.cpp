// The manager's start-up, title bar, main menu loop and reminder screen.
#include "manager/frame.h"

#include <array>
#include <memory>
#include <new>
#include <string_view>

#include "common/messages.h"
#include "common/pickmenu.h"
#include "common/screen.h"
#include "common/startup.h"
#include "common/text.h"
#include "data/calendar.h"
#include "manager/editors.h"
#include "manager/save_turn.h"
#include "manager/keys.h"
#include "platform/bios.h"
#include "platform/clock.h"

TodayDate Today;
ConfigRecord Config;
int16_t MainMenuSelection = 0;

namespace {

constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;

constexpr uint8_t kShade = 176;
constexpr uint8_t kPlainAttr = 0x07;

void SetDefaultPrinter() {
    KeyCode key = 0;
    PrinterSetup(key, true);
}

// The main menu's item texts, in order; item 5 is a separator line.
std::string MainMenuText(uint16_t item) {
    static const std::array<std::string, kMainMenuItems> texts = {
        "Configure Jubilo!",   "Edit Swap Database",    "Edit Holiday Database",
        "Set Default Printer", std::string(27, '\xC4'), "EXIT",
    };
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
constexpr uint8_t kReminderTextWidth = 69;

// The whole screen, as wide and as high as the BIOS data reports it.
void FillScreen(uint8_t ch, uint8_t attr) {
    FillRect(1, 1, static_cast<uint8_t>(platform::BiosData().columns), ScreenRows(), ch, attr);
}

}  // namespace

const MainMenuActions kMainMenuActions = {
    {EditConfiguration, EditSwapDatabase, EditHolidayDatabase, SetDefaultPrinter}};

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

void DrawTitleBar() {
    DrawBox(1, 1, 80, 3, Colours.ColourRole1, 1, false);
    // Whom the title names: the configured sysop once the configuration is read.
    std::string title = TitleText(32, TitleSysop(Config));
    if (title.size() > 80) title.resize(80);
    WriteAt(3, 2, static_cast<uint8_t>(title.size()), title, Colours.ColourRole3);
}

void StartManager() {
    StartLibrary(true);
    SetMouseTextPointer();
    const platform::DosDate date = platform::GetDate();
    Today = TodayDate{date.year, date.month, date.day, date.dayOfWeek};
    CurrentYear = Today.Year;
    ApplyColourScheme(true);
    FillScreen(kShade, kPlainAttr);
    DrawTitleBar();
    LoadOrDefaults(
        !FileExists(kConfigFileName), [] { LoadConfig(Config); },
        [] {
            Config = ConfigRecord{};
            ApplyConfigDefaults(Config);
        });
    DrawTitleBar();
}

void MainLoop(const MainMenuActions& actions) {
    const KeyHelp keys = KeysOf(ManagerScreen::MainMenu);
    ScreenKeys shown(keys);
    for (;;) {
        std::unique_ptr<PickItem[]> table(new (std::nothrow) PickItem[kMainMenuItems]());
        if (!table) {
            ShowMessage("Unable to get enough memory for main memu!");
            return;
        }
        for (uint16_t i = 1; i <= kMainMenuItems; ++i) SetItemText(table[i - 1], MainMenuText(i));
        PickItem* items = table.get();
        KeyCode key = 0;
        PickMenu({.Title = "Jubilo! Database Management", .CentreItems = true}, items,
                 kMainMenuItems, MainMenuSelection, key);
        table.reset();
        if (key == kKeyEnter && MainMenuSelection >= 1 && MainMenuSelection <= 4) {
            actions.item[MainMenuSelection - 1]();
            DrawTitleBar();  // the sysop's name may have changed
        }
        if (key == kKeyEsc || MainMenuSelection == kMainMenuExit) return;
    }
}

void ShowReminder() {
    FillScreen(' ', kPlainAttr);
    WriteAt(1, 1, 80, "", Colours.ColourRole11);
    for (size_t i = 0; i < kReminder.size(); ++i) {
        const ReminderLine& line = kReminder[i];
        const std::string text =
            PadRight(std::string(line.lead, ' ') + std::string(line.words), kReminderTextWidth);
        WriteAt(1, static_cast<uint8_t>(2 + i), 80, text, Colours.ColourRole11);
    }
    WriteAt(1, 10, 80, "", Colours.ColourRole11);
    PlaceCursor(1, 11);
}

void RunManager() {
    StartManager();
    MainLoop();
    ShowReminder();
}
