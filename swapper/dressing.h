// Screen dressing: the board package's clear-screen code and a colour reset put in front of a
// copied plain-text or ANSI display file, with its line ends made CR LF.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/config.h"
#include "platform/safefile.h"
#include "swapper/dresser.h"
#include "swapper/state.h"

// One new display file of a target, being made today: its extension as the display file name
// has it, the file (a temporary beside the display file) and the name shown in console lines.
struct NewDisplayFile {
    std::string extension;
    std::unique_ptr<platform::FileReplacement> file;
    std::string shownName;
    bool dressed = false;  // dressed already on the way in
};

// The file type of the flavour of screen S that is dressed (its plain-text type when that
// occurs in S, else its ANSI type when that does), and the prefix it gets. False when neither
// occurs in S (nothing is dressed).
bool DressingOf(const std::string& s, std::string& type, std::string& prefix);

// The prefix of the display file of text type Type (DressingOfTypeWith for the run's codes).
bool DressingOfType(const std::string& type, std::string& prefix);

// Dresses the new display file of a target that matches the flavour of S, its screen of the
// day (unless it was dressed on the way in): the plain-text file gets ClearCode and
// ColourResetCode, the ANSI file ClearCode and the attribute reset ESC "[0;1m". The dressed text is
// written into a new temporary that takes the place of the copy in Made. Writes its console lines;
// a flavour that was not made today is missing; when S itself is not dressed, a line says why.
// False when the dressing failed (a read or a write error, the line written): the target is then to
// keep its old display files.
bool AddClearScreen(const std::string& s, std::vector<NewDisplayFile>& made);
