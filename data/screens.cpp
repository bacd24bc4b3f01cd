// Which of a board's screens can be had.
#include "data/screens.h"

#include <filesystem>

#include "codec/text.h"
#include "data/names.h"
#include "data/paths.h"
#include "data/zipdir.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"

namespace {

// Folds ASCII letters only. The archive names are folded by it when indexed and again when looked
// up, so both sides must keep using it or names differing in case stop matching.
std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = platform::AsciiUpper(c);
    return out;
}

}  // namespace

bool ReadZipEntries(const std::string& hostPath, std::vector<ZipEntry>& entries) {
    entries.clear();
    // A missing file or a directory ends here, before an open is tried.
    if (platform::HostEntryKind(hostPath) != platform::EntryKind::File) return false;
    platform::DosFile archive;
    if (platform::DosOpenHost(archive, hostPath, platform::OpenMode::Read) != platform::kErrNone) {
        return false;
    }
    ZipDirectory directory;
    int error = 0;
    // The walk needs the directory that the search fills in, hence the order. The error number
    // stays local: callers learn only that the read failed.
    bool read = FindZipDirectory(archive.fd, directory, error) == ZipFault::None &&
                ForEachZipEntry(
                    directory,
                    [&entries](const ZipEntry& entry) {
                        entries.push_back(entry);
                        // Returning false would end the walk early, yet still count as success.
                        return true;
                    },
                    error) == ZipFault::None;
    // A fault at a later header comes after earlier entries were collected; a partial list is
    // never handed out.
    if (!read) entries.clear();
    return read;
}

bool ReadZipNames(const std::string& hostPath, std::vector<std::string>& names) {
    std::vector<ZipEntry> entries;
    const bool read = ReadZipEntries(hostPath, entries);
    names.clear();
    for (const ZipEntry& entry : entries) names.push_back(entry.name);
    return read;
}

ScreenIndex IndexScreens(const ConfigRecord& config) {
    ScreenIndex index;
    index.config = config;
    const std::string archive = config.ArchiveFile.Text();
    index.archiveMode = !archive.empty();
    // The flags are set in steps, so an early return leaves the later ones false. An unusable
    // archive name gives archiveMode without archiveThere.
    if (!index.archiveMode || !UsableName(archive)) return index;
    std::string host;
    if (platform::ResolveDosPath(FolderPath(config.SourcePath.Text()) + archive, host) !=
            platform::kErrNone ||
        platform::HostEntryKind(host) == platform::EntryKind::None) {
        return index;
    }
    // Anything found at the path counts, even a directory. Its entries then fail to read, which
    // keeps LookUpScreen from calling a screen missing.
    index.archiveThere = true;
    std::vector<ZipEntry> entries;
    index.archiveRead = ReadZipEntries(host, entries);
    for (const ZipEntry& entry : entries) {
        // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole name
        // is kept. "art/Menu.ans" becomes "MENU.ANS".
        const std::string base = Upper(entry.name.substr(entry.name.find_last_of("/\\") + 1));
        index.inArchive.insert(base);
        if (std::string why = ZipUnreadable(entry); !why.empty()) {
            // When several entries share a base name, the first reason found is kept.
            index.unreadable.emplace(base, std::move(why));
        }
    }
    return index;
}

// Separate from the screen's state: LookUpScreen still answers There for a name that has a reason
// here.
std::string UnreadableInArchive(const ScreenIndex& index, const std::string& name) {
    const auto found = index.unreadable.find(Upper(name));
    return found == index.unreadable.end() ? "" : found->second;
}

bool ArchiveHolds(const ScreenIndex& index, const std::string& name) {
    return index.archiveRead && index.inArchive.count(Upper(name)) != 0;
}

ScreenState LookUpScreen(ScreenIndex& index, const std::string& name) {
    // Answers last as long as the index, so later changes on disk go unseen. The key is the name
    // as spelled: "a.ans" and "A.ANS" are looked up separately.
    if (auto known = index.known.find(name); known != index.known.end()) return known->second;
    ScreenState state = ScreenState::Unknown;
    if (UsableName(name) && !IsArchiveName(name, index.config.ArchiveFile.Text())) {
        if (ArchiveHolds(index, name)) {
            state = ScreenState::There;
        } else {
            std::string host;
            platform::EntryKind kind = platform::EntryKind::Other;
            const int err = platform::ResolveDosEntry(
                FolderPath(index.config.SourcePath.Text()) + name, host, kind);
            // After a failed resolve the kind means nothing; Other leads to neither There nor
            // Missing, so the state stays Unknown.
            if (err != platform::kErrNone) kind = platform::EntryKind::Other;
            if (kind == platform::EntryKind::Link) {
                // A screen kept as a link to a file is that file; a dangling link is none.
                std::error_code ec;
                // status follows the link to its target, and with ec it reports a failure through
                // the type instead of throwing.
                const auto type = std::filesystem::status(host, ec).type();
                kind = type == std::filesystem::file_type::regular     ? platform::EntryKind::File
                       : type == std::filesystem::file_type::not_found ? platform::EntryKind::None
                                                                       : platform::EntryKind::Other;
            }
            if (kind == platform::EntryKind::File) {
                state = ScreenState::There;
            } else if (err == platform::kErrNone && kind == platform::EntryKind::None &&
                       !(index.archiveThere && !index.archiveRead)) {
                // Reached only when the folder gave a definite no and no unread archive exists
                // that might still hold the screen.
                state = ScreenState::Missing;
            }
        }
    }
    index.known.emplace(name, state);
    return state;
}

// The result ends in the dot, so callers append a bare file type: "MENU" gives "MENU.", then
// "MENU.ANS".
std::string FlavourStem(const std::string& s) {
    const std::string stem = ScreenStem(s);
    return stem.empty() ? s + "." : stem;
}

bool HasFileType(const std::string& s, std::initializer_list<std::string> types) {
    const std::string extension = ScreenExtension(s);
    for (const std::string& type : types) {
        // Without the empty test, a name with no extension would match a type left unset.
        if (!type.empty() && platform::EqualIgnoringCase(extension, type)) return true;
    }
    return false;
}

std::vector<std::string> BoardTypeNames(const ConfigRecord& config, const std::string& name) {
    const std::string ansi = config.AnsiFileType.Text();
    const std::string ascii = config.AsciiFileType.Text();
    // With types ANS and ASC, "MENU.ASC" stays alone, while "MENU.TXT" yields "MENU.ANS" and
    // "MENU.ASC". The graphic type is accepted here but never added as a candidate.
    if (HasFileType(name, {ansi, ascii, config.GraphicFileType.Text()})) return {name};
    std::vector<std::string> names;
    for (const std::string& type : {ansi, ascii}) {
        if (!type.empty()) names.push_back(FlavourStem(name) + type);
    }
    return names;
}

std::string SiblingName(const ConfigRecord& config, const std::string& name) {
    const std::string ansi = config.AnsiFileType.Text();
    const std::string ascii = config.AsciiFileType.Text();
    // With equal types the screen would become its own sibling.
    if (ansi.empty() || ascii.empty() || platform::EqualIgnoringCase(ansi, ascii)) return "";
    if (HasFileType(name, {ansi})) return FlavourStem(name) + ascii;
    if (HasFileType(name, {ascii})) return FlavourStem(name) + ansi;
    return "";
}

BoardScreen FindBoardScreen(ScreenIndex& index, const std::string& name) {
    // A name the run refuses is taken as it stands: the run says so when it meets it.
    if (!UsableName(name) || IsArchiveName(name, index.config.ArchiveFile.Text())) {
        // LookUpScreen applies the same two tests, so the state here is Unknown.
        BoardScreen refused(LookUpScreen(index, name), name);
        refused.tried = {name};
        return refused;
    }
    BoardScreen screen;
    screen.tried = BoardTypeNames(index.config, name);
    screen.state = ScreenState::Missing;
    // The name reported if every candidate is missing; the list is empty when both text types are
    // unset.
    screen.name = screen.tried.empty() ? name : screen.tried.front();
    for (const std::string& candidate : screen.tried) {
        const ScreenState state = LookUpScreen(index, candidate);
        // Unknown ends the search as There does: if "MENU.ANS" cannot be told, "MENU.ASC" is not
        // taken in its place.
        if (state == ScreenState::Missing) continue;
        screen.state = state;
        screen.name = candidate;
        break;
    }
    if (screen.state == ScreenState::Missing) {
        // If the name itself was the only candidate, it is already known to be missing and cannot
        // be foreign.
        screen.foreign = screen.tried != std::vector<std::string>{name} &&
                         LookUpScreen(index, name) == ScreenState::There;
        return screen;
    }
    // Built from the name taken, not the one asked for: "MENU" found as "MENU.ASC" has the sibling
    // "MENU.ANS".
    const std::string sibling = SiblingName(index.config, screen.name);
    // A sibling whose name the run would refuse is none.
    if (!sibling.empty() && UsableName(sibling) &&
        !IsArchiveName(sibling, index.config.ArchiveFile.Text()) &&
        LookUpScreen(index, sibling) != ScreenState::Missing) {
        screen.sibling = sibling;
    }
    return screen;
}

ScreenLookup ScreenLookupOf(ScreenIndex& index) {
    // The index is captured by reference: it must outlive the returned function and its copies,
    // whose calls all add to the same stored answers.
    return [&index](const std::string& name) { return FindBoardScreen(index, name); };
}
