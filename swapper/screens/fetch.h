// Fetching a board's screen: out of the screen archive by the extractor into a work folder of
// the program's own, or as a loose file of the screen folder. The daily run and --show fetch
// the same way, so that they find the same screens.
#pragma once

#include <string>

#include "data/config.h"

// How a screen was looked for.
enum class Had {
    Found,    // it is there: copy it from Path
    Missing,  // it does not exist (not in the archive, not in the screen folder)
    Failed,   // it could not be had: Reason says why
};

struct ScreenSource {
    Had had = Had::Missing;
    std::string path;       // where to read it (a DOS path, or the host path of an extracted copy)
    std::string shown;      // its name in console lines
    std::string extracted;  // the extracted copy to remove after use (registered for signals)
    std::string reason;     // why it could not be had
};

// Where a program takes screens out of the archive: a work folder made on first use inside
// the folder ParentHost, named Prefix + pid + "-...", registered for the signal clean-up and
// removed by EndFetch. Quiet: the extractor's own output is kept off the console.
struct ScreenFetch {
    std::string parentHost;
    std::string prefix;
    bool quiet = false;
    std::string folder;  // the work folder once made
};

// A quiet fetch for a command that shows screens: its work folder in the system's temporary
// folder (TMPDIR, else /tmp), named Prefix + pid + "-...", where the folders that ended runs
// of the command left behind are removed first.
ScreenFetch QuietTemporaryFetch(const std::string& prefix);

// Why DOS path Path cannot be reached: the file-error text, and for an unmapped drive the
// setting that maps it.
std::string Unreachable(const std::string& path, int err);

// A folder of the configuration (a DOS path) as messages name it: the folder as it is found
// on this machine (its host path, spelled as on disk), or the DOS path as it stands where no
// such folder is found.
std::string ShownFolder(const std::string& dosFolder);

// For screen Name in a type the board of Config does not use, the names it is looked for
// under (" as EASTER.ANS or EASTER.ASC"); empty for a screen in one of the board's types.
std::string AsBoardTypes(const ConfigRecord& config, const std::string& name);

// The line for screen Name that is not there, from the board of Config: missing from the
// screen folder, or not in the archive (AsBoardTypes before the "!").
std::string NotThereText(const ConfigRecord& config, const std::string& name);

// The loose screen Name in Config's screen folder: found, missing, or a folder that cannot
// be reached.
ScreenSource LooseScreen(const ConfigRecord& config, const std::string& name);

// Takes screen Name out of Config's archive (which is there) into Fetch's work folder; a name
// the archive does not hold is looked for loose. The extracted copy is the program's own, so
// removing it after use never touches a file of the sysop's.
ScreenSource ExtractScreen(const ConfigRecord& config, ScreenFetch& fetch, const std::string& name);

// Screen Name of the board of Config as every program fetches it, the daily run's way: with
// no archive set, the loose file; with one, out of the archive (ExtractScreen). An archive
// that is not there is said so, and the loose file stands in; without it the screen cannot
// be had (Failed), but for a Graphic flavour, which is then Missing: the graphic flavour is
// there only when its screen is. Unless Fetch is quiet, the screen's name is a console line
// before it is taken out (a graphic flavour's only once the archive is found there), and so
// is the missing archive.
ScreenSource FetchScreen(const ConfigRecord& config, ScreenFetch& fetch, const std::string& name,
                         bool graphic = false);

// The graphic flavour of screen S that the run puts beside it on the board of Config: with
// graphic support, S's stem in the graphic type, unless S is of that type itself. False when
// there is none.
bool GraphicFlavourOf(const ConfigRecord& config, const std::string& s, std::string& graphic);

// The bytes of screen Name as the daily run would take it: a name it refuses is not read,
// the screen is fetched (FetchScreen) and read whole when it is within the run's size limit
// (JUBILO_MAX_SCREEN_BYTES), and an extracted copy is removed. False with Why, the line that
// says what stood in the way.
bool ReadFetchedScreen(const ConfigRecord& config, ScreenFetch& fetch, const std::string& name,
                       std::string& bytes, std::string& why);

// Removes Fetch's work folder, if one was made.
void EndFetch(ScreenFetch& fetch);
