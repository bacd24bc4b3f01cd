// The board description: a board's JUBILO.INI and JUBILO.SWP as lines of text, read into the
// stored forms the editors give each field and written back from the files, so that a sysop
// can lay a board out, or keep one in version control, as text.
//
// One statement per line; blanks separate words; a word may be quoted ("a b", with "" for a
// quote inside); "#" at the start of a word begins a comment; a bare "-" stands for an empty
// name. The keys:
//
//   sysop NAME | board NAME          SysopName, BBSName: the rest of the line (or one quoted word)
//   source PATH | target PATH        SourcePath, TargetPath
//   archive NAME                     ArchiveFile ("-": loose screen files)
//   types ANSI ASCII GRAPHIC         the three file types
//   graphics yes|no                  GraphicSupport
//   package NAME|1..6                ClearScreenType: a package of BBSPackageTable
//   slot NAME on|off holiday|- random|sequential [last=N] [SCREEN...]
//                                    the next target of the swap list
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/swaplist.h"

namespace board {

// A bad line: its number (1-based) and what is wrong with it.
struct Problem {
    int line;
    std::string text;
};

// One slot line: a target of the swap list in its stored form (code page 437).
struct Slot {
    int line = 0;
    std::string name;  // empty: a free slot
    bool on = false;
    bool holiday = false;
    bool sequential = false;
    std::optional<uint8_t> last;       // LastCopied; unset: the file's stays
    std::vector<std::string> screens;  // entries 1 on; empty texts are empty entries
};

// What a description sets, in stored form; an unset field keeps what the file holds.
struct Description {
    std::optional<std::string> sysop, bbs, source, target, archive;
    std::optional<std::string> ansiType, asciiType, graphicType;
    std::optional<bool> graphics;
    std::optional<uint8_t> package;
    int archiveLine = 0;  // the line of the archive key
    // The slot lines set the whole swap list: target n from the nth slot line, the targets
    // behind the last one free. Without any slot line the swap list stays as it is.
    std::vector<Slot> slots;
};

// Reads a description. Every bad line adds one problem (its first fault) to Problems.
Description ReadDescription(std::istream& in, std::vector<Problem>& problems);

// Puts Text into the records as they were loaded (or as the programs create them). A field
// keeps its bytes when the text gives it the value it means already (a switch byte of 2 stays
// 2 for "off"), and the reserved bytes and the bytes behind each text's length are never
// touched. Adds a problem for a swap screen named like the archive the board will have.
void ApplyDescription(const Description& text, ConfigRecord& config, SwapList& list,
                      std::vector<Problem>& problems);

// The description of a board: every field the text can hold, in the order of the keys above,
// the swap list up to its last target that is not a blank free slot.
std::string WriteDescription(const ConfigRecord& config, const SwapList& list);

// The stored forms, as the editors make them from what is typed (code page 437 texts):
// a path upper case, trimmed, with a closing "\"; a name upper case without blanks, "\" and
// "/" (and without "." for a target name or a file type).
std::string StoredPath(const std::string& typed);
std::string StoredName(const std::string& typed, bool withoutDots);

// The ClearScreenType of a package name (any case: its full name of BBSPackageTable or its
// first word without punctuation, "wildcat"), or of its number 1 to 6; 0 when there is none.
uint8_t PackageNumber(const std::string& word);
// The full name of package 1 to 6 ("ANSI Normal").
std::string PackageName(uint8_t number);

}  // namespace board
