// The target-file swap: today's plan applied to the board's display files, in all three
// flavours.
#pragma once

#include <string>
#include <vector>

#include "data/names.h"
#include "data/paths.h"
#include "swapper/board.h"
#include "swapper/plan.h"
#include "swapper/state.h"

// UsableName, and otherwise the console line that refuses Name for target T.
bool CheckName(int t, const std::string& name);
// CheckName for a screen name, which may also not be the archive's own name of Config (in
// any case): the archive must never be copied over a display file.
bool CheckScreenName(const ConfigRecord& config, int t, const std::string& name);

// Why the run refuses a target one of whose display files, DisplayName in the display folder
// DisplayFolderHost, would be one of the data folder's own files (IsDataFolderFileName, where
// the display folder is the data folder); empty when it does not. The target keeps its files.
std::string DataFileCollision(const std::string& displayFolderHost, const std::string& displayName);

// Whether the loose screen at ScreenPath (a DOS path) is the display file at DisplayHost
// itself (the screen folder is the display folder, or a link leads there), so that putting
// the screen in place would change the screen: the run refuses it.
bool ScreenIsDisplayFile(const std::string& screenPath, const std::string& displayHost);

// What the run's lines said, for its closing line: each count is that of its lines.
struct SwapTally {
    int placed = 0;   // display files written ("WELCOME.BBS <- W1.BBS")
    int kept = 0;     // targets that kept their old display files ("... keeps its old ...")
    int removed = 0;  // display files removed ("WELCOME.SCR removed: ...")
};

// How the files of a display folder are spelled.
enum class FolderCase { Unknown, Lower };

// The spelling of the new display file Wanted (the target's name, ".", the file type, as
// stored) when no file of that name is there: that of There, the target's flavours that are
// (the name as it is spelled, the type in lower case when theirs is), else of Recorded, the
// display file the run last wrote for the target, else all in lower case when the display
// folder's files are, else Wanted as it is.
std::string DisplaySpelling(const std::string& wanted, const std::vector<std::string>& there,
                            const std::string& recorded, FolderCase folderCase);

// The case of a folder's files by their names (those beginning with "." left out): Lower when
// some name has a small letter and none a capital.
FolderCase CaseOfNames(const std::vector<std::string>& names);

// What the run knows of the board's spelling: the display files the runs last wrote (kept in
// JUBILO.RUN), and the case of the display folder's files, read once when it is needed.
struct SpellingMemory {
    std::vector<std::string> written;  // display file names, one or more per target
    std::string folderHost;            // the display folder
    bool folderRead = false;
    FolderCase folderCase = FolderCase::Unknown;

    // A display file last written for target Name (in any case), or empty.
    std::string Recorded(const std::string& name) const;
    // The case of the display folder's files.
    FolderCase CaseOfFolder();
    // Files, the display files written for target Name today, in place of its older ones.
    void Wrote(const std::string& name, const std::vector<std::string>& files);
};

// Puts the screen Plan gives every switched-on target with a name in place of its display
// files on Board, in Run (whose status notes the work left undone). Each new display file is made
// whole beside the old one; once all of a target's new files are made they are renamed over the old
// ones, one right after the other, and then the target's flavours that today's screen does not have
// are removed. A screen that is not there or could not be had (no archive and no loose file, the
// extractor failed, a read or write error, a refused name) leaves the target's display files as
// they were; a target with no screen today has them removed. Every file written and removed is a
// console line. A screen with a flavour in the board's other text type (its sibling) has that
// written beside it, and a holiday's screen names the holiday. A new display file is spelled as the
// board spells the target (DisplaySpelling, from Memory), and Memory learns what was written.
SwapTally SwapTargets(const Board& board, const DayPlan& plan, SpellingMemory& memory,
                      SwapperRun& run);
