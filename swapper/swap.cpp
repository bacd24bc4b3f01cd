// The target-file swap: today's plan applied to the display files.
#include "swapper/swap.h"

#include <memory>
#include <vector>

#include "common/messages.h"
#include "common/text.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "platform/runtime.h"
#include "platform/safefile.h"
#include "swapper/copy.h"
#include "swapper/dressing.h"
#include "swapper/extract.h"
#include "swapper/fetch.h"
#include "swapper/state.h"

namespace {

constexpr const char* kMissingArchive =
    "You are missing HOLISCRN.ZIP from the JUBILO screens directory.    Error!";

std::string BaseName(const std::string& hostPath) {
    return hostPath.substr(hostPath.rfind('/') + 1);
}

ScreenSource Failed(const std::string& reason) {
    ScreenSource source;
    source.had = Had::Failed;
    source.reason = reason;
    return source;
}

// Today's screen Name, from the archive or as a loose file; the console lines as the run
// has always written them (the name before the extraction of a main flavour, before the run
// of the extractor for a graphic one).
ScreenSource FindScreen(const std::string& name, bool graphic, ScreenFetch& fetch) {
    if (Config.ArchiveFile.Empty()) return LooseScreen(Config, name);
    if (!graphic) ConsoleLine(name);
    const std::string archive = FolderPath(Config.SourcePath.Text()) + Config.ArchiveFile.Text();
    if (!FileExists(archive)) {
        ConsoleLine(kMissingArchive);
        ScreenSource loose = LooseScreen(Config, name);
        // The graphic flavour is there only when its screen is: without the archive, no loose
        // graphic screen means none.
        if (loose.had == Had::Missing && !graphic) {
            return Failed("no archive " + Config.ArchiveFile.Text() + " and no loose " + name);
        }
        return loose;
    }
    if (graphic) ConsoleLine(name);
    return ExtractScreen(Config, fetch, name);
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

bool HasLowerOnly(const std::string& text) {
    bool lower = false;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') return false;
        lower = lower || (c >= 'a' && c <= 'z');
    }
    return lower;
}

// The name on disk of the new display file with extension Ext: the spelling of the existing
// file of that name, else that of the target's other existing flavours, else the stored one.
std::string NewFileName(const std::string& name, const std::string& ext,
                        const std::vector<DisplayFile>& files, const std::string& resolved) {
    if (platform::HostEntryKind(resolved) != platform::EntryKind::None) return BaseName(resolved);
    for (const DisplayFile& file : files) {
        if (!Exists(file)) continue;
        const std::string existing = BaseName(file.host);
        const size_t dot = existing.rfind('.');
        if (dot == std::string::npos) continue;
        const std::string extension =
            HasLowerOnly(existing.substr(dot + 1)) ? platform::AsciiLower(ext) : ext;
        return existing.substr(0, dot + 1) + extension;
    }
    return name + "." + ext;
}

// The swap of one target, switched on and with a usable name.
struct TargetSwap {
    int t = 0;
    std::string name;
    std::string targetHost;  // the display folder
    std::vector<DisplayFile> files;
    std::vector<NewDisplayFile> made;
    std::vector<std::string> sources;  // the screen each of Made was made from
    ScreenFetch* fetch = nullptr;
};

// Makes the new display file of extension Ext from screen ScreenName, dressed on the way with
// DressPrefix when given. Found: the file is made; Missing: the screen does not exist;
// Failed: Reason says why.
Had MakeDisplayFile(TargetSwap& swap, const std::string& screenName, const std::string& ext,
                    bool graphic, std::string& reason, const std::string* dressPrefix = nullptr) {
    const std::string shownDestination =
        FolderPath(Config.TargetPath.Text()) + swap.name + "." + ext;
    std::string resolved;
    if (int err = platform::ResolveDosPath(shownDestination, resolved); err != platform::kErrNone) {
        reason = Unreachable(shownDestination, err);
        return Had::Failed;
    }
    ScreenSource source = FindScreen(screenName, graphic, *swap.fetch);
    if (source.had != Had::Found) {
        reason = source.reason;
        return source.had;
    }
    auto file = std::make_unique<platform::FileReplacement>();
    const std::string finalHost =
        swap.targetHost + "/" + NewFileName(swap.name, ext, swap.files, resolved);
    Had had = Had::Found;
    if (source.extracted.empty() && ScreenIsDisplayFile(source.path, finalHost)) {
        reason = "its screen " + screenName + " is the display file " + shownDestination +
                 " itself";
        had = Had::Failed;
    } else if (int err = platform::BeginReplacementHost(*file, finalHost); err != platform::kErrNone) {
        Beep();
        ConsoleLine("Error #" + std::to_string(err) + " while creating " + shownDestination);
        reason = "the new display file could not be made";
        had = Had::Failed;
    } else if (CopyInto(source.path, source.shown, file->file, shownDestination, dressPrefix) !=
               CopyResult::Copied) {
        reason = "the copy of " + screenName + " failed";
        had = Had::Failed;
    } else {
        swap.made.push_back(
            NewDisplayFile{ext, std::move(file), shownDestination, dressPrefix != nullptr});
        swap.sources.push_back(screenName);
    }
    if (!source.extracted.empty()) {
        platform::CheckIo(platform::DosErase(source.extracted));
        platform::UnregisterTemporary(source.extracted);
    }
    return had;
}

// The line for a screen that is not there.
std::string NotThereLine(const std::string& s) {
    return Config.ArchiveFile.Empty()
               ? "Screen " + s + " is missing from " + Config.SourcePath.Text() + "!"
               : "Screen " + s + " is not in " + Config.ArchiveFile.Text() + "!";
}

// Makes the new display files of today's screen S. False with Reason when the target is to
// keep its old display files.
bool MakeDisplayFiles(TargetSwap& swap, const std::string& s, std::string& reason) {
    const std::string& graphicType = swap.files[2].type;
    if (!CheckScreenName(swap.t, s) ||
        (!Config.ArchiveFile.Empty() && !CheckName(swap.t, Config.ArchiveFile.Text()))) {
        reason = "refused name";
        return false;
    }
    if (Config.GraphicSupport == 1 && ScreenExtension(s) != graphicType && swap.files[2].usable) {
        const std::string g = ScreenStem(s) + graphicType;
        if (!CheckScreenName(swap.t, g)) {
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
    std::string dressType;
    std::string prefix;
    const bool dressed = !ClearCode.empty() && DressingOf(s, dressType, prefix) &&
                         platform::EqualIgnoringCase(dressType, ext);
    const Had had = MakeDisplayFile(swap, s, ext, false, reason, dressed ? &prefix : nullptr);
    if (had == Had::Failed) return false;
    if (had == Had::Missing) {
        ConsoleLine(NotThereLine(s));
        reason = "its screen " + s + " is not there";
        return false;
    }
    if (!ClearCode.empty() && !AddClearScreen(s, swap.made)) {
        reason = "the dressing failed";
        return false;
    }
    return true;
}

// Swaps the display files of target T, switched on and with a usable name, by Line.
void SwapOneTarget(const TargetPlan& line, const std::string& name, ScreenFetch& fetch,
                   SwapTally& tally) {
    TargetSwap swap;
    swap.t = line.Target;
    swap.name = name;
    swap.fetch = &fetch;
    const std::string targetFolder = FolderPath(Config.TargetPath.Text());
    const std::string types[3] = {Config.AsciiFileType.Text(), Config.AnsiFileType.Text(),
                                  Config.GraphicFileType.Text()};
    auto keep = [&](const std::string& reason) {
        ConsoleLine(name + " keeps its old display files: " + reason + ".");
        NoteUndoneWork();
        ++tally.kept;
    };
    if (int err =
            platform::ResolveDosPath(targetFolder.empty() ? "." : targetFolder, swap.targetHost);
        err != platform::kErrNone) {
        ConsoleLine("The display folder " + Unreachable(Config.TargetPath.Text(), err));
        keep("the display folder cannot be reached");
        return;
    }
    swap.files.resize(3);
    for (int k = 0; k < 3; ++k) {
        DisplayFile& file = swap.files[static_cast<size_t>(k)];
        file.type = types[k];
        const std::string display = name + "." + types[k];
        file.usable = CheckName(swap.t, display);
        if (!file.usable) continue;
        if (int err = platform::ResolveDosPath(targetFolder + display, file.host);
            err != platform::kErrNone) {
            ConsoleLine(Unreachable(targetFolder + display, err));
            keep("a display file cannot be reached");
            return;
        }
        file.kind = platform::HostEntryKind(file.host);
        if (file.kind == platform::EntryKind::Folder) {
            ConsoleLine("A folder stands where the display file " + targetFolder + display +
                        " should be: target #" + std::to_string(swap.t) + " skipped!");
            keep("a folder stands at a display name");
            return;
        }
    }

    // The display folder may be the data folder: its own files are never display files, in
    // the flavours the target has nor in the one today's screen would make.
    std::vector<std::string> names;
    for (int k = 0; k < 3; ++k) {
        if (swap.files[static_cast<size_t>(k)].usable) names.push_back(name + "." + types[k]);
    }
    if (!line.Screen.empty()) names.push_back(name + "." + ScreenExtension(line.Screen));
    for (const std::string& display : names) {
        if (const std::string why = DataFileCollision(swap.targetHost, display); !why.empty()) {
            keep(why);
            return;
        }
    }

    const std::string& s = line.Screen;
    std::string why;  // why the files that stay are removed
    if (s.empty()) {
        why = "no screen today (no holiday and no swap screens)";
    } else {
        std::string reason;
        if (!MakeDisplayFiles(swap, s, reason)) {
            keep(reason);
            return;  // the new files' temporaries go with Made
        }
        why = "today's screen " + s + " has no such flavour";
    }

    // All of the target's new files are whole and flushed before the first goes into place,
    // and then they go one right after the other.
    std::vector<platform::FileReplacement*> files;
    for (NewDisplayFile& file : swap.made) files.push_back(file.file.get());
    std::vector<int> errors;
    const int err = platform::CommitReplacements(files, errors);
    std::vector<std::string> placed;
    for (size_t k = 0; k < swap.made.size(); ++k) {
        if (errors[k] != platform::kErrNone) {
            Beep();
            ConsoleLine("Problem writing to " + swap.made[k].shownName + ": " +
                        IoErrorText(errors[k]));
            continue;
        }
        placed.push_back(swap.made[k].file->finalHost);
        ConsoleLine(BaseName(placed.back()) + " <- " + swap.sources[k]);
    }
    if (err != platform::kErrNone && placed.empty()) {
        keep("its new display files could not be put in place");
        return;
    }
    if (err != platform::kErrNone) NoteUndoneWork();
    int removed = 0;
    for (const DisplayFile& file : swap.files) {
        if (!Exists(file)) continue;
        bool kept = false;
        // Both name entries of the display folder, which one may spell "." and the other not.
        for (const std::string& host : placed) kept = kept || BaseName(host) == BaseName(file.host);
        if (kept) continue;
        platform::CheckIo(platform::DosErase(file.host));
        ConsoleLine(BaseName(file.host) + " removed: " + why);
        ++removed;
    }
    if (!placed.empty()) {
        ++tally.placed;
    } else if (removed > 0) {
        ++tally.removed;
    }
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

bool CheckName(int t, const std::string& name) {
    if (UsableName(name)) return true;
    ConsoleLine("Refused file name '" + name + "' for target #" + std::to_string(t) + "!");
    return false;
}

bool CheckScreenName(int t, const std::string& name) {
    if (IsArchiveName(name, Config.ArchiveFile.Text())) {
        ConsoleLine("Refused file name '" + name + "' for target #" + std::to_string(t) + "!");
        return false;
    }
    return CheckName(t, name);
}

SwapTally SwapTargets(const DayPlan& plan) {
    SwapTally tally;
    const std::string targetFolder = FolderPath(Config.TargetPath.Text());
    ScreenFetch fetch;
    fetch.prefix = ExtractFolderPrefix();
    if (!plan.Targets.empty() && platform::ResolveDosPath(targetFolder.empty() ? "." : targetFolder,
                                                          fetch.parentHost) == platform::kErrNone) {
        platform::RemoveStaleWork(fetch.parentHost, fetch.prefix);
    }
    for (const TargetPlan& line : plan.Targets) {
        const SwapTarget& target = plan.TargetOf(line);
        if (target.TargetFileName.Empty()) continue;
        const std::string name = target.TargetFileName.Text();
        if (!CheckName(line.Target, name)) {
            NoteUndoneWork();
            ++tally.kept;
            continue;
        }
        ConsoleLine("!" + name + "!");
        SwapOneTarget(line, name, fetch, tally);
    }
    EndFetch(fetch);
    return tally;
}
