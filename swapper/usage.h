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
