// Which of a board's screens can be had, told without fetching them: the names of the screen
// archive's entries, read once from its central directory, and the loose files of the screen
// folder. The swapper's run and its options, and the board tool, all ask it.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/config.h"

// Whether a screen can be had: it is there (in the archive or loose in the screen folder), it
// is not there, or that cannot be told (an archive that is not readable, a folder that cannot
// be reached, a name the run refuses): the run then finds out when it fetches the screen.
enum class ScreenState { There, Missing, Unknown };
using ScreenLookup = std::function<ScreenState(const std::string& name)>;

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
    bool archiveMode = false;                  // an archive is configured
    bool archiveThere = false;                 // it exists
    bool archiveRead = false;                  // and its entries could be read
    std::set<std::string> inArchive;           // its entries' base names, in capitals
    std::map<std::string, std::string> unreadable;  // of those, the extractor's refusals in words
    std::map<std::string, ScreenState> known;  // the answers given so far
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

// LookUpScreen over Index as a lookup for the day's rule.
ScreenLookup ScreenLookupOf(ScreenIndex& index);
