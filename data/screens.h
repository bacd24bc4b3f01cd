// Which of a board's screens can be had, told without fetching them: the names of the screen
// archive's entries, read once from its central directory, and the loose files of the screen
// folder. The swapper's run and its options, and the board tool, all ask it.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/config.h"

// Whether a screen can be had: it is there (in the archive or loose in the screen folder), it
// is not there, or that cannot be told (an archive that is not readable, a folder that cannot
// be reached, a name the run refuses): the run then finds out when it fetches the screen.
enum class ScreenState { There, Missing, Unknown };

// A screen as the board takes it, by the one rule that the daily run and every option follow.
struct BoardScreen {
    ScreenState state = ScreenState::Unknown;
    std::string name;     // the screen taken: the name asked for, or its stem in a board type
    std::string sibling;  // its flavour of the board's other text type, when it is there (or
                          // that cannot be told): written beside it
    std::vector<std::string> tried;  // the names looked for, in order
    bool foreign = false;            // not there, but the name asked for is: under a type the board
                                     // does not use
    BoardScreen() = default;
    BoardScreen(ScreenState taken, std::string named) : state(taken), name(std::move(named)) {}
};
using ScreenLookup = std::function<BoardScreen(const std::string& name)>;

// The stem of screen name S for its flavours in other file types: S up to and including its
// first "." (S and a "." when it has none).
std::string FlavourStem(const std::string& s);

// Whether screen name S has one of the file types Types (ignoring case; an empty type is
// never one).
bool HasFileType(const std::string& s, std::initializer_list<std::string> types);

// The names under which the board of Config takes screen Name, in the order they are looked
// for: Name itself when its extension is one of the board's three file types (in any case);
// else its stem in the board's ANSI type, then in its ASCII type.
std::vector<std::string> BoardTypeNames(const ConfigRecord& config, const std::string& name);

// The name of the flavour of screen Name (one of the board's text types) in the board's other
// text type: the stem with the ASCII type for an ANSI screen, with the ANSI type for an ASCII
// one; empty for any other screen.
std::string SiblingName(const ConfigRecord& config, const std::string& name);

// The names of the entries of the ZIP archive at HostPath, from its end-of-central-directory
// record and central headers. False when the file cannot be read or is not a ZIP archive.
bool ReadZipNames(const std::string& hostPath, std::vector<std::string>& names);

struct ZipEntry;
// The same with each entry's central header (method, flags, sizes).
bool ReadZipEntries(const std::string& hostPath, std::vector<ZipEntry>& entries);

// What is known of a board's screens: its configuration, its archive's entries, and the
// answers given so far.
struct ScreenIndex {
    ConfigRecord config;
    bool archiveMode = false;                       // an archive is configured
    bool archiveThere = false;                      // it exists
    bool archiveRead = false;                       // and its entries could be read
    std::set<std::string> inArchive;                // its entries' base names, in capitals
    std::map<std::string, std::string> unreadable;  // of those, the extractor's refusals in words
    std::map<std::string, ScreenState> known;       // the answers given so far
};

// The index of the board configured by Config.
ScreenIndex IndexScreens(const ConfigRecord& config);

// Whether the archive's entries (as read) hold screen Name, in any case: the run takes it
// from the archive then, whatever the screen folder has of that name.
bool ArchiveHolds(const ScreenIndex& index, const std::string& name);

// Whether screen Name can be had: in the archive (when it could be read) or as a regular
// file in the screen folder. Unknown for a name the run refuses, an archive that is there but
// cannot be read, a screen folder that cannot be reached, or something other than a regular
// file at the name.
ScreenState LookUpScreen(ScreenIndex& index, const std::string& name);

// Why the extractor would refuse screen Name of the archive (an entry of that base name whose
// method it does not read, or that is encrypted: ZipUnreadable's words); empty when it would
// not, or the archive does not hold Name.
std::string UnreadableInArchive(const ScreenIndex& index, const std::string& name);

// Screen Name as the board takes it: the first of BoardTypeNames that is there (or cannot be
// told to be missing), with its sibling (SiblingName) when that is not missing; Missing when
// none of them is there.
BoardScreen FindBoardScreen(ScreenIndex& index, const std::string& name);

// FindBoardScreen over Index as a lookup for the day's rule.
ScreenLookup ScreenLookupOf(ScreenIndex& index);
