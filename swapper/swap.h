// The target-file swap: today's plan applied to the board's display files, in all three
// flavours.
#pragma once

#include <string>

#include "data/names.h"
#include "data/paths.h"
#include "swapper/plan.h"

// UsableName, and otherwise the console line that refuses Name for target T.
bool CheckName(int t, const std::string& name);
// CheckName for a screen name, which may also not be the archive's own name (in any case):
// the archive must never be copied over a display file.
bool CheckScreenName(int t, const std::string& name);

// Why the run refuses a target one of whose display files, DisplayName in the display folder
// DisplayFolderHost, would be one of the data folder's own files (IsDataFolderFileName, where
// the display folder is the data folder); empty when it does not. The target keeps its files.
std::string DataFileCollision(const std::string& displayFolderHost, const std::string& displayName);

// Whether the loose screen at ScreenPath (a DOS path) is the display file at DisplayHost
// itself (the screen folder is the display folder, or a link leads there), so that putting
// the screen in place would change the screen: the run refuses it.
bool ScreenIsDisplayFile(const std::string& screenPath, const std::string& displayHost);

// What became of the targets in one run, for its closing line.
struct SwapTally {
    int placed = 0;   // got a new screen
    int kept = 0;     // kept their old display files (a line says why)
    int removed = 0;  // had no screen today and had their display files removed
};

// Puts the screen Plan gives every switched-on target with a name in place of its display
// files. Each new display file is made whole beside the old one; once all of a target's new
// files are made they are renamed over the old ones, one right after the other, and then the
// target's flavours that today's screen does not have are removed. A screen that is not
// there or could not be had (no archive and no loose file, the extractor failed, a read or
// write error, a refused name) leaves the target's display files as they were; a target with
// no screen today has them removed. Every file written and removed is a console line.
SwapTally SwapTargets(const DayPlan& plan);
