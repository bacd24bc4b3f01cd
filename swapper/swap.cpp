// The target-file swap: SelectScreens and SwapTargets.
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
#include "swapper/run.h"

std::array<std::string, kSwapTargetCount> TargetChoice;

namespace {

constexpr const char* kExtractor = "PKUNZIP.Exe";
constexpr const char* kMissingArchive =
    "You are missing HOLISCRN.ZIP from the JUBILO screens directory.    Error!";
// The folder inside the display folder that the extractor writes into.
constexpr const char* kExtractFolderPrefix = ".jubilo-extract-";

// Why Path cannot be reached: the file-error text, and for an unmapped drive the setting
// that maps it.
std::string Unreachable(const std::string& path, int err) {
    std::string text = path + " cannot be reached: " + IoErrorText(err);
    if (err == platform::kErrInvalidDrive && path.size() >= 2 && path[1] == ':') {
        const char drive = platform::AsciiUpper(path[0]);
        text += " Map the drive: JUBILO_DRIVE_" + std::string(1, drive) + "=/its/folder";
    }
    return text;
}

std::string BaseName(const std::string& hostPath) {
    return hostPath.substr(hostPath.rfind('/') + 1);
}

// SourcePath as the extractor's argument: never empty, never read as an option.
std::string ExtractorFolder(const std::string& path) {
    if (path.empty() || path[0] == '-') return ".\\" + path;
    return path;
}

// The extractor's own folder of this run, made on first use, removed at the end.
std::string g_extractFolder;

// How today's screen of one flavour was looked for.
enum class Had { Found, Missing, Failed };

struct ScreenSource {
    Had had = Had::Missing;
    std::string path;       // where to copy it from (a DOS path)
    std::string shown;      // its name in console lines
    std::string extracted;  // the extracted copy to remove after the copy
    std::string reason;     // why it could not be had
};

ScreenSource Failed(const std::string& reason) {
    ScreenSource source;
    source.had = Had::Failed;
    source.reason = reason;
    return source;
}

// The loose screen Name in SourcePath: found, missing, or a folder that cannot be reached.
ScreenSource LooseScreen(const std::string& name) {
    ScreenSource source;
    source.path = FolderPath(Config.SourcePath.Text()) + name;
    source.shown = source.path;
    uint16_t attributes = 0;
    const int err = platform::DosGetAttributes(source.path, attributes);
    if (err == platform::kErrNone) {
        source.had = Had::Found;
    } else if (err != platform::kErrFileNotFound) {
        return Failed(Unreachable(Config.SourcePath.Text(), err));
    }
    return source;
}

// Takes screen Name out of the archive into the run's extractor folder inside the display
// folder TargetHost. The extracted copy is the run's own, so removing it after the copy
// never touches a file of the sysop's.
ScreenSource Extract(const std::string& name, const std::string& targetHost) {
    if (g_extractFolder.empty()) {
        if (int err = platform::MakeWorkFolder(targetHost, kExtractFolderPrefix, g_extractFolder);
            err != platform::kErrNone) {
            return Failed("no folder for the extracted screen in " + Config.TargetPath.Text() +
                          ": " + IoErrorText(err));
        }
    }
    const std::string archive = FolderPath(Config.SourcePath.Text()) + Config.ArchiveFile.Text();
    // The extractor writes the screen under the name asked for: known to the signal clean-up
    // before it can appear.
    const std::string expected = g_extractFolder + "/" + name;
    platform::RegisterTemporary(expected);
    platform::ChildStatus child;
    const int err = RunExtractor(
        kExtractor, {"-en", "-o", ExtractorFolder(archive), name, g_extractFolder + "/"}, child);
    if (err != platform::kErrNone || child.signalled || child.exitCode != 0) {
        platform::UnregisterTemporary(expected);
    }
    if (err != platform::kErrNone) {
        return Failed("the extractor " + std::string(kExtractor) +
                      " could not be started: " + IoErrorText(err));
    }
    if (child.signalled) return Failed("the extractor was stopped while taking out " + name);
    if (child.exitCode == kExtractorNotInArchive) {
        return LooseScreen(name);  // not in the archive: a loose file may stand in
    }
    if (child.exitCode != 0) {
        return Failed("the extractor failed on " + name + " (exit code " +
                      std::to_string(child.exitCode) + ")");
    }
    std::string host;
    if (platform::ResolveDosPath(g_extractFolder + "/" + name, host) != platform::kErrNone ||
        platform::HostEntryKind(host) != platform::EntryKind::File) {
        platform::UnregisterTemporary(expected);
        return Failed("the extractor left no " + name);
    }
    if (host != expected) {
        platform::UnregisterTemporary(expected);
        platform::RegisterTemporary(host);
    }
    ScreenSource source;
    source.had = Had::Found;
    source.path = host;
    source.shown = FolderPath(Config.SourcePath.Text()) + name;
    source.extracted = host;  // registered: removed also when a signal ends the run
    return source;
}

// Today's screen Name, from the archive or as a loose file; the console lines as the run
// has always written them (the name before the extraction of a main flavour, before the run
// of the extractor for a graphic one).
ScreenSource FindScreen(const std::string& name, bool graphic, const std::string& targetHost) {
    if (Config.ArchiveFile.Empty()) return LooseScreen(name);
    if (!graphic) ConsoleLine(name);
    const std::string archive = FolderPath(Config.SourcePath.Text()) + Config.ArchiveFile.Text();
    if (!FileExists(archive)) {
        ConsoleLine(kMissingArchive);
        ScreenSource loose = LooseScreen(name);
        // The graphic flavour is there only when its screen is: without the archive, no loose
        // graphic screen means none.
        if (loose.had == Had::Missing && !graphic) {
            return Failed("no archive " + Config.ArchiveFile.Text() + " and no loose " + name);
        }
        return loose;
    }
    if (graphic) ConsoleLine(name);
    return Extract(name, targetHost);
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

// Makes the new display file of extension Ext from screen ScreenName into Made. Found: the
// file is made; Missing: the screen does not exist; Failed: a line says why.
Had MakeDisplayFile(int t, const std::string& screenName, const std::string& ext, bool graphic,
                    const std::string& targetHost, const std::vector<DisplayFile>& files,
                    std::vector<NewDisplayFile>& made, std::string& reason) {
    const std::string name = (*Swaps)[static_cast<size_t>(t - 1)].TargetFileName.Text();
    const std::string shownDestination = FolderPath(Config.TargetPath.Text()) + name + "." + ext;
    std::string resolved;
    if (int err = platform::ResolveDosPath(shownDestination, resolved); err != platform::kErrNone) {
        reason = Unreachable(shownDestination, err);
        return Had::Failed;
    }
    ScreenSource source = FindScreen(screenName, graphic, targetHost);
    if (source.had != Had::Found) {
        reason = source.reason;
        return source.had;
    }
    auto file = std::make_unique<platform::FileReplacement>();
    const std::string finalHost = targetHost + "/" + NewFileName(name, ext, files, resolved);
    Had had = Had::Found;
    if (int err = platform::BeginReplacementHost(*file, finalHost); err != platform::kErrNone) {
        Beep();
        ConsoleLine("Error #" + std::to_string(err) + " while creating " + shownDestination);
        reason = "the new display file could not be made";
        had = Had::Failed;
    } else if (CopyInto(source.path, source.shown, file->file, shownDestination) !=
               CopyResult::Copied) {
        reason = "the copy of " + screenName + " failed";
        had = Had::Failed;
    } else {
        made.push_back(NewDisplayFile{ext, std::move(file), shownDestination});
    }
    if (!source.extracted.empty()) {
        platform::CheckIo(platform::DosErase(source.extracted));
        platform::UnregisterTemporary(source.extracted);
    }
    return had;
}

// Swaps the display files of target T, switched on and with a usable name.
void SwapOneTarget(int t, const std::string& name) {
    const std::string targetFolder = FolderPath(Config.TargetPath.Text());
    const std::string types[3] = {Config.AsciiFileType.Text(), Config.AnsiFileType.Text(),
                                  Config.GraphicFileType.Text()};
    std::string targetHost;
    if (int err = platform::ResolveDosPath(targetFolder.empty() ? "." : targetFolder, targetHost);
        err != platform::kErrNone) {
        ConsoleLine("The display folder " + Unreachable(Config.TargetPath.Text(), err));
        NoteUndoneWork();
        return;
    }
    std::vector<DisplayFile> files(3);
    for (int k = 0; k < 3; ++k) {
        DisplayFile& file = files[static_cast<size_t>(k)];
        file.type = types[k];
        const std::string display = name + "." + types[k];
        file.usable = CheckName(t, display);
        if (!file.usable) continue;
        if (int err = platform::ResolveDosPath(targetFolder + display, file.host);
            err != platform::kErrNone) {
            ConsoleLine(Unreachable(targetFolder + display, err));
            NoteUndoneWork();
            return;
        }
        file.kind = platform::HostEntryKind(file.host);
        if (file.kind == platform::EntryKind::Folder) {
            ConsoleLine("A folder stands where the display file " + targetFolder + display +
                        " should be: target #" + std::to_string(t) + " skipped!");
            NoteUndoneWork();
            return;
        }
    }

    std::vector<NewDisplayFile> made;
    std::string reason;
    bool failed = false;
    const std::string s = TargetChoice[static_cast<size_t>(t - 1)];
    if (!s.empty()) {
        const std::string& graphicType = types[2];
        if (!CheckScreenName(t, s) ||
            (!Config.ArchiveFile.Empty() && !CheckName(t, Config.ArchiveFile.Text()))) {
            failed = true;
            reason = "refused name";
        } else if (Config.GraphicSupport == 1 && ScreenExtension(s) != graphicType &&
                   files[2].usable) {
            const std::string g = ScreenStem(s) + graphicType;
            if (!CheckScreenName(t, g)) {
                failed = true;
                reason = "refused name";
            } else if (MakeDisplayFile(t, g, graphicType, true, targetHost, files, made, reason) ==
                       Had::Failed) {
                failed = true;
            }
        }
        if (!failed) {
            const std::string ext = ScreenExtension(s);
            if (!CheckName(t, name + "." + ext)) {
                failed = true;
                reason = "refused name";
            } else {
                const Had had = MakeDisplayFile(t, s, ext, false, targetHost, files, made, reason);
                if (had == Had::Failed) {
                    failed = true;
                } else if (had == Had::Missing) {
                    ConsoleLine(
                        Config.ArchiveFile.Empty()
                            ? "Screen " + s + " is missing from " + Config.SourcePath.Text() + "!"
                            : "Screen " + s + " is not in " + Config.ArchiveFile.Text() + "!");
                    NoteUndoneWork();
                } else if (!ClearCode.empty() && !AddClearScreen(t, made)) {
                    failed = true;
                    reason = "the dressing failed";
                }
            }
        }
    }
    if (failed) {
        ConsoleLine(name + " keeps its old display files: " + reason + ".");
        NoteUndoneWork();
        return;  // the new files' temporaries go with Made
    }

    std::vector<std::string> placed;
    for (NewDisplayFile& file : made) {
        if (int err = platform::CommitReplacement(*file.file); err != platform::kErrNone) {
            Beep();
            ConsoleLine("Problem writing to " + file.shownName + ": " + IoErrorText(err));
            NoteUndoneWork();
            continue;
        }
        placed.push_back(file.file->finalHost);
    }
    for (const DisplayFile& file : files) {
        if (!Exists(file)) continue;
        bool kept = false;
        // Both name entries of the display folder, which one may spell "." and the other not.
        for (const std::string& host : placed) kept = kept || BaseName(host) == BaseName(file.host);
        if (!kept) platform::CheckIo(platform::DosErase(file.host));
    }
}

}  // namespace

std::string ScreenExtension(const std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return s.substr(0, 3);
    return s.substr(dot + 1, 3);
}

std::string ScreenStem(const std::string& s) {
    const size_t dot = s.find('.');
    return dot == std::string::npos ? std::string() : s.substr(0, dot + 1);
}

std::string FolderPath(const std::string& path) {
    if (path.empty()) return path;
    const char last = path.back();
    if (last == '\\' || last == '/' || (path.size() == 2 && last == ':')) return path;
    return path + "\\";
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

void SelectScreens() {
    TargetChoice.fill(std::string());
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        SwapTarget& target = (*Swaps)[i];
        if (target.OnOffSwitch != 1) continue;
        if (target.FlaggedForHoliday == 1 && TodaysHolidays.Count > 0) {
            --TodaysHolidays.Count;
            TargetChoice[i] = TodaysHolidays.Holidays[static_cast<size_t>(TodaysHolidays.Count)]
                                  .ScreenTitle.Text();
            continue;
        }
        int count = 0;
        for (const auto& screen : target.SwapScreens) count += screen.Empty() ? 0 : 1;
        if (target.SequenceType == 0) {
            int r = 1;
            if (count > 1) {
                std::uniform_int_distribution<int> draw(1, count);
                do {
                    r = draw(RandomGenerator);
                } while (r == target.LastCopied);
            }
            target.LastCopied = static_cast<uint8_t>(r);
        } else {
            const int next = target.LastCopied + 1;
            target.LastCopied = static_cast<uint8_t>(next > count ? 1 : next);
        }
        TargetChoice[i] = target.SwapScreens[target.LastCopied - 1u].Text();
    }
    SaveSwapList(*Swaps);
}

void SwapTargets() {
    std::string targetHost;
    const std::string targetFolder = FolderPath(Config.TargetPath.Text());
    if (EnabledCount > 0 && platform::ResolveDosPath(targetFolder.empty() ? "." : targetFolder,
                                                     targetHost) == platform::kErrNone) {
        platform::RemoveStaleWork(targetHost, kExtractFolderPrefix);
    }
    for (int t = 1; t <= kSwapTargetCount; ++t) {
        const SwapTarget& target = (*Swaps)[static_cast<size_t>(t - 1)];
        if (target.TargetFileName.Empty() || target.OnOffSwitch != 1) continue;
        const std::string name = target.TargetFileName.Text();
        if (!CheckName(t, name)) {
            NoteUndoneWork();
            continue;
        }
        ConsoleLine("!" + name + "!");
        SwapOneTarget(t, name);
    }
    if (!g_extractFolder.empty()) {
        platform::RemoveWorkFolder(g_extractFolder);
        g_extractFolder.clear();
    }
}
