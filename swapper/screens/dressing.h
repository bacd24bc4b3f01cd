// Screen dressing: the board package's clear-screen code and a colour reset put in front of a
// copied plain-text or ANSI display file, with its line ends made CR LF.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/safefile.h"
#include "swapper/board.h"
#include "swapper/screens/dresser.h"

// One new display file of a target, being made today: its extension as the display file name
// has it, the file (a temporary beside the display file) and the name shown in console lines.
struct NewDisplayFile {
    std::string extension;
    std::unique_ptr<platform::FileReplacement> file;
    std::string shownName;
    bool dressed = false;  // dressed already on the way in
};

// Dresses the new display file of a target of Board that matches the flavour of S, its screen
// of the day (unless it was dressed on the way in; DressingWith tells the flavour): the
// plain-text file gets the board's clear code and colour reset, the ANSI file its clear code
// and the attribute reset ESC "[0;1m". The dressed text is
// written into a new temporary that takes the place of the copy in Made. Writes its console lines;
// a flavour that was not made today is missing; when S itself is not dressed, a line says why.
// False when the dressing failed (a read or a write error, the line written): the target is then to
// keep its old display files.
bool AddClearScreen(const Board& board, const std::string& s, std::vector<NewDisplayFile>& made);
