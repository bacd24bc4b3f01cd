// The manager's frame: the start-up (date, colours, shaded background, title bar, the
// configuration), the main menu that opens the four tools, and the reminder screen left on
// the terminal when the sysop leaves.
#pragma once

#include <cstdint>
#include <string>

#include "data/config.h"
#include "manager/manager_state.h"
#include "platform/terminal.h"

constexpr uint16_t kMainMenuItems = 6;
constexpr int16_t kMainMenuExit = 6;

// What standard output being too small a terminal for the 80 x 25 screen, or one that cannot
// place the cursor (TERM=dumb), means for the manager: the line for standard error, naming
// what is needed and the size (and TERM) there is; empty when the screen fits (or there is no
// terminal, or its size is unknown).
std::string TerminalSizeProblem(const platform::TerminalInfo& terminal);

// The library's start-up with the mouse and its text pointer, today's date, the colours, the
// shaded background, the title bar and LoadConfig into the Config of State (a missing
// JUBILO.INI is made only when the data folder is free at once; else its defaults serve until
// the configuration is saved).
void StartManager(ManagerState& state);
// The title bar on rows 1 to 3, naming the sysop of Config (the default text before it is
// loaded, and where it names nobody).
void DrawTitleBar(const ConfigRecord& config);

// The actions of main menu items 1 to 4 (the separator and "EXIT" have none).
struct MainMenuActions {
    void (*item[4])(ManagerState& state);
};
extern const MainMenuActions kMainMenuActions;

// The main menu, reopened after every action until Esc or "EXIT"; it opens on the
// MainMenuSelection of State and keeps the item chosen there.
void MainLoop(ManagerState& state, const MainMenuActions& actions = kMainMenuActions);

// The closing screen: the reminder about new holiday screens, the cursor on row 11.
void ShowReminder();

// Start-up, the main loop and the reminder over one ManagerState: the whole run but its end.
void RunManager();
