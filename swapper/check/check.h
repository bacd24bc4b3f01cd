// The check of a whole board: everything in its data files and folders that would make a
// daily run fail, refuse or leave a holiday unshown, found without changing anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swapper/board.h"

// The problems of Board, in the current directory, one line each: the folders (and
// whether this user may read the screens and write the display files), the archive and the
// extractor, the targets, every screen (main and, with graphic support,
// graphic flavour) and every switched-on holiday's screen (a holiday whose screen is not
// there is passed over by the run), the holidays of its database (count 0: none) that get no
// date in Year or Year + 1, and the days of those years with more holidays than flagged
// switched-on targets; a folder or a special file at a display name, a display name that
// would be one of the data folder's own files, a screen that is its display file, every
// screen the run would refuse as it opens it (OpenScreen), and a data or display folder this
// user cannot write. TryExtract: each screen the archive holds is taken out into a private
// temporary folder, so that an entry that does not extract is found too.
std::vector<std::string> CheckBoard(const Board& board, uint16_t year, bool tryExtract = false);

// swapper --check: the exit status (0 no problem, 10 problems found).
int RunCheck();
