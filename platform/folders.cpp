// Entry kinds, work folders and the removal of what a killed run left behind.
#include "platform/folders.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/cleanup.h"
#include "platform/dosfile.h"
#include "platform/folder_table.h"

namespace platform {
namespace {

// Signal 0 sends nothing and only asks whether the process exists. Only ESRCH counts as gone:
// EPERM means it runs under another user. This run's own pid is ruled out first, so its own work
// is never taken for stale.
bool ProcessGone(pid_t pid) {
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

namespace {

// Takes type bits already masked with S_IFMT. A type of 0 would come out as Other, so callers test
// for it first.
EntryKind KindOfType(mode_t type) {
    if (type == S_IFREG) return EntryKind::File;
    if (type == S_IFDIR) return EntryKind::Folder;
    if (type == S_IFLNK) return EntryKind::Link;
    return EntryKind::Other;
}

// What stands at Host (links followed with Follow): its type bits, 0 when nothing is; what
// this scope knows already where it knows it.
mode_t TypeAt(const std::string& host, bool follow) {
    Placed placed;
    struct stat st {};
    if (!PlaceHost(host, placed)) {
        // A path without a last component, such as "/" or "a/", cannot be placed and is looked at
        // whole; here stat follows links whatever Follow says.
        return stat(host.empty() ? "." : host.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    }
    mode_t type = 0;
    // A known type is that of the entry itself. For a link that is to be followed it says nothing
    // about the target, so only that case goes on to a stat.
    if (KnownEntry(placed, type) && !(follow && type == S_IFLNK)) return type;
    return StatPlaced(placed, st, follow) == 0 ? st.st_mode & S_IFMT : 0;
}

// The folder at Host, and whether it is one.
bool FolderThere(const std::string& host, FolderRef& folder) {
    folder = FolderAt(host);
    // Device and inode stay with the folder object, so one that the table hands out again in the
    // same scope needs no second stat.
    if (folder->identified) return true;
    struct stat st {};
    if (stat(folder->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    folder->identified = true;
    folder->device = st.st_dev;
    folder->inode = st.st_ino;
    return true;
}

}  // namespace

EntryKind HostEntryKind(const std::string& hostPath) {
    const mode_t type = TypeAt(hostPath, false);
    return type == 0 ? EntryKind::None : KindOfType(type);
}

int ResolveDosEntry(std::string_view dosPath, std::string& host, EntryKind& kind) {
    kind = EntryKind::None;
    mode_t type = 0;
    bool known = false;
    if (int err = ResolveDosPathTyped(dosPath, host, type, known); err != kErrNone) return err;
    // A type of 0 with Known set already means that nothing is there, so only an unknown one costs
    // another look.
    if (!known) type = TypeAt(host, false);
    kind = type == 0 ? EntryKind::None : KindOfType(type);
    return kErrNone;
}

TargetKind HostTargetKind(const std::string& hostPath) {
    switch (TypeAt(hostPath, true)) {
        case 0:
            return TargetKind::None;
        case S_IFREG:
            return TargetKind::File;
        case S_IFDIR:
            return TargetKind::Folder;
        case S_IFIFO:
            return TargetKind::Fifo;
        case S_IFCHR:
        case S_IFBLK:
            return TargetKind::Device;
        case S_IFSOCK:
            return TargetKind::Socket;
        default:
            return TargetKind::Other;
    }
}

bool MayReadFolder(const std::string& hostPath) {
    return access(hostPath.empty() ? "." : hostPath.c_str(), R_OK | X_OK) == 0;
}

bool SameFolder(const std::string& hostA, const std::string& hostB) {
    FolderRef a;
    FolderRef b;
    // Inode numbers are unique only within one device, so both must match.
    return FolderThere(hostA, a) && FolderThere(hostB, b) && a->device == b->device &&
           a->inode == b->inode;
}

bool ReadsEntry(const std::string& readHost, const std::string& entryHost) {
    const mode_t type = TypeAt(readHost, false);
    if (type == 0) return false;
    std::string read = readHost;
    // Only a link in the last component needs realpath, which follows a whole chain of links; a
    // link to nothing gives null. Links among the parent folders are left to SameFolder, which
    // compares identities and not spellings.
    if (type == S_IFLNK) {
        char* real = realpath(readHost.c_str(), nullptr);
        if (real == nullptr) return false;
        read = real;
        std::free(real);
    }
    auto split = [](const std::string& host, std::string& folder) {
        const size_t slash = host.rfind('/');
        // The slash is kept only when it is the first character: "/a" splits into "/" and "a",
        // "x/a" into "x" and "a", and a bare "a" into "." and "a".
        folder = slash == std::string::npos ? "." : host.substr(0, slash + (slash == 0));
        return slash == std::string::npos ? host : host.substr(slash + 1);
    };
    std::string readFolder;
    std::string entryFolder;
    // Both splits run before the && goes on, so the two folders are filled in by the time
    // SameFolder reads them. Differing names end it without touching the disk.
    return split(read, readFolder) == split(entryHost, entryFolder) &&
           SameFolder(readFolder, entryFolder);
}

int MakeWorkFolder(const std::string& parentHost, const std::string& prefix, std::string& made) {
    std::string pattern = Join(parentHost, TemporaryNameStart(prefix) + "XXXXXX");
    {
        // Held across both steps, so that an ending signal cannot fall between making the folder
        // and registering it, which would leave it behind.
        const EndingSignalsHeld held;
        // mkdtemp writes the final name over the six X in place, so from here on the pattern is
        // the real path.
        if (mkdtemp(pattern.data()) == nullptr) return DosErrorFromErrno(errno, IoDirection::Write);
        RegisterTemporaryFolder(pattern);
    }
    made = pattern;
    NoteFolderEntry(made);
    return kErrNone;
}

void RemoveWorkFolder(const std::string& hostPath) {
    if (DIR* dir = opendir(hostPath.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string path = Join(hostPath, entry->d_name);
            // Links and subfolders are left alone; rmdir then fails, as it removes only an empty
            // folder.
            if (HostEntryKind(path) == EntryKind::File) unlink(path.c_str());
        }
        closedir(dir);
    }
    rmdir(hostPath.c_str());
    // Forgotten only after the removal, so a signal that ends the run midway still finds the
    // folder registered.
    UnregisterTemporaryFolder(hostPath);
    NoteFolderEntry(hostPath);
}

void RemoveStaleWork(const std::string& parentHost, const std::string& prefix) {
    // Only names of the program's own work can be stale: the listing the path look-ups keep
    // gives them without another read of a folder of thousands of files.
    std::vector<std::string> names;
    std::vector<std::string> temporaries;
    if (!FolderNamesStartingWith(parentHost, prefix, names) ||
        !FolderNamesStartingWith(parentHost, kTemporaryPrefix, temporaries)) {
        return;
    }
    for (const std::string& name : temporaries) {
        // A name that fits both prefixes is in both lists, and is taken once.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    for (const std::string& name : names) {
        const std::string path = Join(parentHost, name);
        // The test for a positive pid must come first, since kill takes 0 and negative numbers as
        // process groups. A name whose owner still lives, or that has none under this prefix, is
        // tried as a temporary file next.
        if (const pid_t pid = TemporaryOwner(name, prefix); pid > 0 && ProcessGone(pid)) {
            if (HostEntryKind(path) == EntryKind::Folder) RemoveWorkFolder(path);
        } else if (const pid_t owner = TemporaryOwner(name, kTemporaryPrefix);
                   owner > 0 && ProcessGone(owner)) {
            if (HostEntryKind(path) == EntryKind::File && unlink(path.c_str()) == 0) {
                NoteFolderEntry(path);
            }
        }
    }
}

}  // namespace platform
