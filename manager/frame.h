// The manager's frame: the start-up (date, colours, shaded background, title bar, the
// configuration), the main menu that opens the four tools, and the reminder screen left on
// the terminal when the sysop leaves.
#pragma once

#include <cstdint>
#include <string>

#include "data/config.h"
#include "platform/terminal.h"

// Today's date, read once at start-up; its year is the calendar's current year.
struct TodayDate {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint16_t DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};
extern TodayDate Today;

// The configuration, loaded once at start-up; only the configuration editor changes it.
extern ConfigRecord Config;

// The main menu's selection, kept across its passes so that it reopens on the item chosen
// last; 0 at start (the first item).
extern int16_t MainMenuSelection;

constexpr uint16_t kMainMenuItems = 6;
constexpr int16_t kMainMenuExit = 6;

// What standard output being too small a terminal for the 80 x 25 screen, or one that cannot
// place the cursor (TERM=dumb), means for the manager: the line for standard error, naming
// what is needed and the size (and TERM) there is; empty when the screen fits (or there is no
// terminal, or its size is unknown).
std::string TerminalSizeProblem(const platform::TerminalInfo& terminal);

// The library's start-up with the mouse and its text pointer, today's date, the colours, the
// shaded background, the title bar and LoadConfig (a missing JUBILO.INI is made only when
// the data folder is free at once; else its defaults serve until the configuration is saved).
void StartManager();
// The title bar on rows 1 to 3, naming the sysop of Config (the default text before it is
// loaded, and where it names nobody).
void DrawTitleBar();

// The actions of main menu items 1 to 4 (the separator and "EXIT" have none).
struct MainMenuActions {
    void (*item[4])();
};
extern const MainMenuActions kMainMenuActions;

// The main menu, reopened after every action until Esc or "EXIT".
void MainLoop(const MainMenuActions& actions = kMainMenuActions);

// The closing screen: the reminder about new holiday screens, the cursor on row 11.
void ShowReminder();

// Start-up, the main loop and the reminder: the whole run but its end.
void RunManager();
