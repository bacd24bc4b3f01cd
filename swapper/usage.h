// The swapper's name as the sysop types it and its usage lines, which every mode writes
// under a command line it does not take.
#pragma once

inline constexpr char kSwapperCommand[] = "jubilo-swapper";

inline constexpr char kSwapperUsage[] =
    "Usage: jubilo-swapper [--help] [--version]\n"
    "  or:  jubilo-swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv|html]\n"
    "                       [--output FILE]\n"
    "  or:  jubilo-swapper --check\n"
    "  or:  jubilo-swapper --show TARGET [--date YYYY-MM-DD] [--png FILE]\n";

// What every mode says in a folder without JUBILO.INI: there is no board here (yet), and how
// to set one up. "No board here yet: " + what was found or done + "; " + kSetUpBoard.
inline constexpr char kNoBoardYet[] = "No board here yet: ";
inline constexpr char kSetUpBoard[] = "set the board up with jubilo-manager or jubilo-board";
