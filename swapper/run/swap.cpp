// The target-file swap: today's plan applied to the display files.
#include "swapper/run/swap.h"

#include <memory>
#include <optional>
#include <vector>

#include "codec/text.h"
#include "data/screens.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "platform/runtime.h"
#include "platform/safefile.h"
#include "swapper/screens/copy.h"
#include "swapper/screens/dresser.h"
#include "swapper/screens/dressing.h"
#include "swapper/screens/extract.h"
#include "swapper/screens/fetch.h"
#include "swapper/state.h"
#include "tui/messages.h"

namespace {

std::string BaseName(const std::string& hostPath) {
    return hostPath.substr(hostPath.rfind('/') + 1);
}

// One display file of a target: its flavour's file type and what stands there now.
struct DisplayFile {
    std::string type;
    bool usable = false;
    std::string host;  // the resolved name (the spelling on disk when there is one)
    platform::EntryKind kind = platform::EntryKind::None;
};

bool Exists(const DisplayFile& file) {
    return file.usable && file.kind != platform::EntryKind::None;
}

// The name on disk of the new display file with extension Ext: the spelling of the existing
// file of that name, else DisplaySpelling's.
std::string NewFileName(const std::string& name, const std::string& ext,
                        const std::vector<DisplayFile>& files, const std::string& resolved,
                        SpellingMemory& memory) {
    if (platform::HostEntryKind(resolved) != platform::EntryKind::None) return BaseName(resolved);
    std::vector<std::string> there;
    for (const DisplayFile& file : files) {
        if (Exists(file)) there.push_back(BaseName(file.host));
    }
    const std::string wanted = name + "." + ext;
    std::string recorded;
    if (there.empty()) recorded = memory.Recorded(name);
    const FolderCase folderCase =
        there.empty() && recorded.empty() ? memory.CaseOfFolder() : FolderCase::Unknown;
    return DisplaySpelling(wanted, there, recorded, folderCase);
}

// The swap of one target, switched on and with a usable name, on Board in Run.
struct TargetSwap {
    const Board* board = nullptr;
    SwapperRun* run = nullptr;
    int t = 0;
    std::string name;
    std::string targetHost;          // the display folder
    std::vector<DisplayFile> files;  // ASCII, ANSI, graphic
    std::vector<NewDisplayFile> made;
    std::vector<std::string> sources;  // the screen each of Made was made from
    ScreenFetch* fetch = nullptr;
    SpellingMemory* memory = nullptr;

    const ConfigRecord& config() const { return board->config; }
};

// The target keeps its old display files, for Reason: a line, and work left undone.
void KeepOldFiles(TargetSwap& swap, const std::string& reason, SwapTally& tally) {
    ConsoleLine(swap.name + " keeps its old display files: " + reason + ".");
    swap.run->NoteUndoneWork();
    ++tally.kept;
}

// Makes the new display file of extension Ext from screen ScreenName, dressed on the way with
// DressPrefix when given. Found: the file is made; Missing: the screen does not exist;
// Failed: Reason says why.
Had MakeDisplayFile(TargetSwap& swap, const std::string& screenName, const std::string& ext,
                    bool graphic, std::string& reason, const std::string* dressPrefix = nullptr) {
    const std::string shownDestination =
        FolderPath(swap.config().TargetPath.Text()) + swap.name + "." + ext;
    std::string resolved;
    if (int err = platform::ResolveDosPath(shownDestination, resolved); err != platform::kErrNone) {
        reason = Unreachable(shownDestination, err);
        return Had::Failed;
    }
    ScreenSource source = FetchScreen(swap.config(), *swap.fetch, screenName, graphic);
    if (source.had != Had::Found) {
        reason = source.reason;
        return source.had;
    }
    auto file = std::make_unique<platform::FileReplacement>();
    const std::string finalHost =
        swap.targetHost + "/" + NewFileName(swap.name, ext, swap.files, resolved, *swap.memory);
    // The lines name the display file as it is on this machine.
    const std::string& shown = finalHost;
    std::optional<ScreenDresser> dresser;
    if (dressPrefix != nullptr) {
        dresser.emplace(*dressPrefix, CarriesAvatarCodes(swap.config().ClearScreenType));
    }
    Had had = Had::Found;
    if (source.extracted.empty() && ScreenIsDisplayFile(source.path, finalHost)) {
        reason = "its screen " + screenName + " is the display file " + shown + " itself";
        had = Had::Failed;
    } else if (int err = platform::BeginReplacementHost(*file, finalHost);
               err != platform::kErrNone) {
        Beep();
        ConsoleLine("Error #" + std::to_string(err) + " while creating " + shown);
        reason = "the new display file could not be made";
        had = Had::Failed;
    } else if (CopyInto(source.path, source.shown, file->file, shown,
                        dresser ? &*dresser : nullptr) != CopyResult::Copied) {
        reason = "the copy of " + screenName + " failed";
        had = Had::Failed;
    } else {
        swap.made.push_back(NewDisplayFile{ext, std::move(file), shown, dressPrefix != nullptr});
        swap.sources.push_back(screenName);
    }
    if (!source.extracted.empty()) {
        platform::CheckIo(platform::DosErase(source.extracted));
        platform::UnregisterTemporary(source.extracted);
    }
    return had;
}

// Makes the new display file of the flavour Sibling of today's screen: Found when it is made,
// Missing when it is not there after all; Failed with Reason.
Had MakeSibling(TargetSwap& swap, const std::string& sibling, std::string& reason) {
    const std::string ext = ScreenExtension(sibling);
    if (!CheckScreenName(swap.config(), swap.t, sibling) ||
        !CheckName(swap.t, swap.name + "." + ext)) {
        reason = "refused name";
        return Had::Failed;
    }
    // Its own type's prefix, or none (a package without codes, a type that is not one of the
    // board's text types).
    std::string prefix;
    const bool dressed = swap.board->codes.Dresses() &&
                         DressingOfTypeWith(swap.config(), swap.board->codes, ext, prefix);
    return MakeDisplayFile(swap, sibling, ext, false, reason, dressed ? &prefix : nullptr);
}

// Makes the new display files of today's screen (Line's): its graphic flavour, the screen
// and its sibling. False with Reason when the target is to keep its old display files.
bool MakeDisplayFiles(TargetSwap& swap, const TargetPlan& line, std::string& reason) {
    const ConfigRecord& config = swap.config();
    const std::string& s = line.Screen;
    const std::string& graphicType = swap.files[2].type;
    if (!CheckScreenName(config, swap.t, s) ||
        (!config.ArchiveFile.Empty() && !CheckName(swap.t, config.ArchiveFile.Text()))) {
        reason = "refused name";
        return false;
    }
    // A screen under none of the board's types is not taken: the board would never show it.
    if (!HasFileType(s, {swap.files[0].type, swap.files[1].type, graphicType})) {
        ConsoleLine(NotThereText(config, s));
        reason = "its screen " + s + " is not there in this board's types";
        return false;
    }
    if (std::string g; GraphicFlavourOf(config, s, g) && swap.files[2].usable) {
        if (!CheckScreenName(config, swap.t, g)) {
            reason = "refused name";
            return false;
        }
        if (MakeDisplayFile(swap, g, graphicType, true, reason) == Had::Failed) return false;
    }
    const std::string ext = ScreenExtension(s);
    if (!CheckName(swap.t, swap.name + "." + ext)) {
        reason = "refused name";
        return false;
    }
    // The main flavour is dressed as it is copied when it is the flavour the dressing takes.
    std::string prefix;
    const bool dressed = ScreenDressing(config, swap.board->codes, s, prefix);
    const Had had = MakeDisplayFile(swap, s, ext, false, reason, dressed ? &prefix : nullptr);
    if (had == Had::Failed) return false;
    if (had == Had::Missing) {
        ConsoleLine(NotThereText(config, s));
        reason = "its screen " + s + " is not there";
        return false;
    }
    bool sibling = false;
    if (!line.Sibling.empty()) {
        const Had hadSibling = MakeSibling(swap, line.Sibling, reason);
        if (hadSibling == Had::Failed) return false;
        sibling = hadSibling == Had::Found;
    }
    const bool dressing = swap.board->codes.Dresses();
    if (dressing && !AddClearScreen(*swap.board, s, swap.made)) {
        reason = "the dressing failed";
        return false;
    }
    if (sibling && dressing) {
        // Dressed on the way in, as its flavour is.
        ConsoleLine("One moment please...");
        ConsoleLine("Adding 'CLS' to " + line.Sibling + "...");
    }
    return true;
}

// The display folder and what stands at each of the target's display names. False, the
// target kept with its line, when one of them cannot be reached or a folder stands at one.
bool ReadDisplayFiles(TargetSwap& swap, SwapTally& tally) {
    const ConfigRecord& config = swap.config();
    const std::string targetFolder = FolderPath(config.TargetPath.Text());
    if (int err =
            platform::ResolveDosPath(targetFolder.empty() ? "." : targetFolder, swap.targetHost);
        err != platform::kErrNone) {
        ConsoleLine("The display folder " + Unreachable(config.TargetPath.Text(), err));
        KeepOldFiles(swap, "the display folder cannot be reached", tally);
        return false;
    }
    const std::string types[3] = {config.AsciiFileType.Text(), config.AnsiFileType.Text(),
                                  config.GraphicFileType.Text()};
    swap.files.resize(3);
    for (int k = 0; k < 3; ++k) {
        DisplayFile& file = swap.files[static_cast<size_t>(k)];
        file.type = types[k];
        const std::string display = swap.name + "." + types[k];
        file.usable = CheckName(swap.t, display);
        if (!file.usable) continue;
        if (int err = platform::ResolveDosEntry(targetFolder + display, file.host, file.kind);
            err != platform::kErrNone) {
            ConsoleLine(Unreachable(targetFolder + display, err));
            KeepOldFiles(swap, "a display file cannot be reached", tally);
            return false;
        }
        if (file.kind == platform::EntryKind::Folder) {
            ConsoleLine("A folder stands where the display file " + file.host +
                        " should be: target #" + std::to_string(swap.t) + " skipped!");
            KeepOldFiles(swap, "a folder stands at a display name", tally);
            return false;
        }
    }
    return true;
}

// The display folder may be the data folder: its own files are never display files, in any
// of the target's flavours (today's screen is taken in one of them, or not at all). False,
// the target kept with its line, when one of its display names is one of them.
bool ClearOfDataFiles(TargetSwap& swap, SwapTally& tally) {
    for (const DisplayFile& file : swap.files) {
        if (!file.usable) continue;
        const std::string display = swap.name + "." + file.type;
        if (const std::string why = DataFileCollision(swap.targetHost, display); !why.empty()) {
            KeepOldFiles(swap, why, tally);
            return false;
        }
    }
    return true;
}

// Puts the target's new display files in place: all of them are whole and flushed before
// the first goes into place, and then they go one right after the other, each a line. The
// host paths of those placed go in Placed. False, the target kept with its line, when none
// of them could be.
bool PutInPlace(TargetSwap& swap, const TargetPlan& line, SwapTally& tally,
                std::vector<std::string>& placed) {
    std::vector<platform::FileReplacement*> files;
    for (NewDisplayFile& file : swap.made) files.push_back(file.file.get());
    std::vector<int> errors;
    const int err = platform::CommitReplacements(files, errors);
    for (size_t k = 0; k < swap.made.size(); ++k) {
        if (errors[k] != platform::kErrNone) {
            Beep();
            ConsoleLine("Problem writing to " + swap.made[k].shownName + ": " +
                        IoErrorText(errors[k]));
            continue;
        }
        placed.push_back(swap.made[k].file->finalHost);
        ConsoleLine(BaseName(placed.back()) + " <- " + swap.sources[k] +
                    (line.Kind == PlanKind::Holiday ? " (" + line.HolidayName + ")" : ""));
        ++tally.placed;
    }
    if (err != platform::kErrNone && placed.empty()) {
        KeepOldFiles(swap, "its new display files could not be put in place", tally);
        return false;
    }
    if (err != platform::kErrNone) swap.run->NoteUndoneWork();
    return true;
}

// Removes the target's display files that today's screen did not replace (Placed), each a
// line saying Why.
void RemoveOtherFlavours(TargetSwap& swap, const std::vector<std::string>& placed,
                         const std::string& why, SwapTally& tally) {
    for (const DisplayFile& file : swap.files) {
        if (!Exists(file)) continue;
        bool kept = false;
        // Both name entries of the display folder, which one may spell "." and the other not.
        for (const std::string& host : placed) kept = kept || BaseName(host) == BaseName(file.host);
        if (kept) continue;
        platform::CheckIo(platform::DosErase(file.host));
        ConsoleLine(BaseName(file.host) + " removed: " + why);
        ++tally.removed;
    }
}

// Swaps the display files of target T, switched on and with a usable name, by Line: reads
// what stands at its display names, makes its new files beside them, puts them in place and
// removes the flavours today's screen does not have.
void SwapOneTarget(TargetSwap& swap, const TargetPlan& line, SwapTally& tally) {
    if (!ReadDisplayFiles(swap, tally) || !ClearOfDataFiles(swap, tally)) return;
    const std::string& s = line.Screen;
    std::string why;  // why the files that stay are removed
    if (s.empty()) {
        why = "no screen today (no holiday and no swap screens)";
    } else {
        std::string reason;
        if (!MakeDisplayFiles(swap, line, reason)) {
            KeepOldFiles(swap, reason, tally);
            return;  // the new files' temporaries go with Made
        }
        why = "today's screen " + s + " has no such flavour";
    }
    std::vector<std::string> placed;
    if (!PutInPlace(swap, line, tally, placed)) return;
    std::vector<std::string> written;
    for (const std::string& host : placed) written.push_back(BaseName(host));
    if (!written.empty()) swap.memory->Wrote(swap.name, written);
    RemoveOtherFlavours(swap, placed, why, tally);
}

}  // namespace

std::string DataFileCollision(const std::string& displayFolderHost,
                              const std::string& displayName) {
    if (!IsDataFolderFileName(displayName) || !platform::SameFolder(displayFolderHost, ".")) {
        return "";
    }
    return displayName + " in the display folder would be one of the data folder's own files";
}

bool ScreenIsDisplayFile(const std::string& screenPath, const std::string& displayHost) {
    std::string host;
    return platform::ResolveDosPath(screenPath, host) == platform::kErrNone &&
           platform::ReadsEntry(host, displayHost);
}

namespace {

bool HasLowerOnly(const std::string& text) {
    bool lower = false;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') return false;
        lower = lower || (c >= 'a' && c <= 'z');
    }
    return lower;
}

// Wanted spelled as From, another display file of the same target.
std::string SpelledAs(const std::string& wanted, const std::string& from) {
    const size_t dot = from.rfind('.');
    const size_t wantedDot = wanted.rfind('.');
    if (dot == std::string::npos || wantedDot == std::string::npos) return "";
    const std::string ext = wanted.substr(wantedDot + 1);
    return from.substr(0, dot + 1) +
           (HasLowerOnly(from.substr(dot + 1)) ? platform::AsciiLower(ext) : ext);
}

// Whether display file File is target Name's: Name, ".", a file type.
bool IsDisplayFileOf(const std::string& file, const std::string& name) {
    return file.size() > name.size() && file[name.size()] == '.' &&
           platform::EqualIgnoringCase(file.substr(0, name.size()), name) &&
           file.find('.', name.size() + 1) == std::string::npos;
}

}  // namespace

std::string DisplaySpelling(const std::string& wanted, const std::vector<std::string>& there,
                            const std::string& recorded, FolderCase folderCase) {
    for (const std::string& from : there) {
        if (platform::EqualIgnoringCase(from, wanted)) return from;
    }
    for (const std::string& from : there) {
        if (std::string spelled = SpelledAs(wanted, from); !spelled.empty()) return spelled;
    }
    if (std::string spelled = SpelledAs(wanted, recorded); !spelled.empty()) return spelled;
    if (folderCase == FolderCase::Lower) return platform::AsciiLower(wanted);
    return wanted;
}

FolderCase CaseOfNames(const std::vector<std::string>& names) {
    bool lower = false;
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.') continue;
        for (char c : name) {
            if (c >= 'A' && c <= 'Z') return FolderCase::Unknown;
            lower = lower || (c >= 'a' && c <= 'z');
        }
    }
    return lower ? FolderCase::Lower : FolderCase::Unknown;
}

std::string SpellingMemory::Recorded(const std::string& name) const {
    for (const std::string& file : written) {
        if (IsDisplayFileOf(file, name)) return file;
    }
    return "";
}

FolderCase SpellingMemory::CaseOfFolder() {
    if (!folderRead && !folderHost.empty()) {
        folderRead = true;
        std::vector<std::string> names;
        platform::FolderNamesStartingWith(folderHost, "", names);
        folderCase = CaseOfNames(names);
    }
    return folderCase;
}

void SpellingMemory::Wrote(const std::string& name, const std::vector<std::string>& files) {
    std::vector<std::string> kept;
    for (const std::string& file : written) {
        if (!IsDisplayFileOf(file, name)) kept.push_back(file);
    }
    for (const std::string& file : files) {
        if (IsDisplayFileOf(file, name)) kept.push_back(file);
    }
    written = std::move(kept);
}

bool CheckName(int t, const std::string& name) {
    if (UsableName(name)) return true;
    ConsoleLine("Refused file name '" + name + "' for target #" + std::to_string(t) + "!");
    return false;
}

bool CheckScreenName(const ConfigRecord& config, int t, const std::string& name) {
    if (IsArchiveName(name, config.ArchiveFile.Text())) {
        ConsoleLine("Refused file name '" + name + "' for target #" + std::to_string(t) + "!");
        return false;
    }
    return CheckName(t, name);
}

SwapTally SwapTargets(const Board& board, const DayPlan& plan, SpellingMemory& memory,
                      SwapperRun& run) {
    SwapTally tally;
    const std::string targetFolder = FolderPath(board.config.TargetPath.Text());
    ScreenFetch fetch;
    fetch.prefix = ExtractFolderPrefix();
    if (!plan.Targets.empty() && platform::ResolveDosPath(targetFolder.empty() ? "." : targetFolder,
                                                          fetch.parentHost) == platform::kErrNone) {
        platform::RemoveStaleWork(fetch.parentHost, fetch.prefix);
        memory.folderHost = fetch.parentHost;
    }
    for (const TargetPlan& line : plan.Targets) {
        const SwapTarget& target = plan.TargetOf(line);
        if (target.TargetFileName.Empty()) continue;
        TargetSwap swap;
        swap.board = &board;
        swap.run = &run;
        swap.t = line.Target;
        swap.name = target.TargetFileName.Text();
        swap.fetch = &fetch;
        swap.memory = &memory;
        if (!CheckName(line.Target, swap.name)) {
            KeepOldFiles(swap, "refused name", tally);
            continue;
        }
        ConsoleLine("!" + swap.name + "!");
        SwapOneTarget(swap, line, tally);
    }
    EndFetch(fetch);
    return tally;
}
