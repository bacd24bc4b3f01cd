// The check of a whole board.
#include "swapper/check.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "common/messages.h"
#include "common/text.h"
#include "data/calendar.h"
#include "data/isodate.h"
#include "data/names.h"
#include "data/reports.h"
#include "data/screens.h"
#include "platform/child.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "platform/safefile.h"
#include "platform/settings.h"
#include "swapper/copy.h"
#include "swapper/extract.h"
#include "swapper/fetch.h"
#include "swapper/plan.h"
#include "swapper/preview.h"
#include "swapper/swap.h"
#include "swapper/usage.h"

namespace {

// The help text below names this status as the number 10, so the constant and that sentence have
// to change together.
constexpr int kExitProblems = platform::kExitWorkUndone;

constexpr char kHelp[] =
    "Usage: jubilo-swapper --check\n"
    "\n"
    "Checks the board in the current directory as the daily run would meet it and\n"
    "writes one line per problem: screens missing from the archive or the screen\n"
    "folder, screens the run would refuse (not a regular file, unreadable, too\n"
    "large), names the run refuses, targets without a name or screens, display files\n"
    "that would be the data folder's own files or the screen itself, folders that\n"
    "cannot be reached or written, an archive that is not a ZIP, no extractor,\n"
    "holidays without a date this year or next, and days with more holidays than\n"
    "flagged targets.\n"
    "The switched-on holidays without their screens are one line, with the way to\n"
    "switch them off, and so are the days when no flagged target is switched on.\n"
    "Changes nothing. Exit status: 0 no problem found, 10 problems found.\n";

// Data-file text (code page 437) in the locale's character set.
std::string LocaleText(const std::string& cp437) {
    // Each byte is converted on its own. The cast matters for bytes above 0x7F: where char is
    // signed, 0x82 would otherwise arrive as -126 instead of 130.
    std::string out;
    for (char c : cp437) out += platform::Cp437ToLocale(static_cast<uint8_t>(c));
    return out;
}

// Why DOS path Path cannot be reached, with the setting that maps an unmapped drive.
std::string Unreachable(const std::string& what, const std::string& path, int err) {
    std::string text = what + " " + path + " cannot be reached: " + IoErrorText(err);
    // The length test comes before path[1] is read. The letter is put in upper case, so
    // "d:\SCREENS" on an unmapped drive gives the advice JUBILO_DRIVE_D=/its/folder.
    if (err == platform::kErrInvalidDrive && path.size() >= 2 && path[1] == ':') {
        text += " Map the drive: JUBILO_DRIVE_" + std::string(1, platform::AsciiUpper(path[0])) +
                "=/its/folder";
    }
    return text;
}

// The user running the check, by name where it has one.
std::string UserName() {
    const uid_t uid = geteuid();
    // getpwuid returns null for a user without a passwd entry, as can happen in a container; the
    // line then says "uid 1001" or the like. The name lives in storage that a later call may
    // overwrite, so it is returned as a copy.
    if (const passwd* entry = getpwuid(uid); entry != nullptr) return entry->pw_name;
    return "uid " + std::to_string(uid);
}

// The current folder, as the lines name the data folder.
std::string HereShown() {
    // With a null buffer realpath allocates the result itself, so it is copied into a string and
    // then freed here. When the folder cannot be resolved the lines say "." instead.
    char* real = realpath(".", nullptr);
    if (real == nullptr) return ".";
    std::string here = real;
    std::free(real);
    return here;
}

// Why the run refuses the screen it has fetched (the run's own rule, OpenScreen), with what
// to do; empty when it takes it.
std::string RefusedScreen(const std::string& path) {
    platform::DosFile file;
    const ScreenOpening opening = OpenScreen(path, file);
    // These texts start with a verb because checkScreen puts the owner and "the screen NAME" in
    // front of them. Only Missing and Failed leave the switch, and they share the last line, which
    // gives the system's error.
    switch (opening.result) {
        case ScreenOpen::Opened:
            return "";
        case ScreenOpen::NotAFile:
            return "is " + opening.what +
                   ", not a screen file: the run refuses it (put the screen's file there)";
        case ScreenOpen::Unreadable:
            return "cannot be read by this user (" + UserName() + "): the run refuses it (give " +
                   UserName() + " read permission on it)";
        case ScreenOpen::TooLarge:
            return "is larger than " + std::to_string(opening.limit) + " bytes (" +
                   platform::kScreenBytesSetting + "): the run refuses it";
        case ScreenOpen::Missing:
        case ScreenOpen::Failed:
            break;
    }
    return "cannot be opened: " + IoErrorText(opening.error);
}

// The folder of a setting: resolved and there, else a problem line.
bool FolderThere(const std::string& what, const std::string& path,
                 std::vector<std::string>& problems, std::string& host) {
    // An empty setting means the current folder, so it is resolved as ".".
    const std::string folder = path.empty() ? std::string(".") : FolderPath(path);
    // Host is filled in here and is of use to the caller only when the function returns true. Each
    // failing path adds exactly one line, so the caller has nothing to report itself.
    if (int err = platform::ResolveDosPath(folder, host); err != platform::kErrNone) {
        problems.push_back(Unreachable(what, path, err));
        return false;
    }
    // A link to a folder is that folder, as the run takes it.
    std::error_code ec;
    // The overload with an error code does not throw. A failed look leaves a type other than
    // directory, so it ends in the problem line below; only not_found is worded as a folder that
    // does not exist.
    const auto type = std::filesystem::status(host, ec).type();
    if (type != std::filesystem::file_type::directory) {
        problems.push_back(what + " " + path +
                           (type == std::filesystem::file_type::not_found ? " does not exist"
                                                                          : " is not a folder"));
        return false;
    }
    return true;
}

}  // namespace

// Collects problems in the order they are met and does not stop at the first one. Folders, archive
// and extractor come first; then each switched-on target and holiday goes through the lambdas
// below, which share the screen index, the fetch results and the set of lines already reported;
// last, every day of Year and the year after is planned. The flags source and display hold back
// the tests that depend on a folder that could not be reached.
std::vector<std::string> CheckBoard(const ConfigRecord& config, const SwapList& list,
                                    const HolidayArray& database, uint16_t year, bool tryExtract) {
    std::vector<std::string> problems;
    std::string sourceHost;
    std::string targetHost;
    const bool source =
        FolderThere("The screen folder", config.SourcePath.Text(), problems, sourceHost);
    // A folder needs read permission to be listed and search permission (X_OK) for the files in it
    // to be opened, so both are asked for.
    if (source && access(sourceHost.c_str(), R_OK | X_OK) != 0) {
        problems.push_back("The screen folder " + ShownFolder(config.SourcePath.Text()) +
                           " cannot be read by this user (" + UserName() + ")");
    }
    const bool display =
        FolderThere("The display folder", config.TargetPath.Text(), problems, targetHost);
    // ReplacementPossibleIn answers with an error code, so anything but kErrNone means that no
    // file could be replaced there.
    if (display && platform::ReplacementPossibleIn(targetHost) != platform::kErrNone) {
        problems.push_back("The display folder " + ShownFolder(config.TargetPath.Text()) +
                           " cannot be written by this user (" + UserName() +
                           "): the run could put no screen in place; give " + UserName() +
                           " write permission on it");
    }
    // A run writes in the data folder when it makes the lock file or saves the swap list.
    const bool anyOn = std::any_of(list.begin(), list.end(),
                                   [](const SwapTarget& t) { return t.OnOffSwitch == 1; });
    // The folder has to be writable when at least one target is on or when the lock file is not
    // there yet. With every target off and the lock file present, a read-only data folder is no
    // problem and gets no line.
    if ((anyOn || platform::HostEntryKind(platform::kLockFileName) == platform::EntryKind::None) &&
        platform::ReplacementPossibleIn(".") != platform::kErrNone) {
        problems.push_back("The data folder " + HereShown() + " cannot be written by this user (" +
                           UserName() + "): the run would stop before it changes anything; give " +
                           UserName() + " write permission on it");
    }

    const std::string archive = config.ArchiveFile.Text();
    // The index is built once and answers all later questions about which screens exist, both for
    // the names in the database and for the plan of each day.
    ScreenIndex index = IndexScreens(config);
    if (!archive.empty()) {
        // A refused name gets only the line about the name. An archive that could not be read is
        // reported only when the screen folder was reached, since otherwise the folder's own line
        // already tells the cause.
        if (!UsableName(archive)) {
            problems.push_back("The archive name " + LocaleText(archive) +
                               " is refused by the run");
        } else if (source && !index.archiveRead) {
            std::string shown = ShownFolder(config.SourcePath.Text());
            // Where ShownFolder leaves the setting as it is, FolderPath gives it the separator the
            // archive name needs behind it; a folder shown in another form gets a plain slash.
            shown = shown == config.SourcePath.Text() ? FolderPath(shown) : shown + "/";
            problems.push_back("The archive " + shown + LocaleText(archive) +
                               " is missing or not a readable ZIP archive");
        }
        std::string path;
        // The extractor is looked at only when the board names an archive, but then even if that
        // archive is refused or unreadable, so that both problems show in one check. The variable
        // why stays in scope for the whole if chain.
        if (std::string why; !FindExtractor(path, why)) {
            problems.push_back("The extractor " + std::string(kExtractorProgram) + " " + why);
        } else if (const std::string refused = platform::ProgramRefusal(path); !refused.empty()) {
            problems.push_back("The extractor " + std::string(kExtractorProgram) +
                               " is not started by the run: " + refused);
        }
    }

    // What the run would meet fetching a screen that is there: the extraction (tried into a
    // private folder, when asked to) and the size limit. Empty when it can be had.
    uint64_t limit = 0;
    std::string limitError;
    platform::ScreenSizeLimit(limit, limitError);
    // The result for each screen name, with "" for a screen without trouble. A screen shared by
    // many targets or holidays is therefore extracted and opened only once.
    std::map<std::string, std::string> troubles;
    std::error_code tempError;
    ScreenFetch fetch;
    // The overload with an error code does not throw when the temporary folder is unusable; /tmp
    // then takes its place.
    fetch.parentHost = std::filesystem::temp_directory_path(tempError).string();
    if (tempError || fetch.parentHost.empty()) fetch.parentHost = "/tmp";
    fetch.prefix = "jubilo-check-";
    fetch.quiet = true;
    auto fetchTrouble = [&](const std::string& name) -> std::string {
        if (auto known = troubles.find(name); known != troubles.end()) return known->second;
        std::string trouble;
        // The run takes a screen the archive holds from the archive, any other loose.
        const bool inArchive = ArchiveHolds(index, name);
        // A reason already known from the index settles the matter without starting the extractor,
        // and holds whether or not extraction was asked for.
        if (const std::string why = UnreadableInArchive(index, name); inArchive && !why.empty()) {
            return troubles[name] = "cannot be had: " + why;
        }
        // Without tryExtract a screen in the archive counts as good on the index's word alone.
        // Loose screens are still opened, since that needs no extraction.
        if (inArchive && !tryExtract) return troubles[name] = "";
        ScreenSource got =
            inArchive ? ExtractScreen(config, fetch, name) : LooseScreen(config, name);
        if (got.had == Had::Failed) {
            trouble = "cannot be had: " + got.reason;
        } else if (got.had == Had::Missing) {
            // A loose screen that has gone missing leaves the trouble empty here; only a screen
            // the index placed in the archive can contradict the extractor.
            if (inArchive) trouble = "is listed in the archive but the extractor does not find it";
        } else {
            trouble = RefusedScreen(got.path);
        }
        // This comes after RefusedScreen, which needs the file. Only the path in extracted is
        // erased, not got.path as such, which for a loose screen is the sysop's own file. The copy
        // is unregistered last, so it stays on the list of temporaries for as long as it exists.
        if (!got.extracted.empty()) {
            platform::DosErase(got.extracted);
            platform::UnregisterTemporary(got.extracted);
        }
        return troubles[name] = trouble;
    };

    // A screen is there when the archive holds it or the screen folder has it loose; a
    // holiday whose screen is not there is passed over by the run. The holidays without their
    // screen (and, apart, without their graphic screen) are one cause, told in one line
    // once all of them are known: the shipped database switches on many of them.
    std::set<std::string> reported;
    const std::string where =
        archive.empty() ? "the screen folder" : "the archive or the screen folder";
    // Indexed by the graphic flag: [0] holds holidays without their ordinary screen, [1] those
    // without the graphic one. Each pair is the holiday's name and the screen's name, both already
    // converted for the locale.
    std::vector<std::pair<std::string, std::string>> holidaysWithout[2];  // [graphic]
    // The screen the run takes for Name (empty when it is not there or is refused).
    auto checkScreen = [&](const std::string& owner, const std::string& name, bool graphic,
                           const std::string& holiday) -> std::string {
        if (!UsableName(name) || IsArchiveName(name, archive)) {
            problems.push_back(owner + ": the screen name " + LocaleText(name) +
                               " is refused by the run");
            return "";
        }
        // With the screen folder out of reach every screen would look missing, so the folder's one
        // line stands for them all.
        if (!source) return "";
        // The screen as the run takes it: in the board's own types, with its other flavour.
        const BoardScreen found =
            graphic ? BoardScreen(LookUpScreen(index, name), name) : FindBoardScreen(index, name);
        // Unknown: something other than a regular file at the name, which the run meets as it
        // opens it; or an archive that cannot be read, which has its own line.
        if (found.state == ScreenState::There ||
            (found.state == ScreenState::Unknown && !(index.archiveThere && !index.archiveRead))) {
            // Both the screen and its other flavour are tried, and each can add a line. The name
            // is returned even when trouble was found, so that checkFlavours can still work out
            // the graphic screen's name from it.
            for (const std::string& flavour : {found.name, found.sibling}) {
                if (flavour.empty()) continue;
                if (const std::string trouble = fetchTrouble(flavour); !trouble.empty()) {
                    const std::string line = owner + ": the " + (graphic ? "graphic " : "") +
                                             "screen " + LocaleText(flavour) + " " + trouble;
                    if (reported.insert(line).second) problems.push_back(line);
                }
            }
            return found.name;
        }
        // What gets here without being Missing is an Unknown screen beside an archive that could
        // not be read. It passes without a line of its own.
        if (found.state != ScreenState::Missing) return found.name;
        if (found.foreign) {
            // There for a board of other types: name what this board looks for.
            std::string asked;
            const std::vector<std::string> names = BoardTypeNames(config, name);
            for (size_t k = 0; k < names.size(); ++k) {
                // Joins the names this board would accept into one phrase, so two of them read "A
                // or B".
                asked += (k == 0 ? "" : " or ") + LocaleText(names[k]);
            }
            const std::string line =
                owner + ": the screen " + LocaleText(name) + " is there only in the type " +
                LocaleText(ScreenExtension(name)) + ", which this board does not use (" +
                LocaleText(config.AnsiFileType.Text()) + " " +
                LocaleText(config.AsciiFileType.Text()) + " " +
                LocaleText(config.GraphicFileType.Text()) + "): no " + asked +
                (holiday.empty() ? ", so the target keeps its old display files"
                                 : ", so the run passes the holiday over");
            if (reported.insert(line).second) problems.push_back(line);
            return "";
        }
        const std::string line = owner + ": the " + (graphic ? "graphic " : "") + "screen " +
                                 LocaleText(name) + " is not in " + where +
                                 LocaleText(AsBoardTypes(config, name));
        // The line is recorded before the owner is told apart, so a repeat neither adds a problem
        // nor raises the count of holidays without a screen.
        if (!reported.insert(line).second) return "";
        if (holiday.empty()) {
            problems.push_back(line);
        } else {
            // Only stored here; the summary after the holiday loop turns the whole list into a
            // single line.
            holidaysWithout[graphic].emplace_back(holiday, LocaleText(name));
        }
        return "";
    };
    const std::string graphicType = config.GraphicFileType.Text();
    auto checkFlavours = [&](const std::string& owner, const std::string& name,
                             const std::string& holiday) {
        std::string taken = checkScreen(owner, name, false, holiday);
        // A screen that was not found still has a graphic counterpart to look for, so its name as
        // the database gives it is used instead.
        if (taken.empty()) taken = name;
        // Skipped when the screen taken is already of the graphic type, as it would then be
        // checked against itself, and when graphic support is off.
        if (config.GraphicSupport == 1 && ScreenExtension(taken) != graphicType &&
            UsableName(taken)) {
            checkScreen(owner, ScreenStem(taken) + graphicType, true, holiday);
        }
    };

    // Where the run would put a screen of a target: not over the screen itself (a loose screen
    // in any flavour). The screen taken is in one of the board's types, so its display files
    // are those the display names are checked for (one of the data folder's own files).
    auto checkItself = [&](const std::string& named, const std::string& name,
                           const std::string& asked) {
        // The comparison needs both folders resolved and both names usable. Whatever fails here
        // has already had its line elsewhere.
        if (!source || !display || !UsableName(name) || !UsableName(asked)) return;
        // The screen as the run takes it, and its other text flavour beside it.
        const BoardScreen found = FindBoardScreen(index, asked);
        if (found.state == ScreenState::Missing) return;
        const std::string& screen = found.name;
        auto flavour = [&](const std::string& file, const std::string& ext) {
            // A screen the archive holds is not taken loose from the screen folder, so it cannot
            // be the same file as the display file.
            if (ArchiveHolds(index, file)) return;
            const std::string displayPath = FolderPath(config.TargetPath.Text()) + name + "." + ext;
            std::string displayHost;
            if (platform::ResolveDosPath(displayPath, displayHost) != platform::kErrNone) return;
            // The loose screen's path is compared with the resolved host path of the display file,
            // so the two settings may spell the same folder differently and still be matched.
            if (!ScreenIsDisplayFile(FolderPath(config.SourcePath.Text()) + file, displayHost)) {
                return;
            }
            const std::string line = named + ": the screen " + LocaleText(file) +
                                     " is the display file " + LocaleText(displayPath) +
                                     " itself: the run refuses it (keep the screens in a folder "
                                     "of their own)";
            if (reported.insert(line).second) problems.push_back(line);
        };
        // Each flavour is compared with the display file of its own extension: the screen taken,
        // its other text flavour if there is one, and the graphic one when the board uses it.
        flavour(screen, ScreenExtension(screen));
        if (!found.sibling.empty()) flavour(found.sibling, ScreenExtension(found.sibling));
        if (config.GraphicSupport == 1 && ScreenExtension(screen) != graphicType) {
            flavour(ScreenStem(screen) + graphicType, graphicType);
        }
    };

    // Counts the switched-on targets flagged for holidays; the day-by-day check at the end uses it
    // to choose between a line for each day and one line for all.
    int flaggedOn = 0;
    std::vector<std::pair<std::string, std::string>> flagged;  // named, name
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        const SwapTarget& target = list[i];
        if (target.OnOffSwitch != 1) continue;
        // Counted before the name is tested, so a flagged target without a name is in this number
        // but not in the list named flagged.
        if (target.FlaggedForHoliday == 1) ++flaggedOn;
        // Targets are numbered from 1 in the lines, so list[0] is shown as "Target #1".
        const std::string owner = "Target #" + std::to_string(i + 1);
        const std::string name = target.TargetFileName.Text();
        if (name.empty()) {
            problems.push_back(owner + " is switched on and has no name");
            continue;
        }
        const std::string named = owner + " " + LocaleText(name);
        if (!UsableName(name)) problems.push_back(named + ": the name is refused by the run");
        if (target.FlaggedForHoliday == 1) flagged.emplace_back(named, name);
        // A target can collide in up to three file types; the flag keeps that to one line per
        // target.
        bool collision = false;
        for (const std::string& type : {config.AsciiFileType.Text(), config.AnsiFileType.Text(),
                                        config.GraphicFileType.Text()}) {
            const std::string file = FolderPath(config.TargetPath.Text()) + name + "." + type;
            std::string host;
            // The name alone may be usable and still be refused with a type behind it. Such a file
            // has no host path worth looking at, so the loop goes on to the next type.
            if (!UsableName(name + "." + type) ||
                platform::ResolveDosPath(file, host) != platform::kErrNone) {
                continue;
            }
            // The test of display keeps this quiet when the display folder was not reached, since
            // targetHost then names no checked folder.
            if (const std::string why = DataFileCollision(targetHost, name + "." + type);
                display && !collision && !why.empty()) {
                problems.push_back(named + ": " + LocaleText(why) +
                                   ": the run skips the target (give it another name, or the "
                                   "board a display folder that is not the data folder)");
                collision = true;
            }
            const platform::EntryKind kind = platform::HostEntryKind(host);
            if (kind == platform::EntryKind::Folder) {
                problems.push_back(named + ": a folder stands at the display file " + host +
                                   ": the run skips the target");
            } else if (kind == platform::EntryKind::Other) {
                problems.push_back(named + ": a special file stands at the display file " + host +
                                   ": the run cannot replace it");
            }
        }
        bool any = false;
        for (const auto& screen : target.SwapScreens) {
            if (screen.Empty()) continue;
            any = true;
            // The empty holiday name tells checkScreen that a target is the owner: a missing
            // screen then gets its own line instead of joining the holidays' summary.
            checkFlavours(named, screen.Text(), "");
            checkItself(named, name, screen.Text());
        }
        if (!any) problems.push_back(named + " is switched on and has no swap screens");
    }

    std::vector<HolidayArray> resolved;
    // The sum year + 1 is an int, so it is cast back for the list. resolved[0] then belongs to
    // year and resolved[1] to the year after, which the later loops rely on when they write year +
    // k.
    for (uint16_t y : {year, static_cast<uint16_t>(year + 1)}) {
        resolved.push_back(ResolveHolidayDates(database, y));
    }
    // Holidays are numbered from 1, so the loop runs up to and including count.
    for (uint16_t n = 1; n <= database.count; ++n) {
        const HolidayRecord record = GetHoliday(database, n);
        if (record.OnOffSwitch != 1) continue;
        const std::string holiday = LocaleText(record.HolidayName.Text());
        const std::string owner = "Holiday " + holiday;
        checkFlavours(owner, record.ScreenTitle.Text(), holiday);
        // A holiday's screen can land on any flagged target, so it is compared with the display
        // files of every one that has a name.
        for (const auto& [named, name] : flagged)
            checkItself(named, name, record.ScreenTitle.Text());
        if (record.HolidayType == kHolidayVariable && (record.Week < 1 || record.Week > 5)) {
            problems.push_back(owner + ": week " + std::to_string(record.Week) +
                               " is not 1 to 5 (the run takes it as day " +
                               std::to_string(record.Day) + " of the month)");
        }
        // A holiday of the default type and one with the Friday the thirteenth code are left out
        // of the date test below.
        if (record.HolidayType == kHolidayDefault || HasFridayThirteenthCode(record)) continue;
        for (size_t k = 0; k < resolved.size(); ++k) {
            // Month 0 in the resolved copy marks a holiday without a date in that year. Each year
            // is tested apart, so one holiday can give two lines.
            if (GetHoliday(resolved[k], n).Month == 0) {
                problems.push_back(owner + " gets no date in " + std::to_string(year + k));
            }
        }
    }
    // Ordinary screens come first, then graphic ones. Only a missing ordinary screen makes the run
    // pass a holiday over, so that wording and the advice are left out for the graphic ones.
    for (const bool graphic : {false, true}) {
        const auto& without = holidaysWithout[graphic];
        const std::string screen = graphic ? "graphic screen" : "screen";
        if (without.size() == 1) {
            problems.push_back("Holiday " + without[0].first + ": the " + screen + " " +
                               without[0].second + " is not in " + where +
                               (graphic ? "" : ": the run passes the holiday over"));
        } else if (without.size() > 1) {
            std::string line = std::to_string(without.size()) + " switched-on holidays have no " +
                               screen + " in " + where +
                               (graphic ? ":" : ", so the run passes them over:");
            constexpr size_t kNamed = 3;
            // At most three holidays are named: with five in the list, the line gives the first
            // three and ends with "and 2 more".
            for (size_t i = 0; i < without.size() && i < kNamed; ++i) {
                line += std::string(i == 0 ? " " : ", ") + without[i].first + " (" +
                        without[i].second + ")";
            }
            if (without.size() > kNamed) {
                line += " and " + std::to_string(without.size() - kNamed) + " more";
            }
            if (!graphic) {
                line +=
                    "; to switch on only the holidays whose screens are there: echo "
                    "'holidays with-screens' | jubilo-board -, or switch them off in "
                    "jubilo-manager (Edit Holiday Database)";
            }
            problems.push_back(line);
        }
    }
    // With no flagged target switched on, no day shows a holiday: one cause, one line.
    int daysUnshown = 0;
    RunCalendar calendar{database, {}};
    for (size_t k = 0; k < resolved.size(); ++k) {
        CalendarDate date{static_cast<uint16_t>(year + k), 1, 1};
        // Ends when AddDays carries 31 December into the next year, so a leap year takes 366
        // rounds without any count of days.
        while (date.Year == year + k) {
            const SwapperToday day{date.Year, date.Month, date.Day, DayOfWeek(date)};
            // The day as the run will hand its holidays out.
            const DayPlan plan = PlanDay(list, HolidaysOfDay(calendar, day), ScreenLookupOf(index),
                                         nullptr, PlanMode::Run);
            const int shown = static_cast<int>(plan.Holidays.size());
            // Handed below the number of holidays means some holiday found no target that day:
            // three holidays with two flagged targets give a line for the date. With no flagged
            // target at all the day is only counted, as otherwise every holiday would repeat the
            // same cause.
            if (plan.Handed < shown && flaggedOn == 0) {
                ++daysUnshown;
            } else if (plan.Handed < shown) {
                problems.push_back(IsoDateText(day.Year, day.Month, day.Day) + ": " +
                                   std::to_string(shown) + " holidays and " +
                                   std::to_string(flaggedOn) +
                                   " flagged switched-on targets: some holiday is not shown");
            }
            AddDays(date, 1);
        }
    }
    if (daysUnshown > 0) {
        std::string line = "No switched-on target is flagged for holidays, so no holiday is ";
        line += "shown on the " + std::to_string(daysUnshown) + " days of " + std::to_string(year) +
                " and " + std::to_string(year + 1) + " that have one ";
        line += "(flag a target for holidays in jubilo-manager's Edit Swap Database, or switch ";
        line += "the holidays off)";
        problems.push_back(line);
    }

    // Comes after the last use of fetchTrouble, since the extractions share this one fetch.
    EndFetch(fetch);
    return problems;
}

namespace {

void ReportToStandardError(const std::string& text) {
    std::cerr << LocaleText(text) << "\n";
}

}  // namespace

// Deals with the command line, makes sure the board's files are there, reads them, and prints the
// problems of the whole run ahead of those CheckBoard finds. Problems go to standard output, while
// reports from reading the data go to standard error.
int RunCheck(int argc, char** argv) {
    platform::AnswerHelpAndVersion(argc, argv, kSwapperCommand, kHelp);
    // argv[1] is the --check that led here, so the first argument too many is argv[2].
    if (argc > 2) {
        platform::RefuseCommandLine(
            kSwapperCommand,
            "--check takes no other argument: " + platform::UnknownArgument(argv[2]),
            kSwapperUsage);
    }
    // Set before ReadBoard, so that what the data code reports while reading already reaches
    // standard error.
    SetDataReports(DataReports{ReportToStandardError, nullptr});
    std::vector<std::string> problems;
    if (!FileExists(kConfigFileName)) {
        problems.push_back(std::string(kNoBoardYet) + "no " + kConfigFileName +
                           " in this folder; " + kSetUpBoard);
    } else if (!FileExists(kSwapFileName)) {
        problems.push_back(std::string(kSwapFileName) + " not found in this folder");
    }
    // Without these two files there is no board to read, so the check ends here with what it has.
    if (!problems.empty()) {
        for (const std::string& line : problems) std::cout << line << "\n";
        return kExitProblems;
    }
    BoardData board;
    // A board that cannot be read ends the check with ReadBoard's own status, not with the one for
    // problems found.
    if (const int status = ReadBoard(board); status != 0) return status;
    // A reason for the run to stop is only noted; the check goes on, so the sysop sees the
    // remaining problems in the same pass.
    if (const std::string stop = RunWouldStop(board); !stop.empty()) problems.push_back(stop);
    uint64_t limit = 0;
    unsigned seconds = 0;
    std::string error;
    // The second limit is looked at only when the first is in order, so error belongs to the one
    // that failed and at most one line comes of it.
    if (!platform::ScreenSizeLimit(limit, error) || !platform::ExtractTimeLimit(seconds, error)) {
        problems.push_back(error + ": the run would stop and change nothing");
    }
    const platform::DosDate today = platform::GetDate();
    // Extraction is asked for here, so screens in the archive are really unpacked and opened, not
    // just looked up.
    for (const std::string& line :
         CheckBoard(board.config, board.list, board.holidays, today.year, true)) {
        problems.push_back(line);
    }
    for (const std::string& line : problems) std::cout << line << "\n";
    if (problems.empty()) std::cout << "No problems found.\n";
    std::cout.flush();
    return problems.empty() ? 0 : kExitProblems;
}
