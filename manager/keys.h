// The keys of the manager's screens: what F1 shows on each of them, and the same texts for
// the manager's --help (and so its man page).
#pragma once

#include <string>
#include <vector>

#include "tui/messages.h"

// One screen's keys: its short name in --help, its title in the F1 box and its lines.
struct ScreenKeyText {
    const char* tag;
    const char* title;
    std::vector<const char*> lines;
};

// The screens F1 tells apart. The print job's options screen keeps F1 for the printer set-up;
// its keys show from the question whether to abort.
enum class ManagerScreen {
    MainMenu,
    Configuration,
    SwapDatabase,
    HolidayDatabase,
    Printer,
    PrintJob,
    Field,
};

// What F1 shows on Screen: its own keys, then those of its lists (of its field, for Field).
KeyHelp KeysOf(ManagerScreen screen);

// The "Keys:" section of --help: every screen's keys, F1 first, in lines of 80 columns.
std::string KeysHelpText();
