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

namespace platform {
namespace {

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

EntryKind HostEntryKind(const std::string& hostPath) {
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) != 0) return EntryKind::None;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

TargetKind HostTargetKind(const std::string& hostPath) {
    struct stat st {};
    if (stat(hostPath.c_str(), &st) != 0) return TargetKind::None;
    if (S_ISREG(st.st_mode)) return TargetKind::File;
    if (S_ISDIR(st.st_mode)) return TargetKind::Folder;
    if (S_ISFIFO(st.st_mode)) return TargetKind::Fifo;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return TargetKind::Device;
    if (S_ISSOCK(st.st_mode)) return TargetKind::Socket;
    return TargetKind::Other;
}

bool MayReadFolder(const std::string& hostPath) {
    return access(hostPath.empty() ? "." : hostPath.c_str(), R_OK | X_OK) == 0;
}

bool SameFolder(const std::string& hostA, const std::string& hostB) {
    struct stat a {};
    struct stat b {};
    return stat(hostA.empty() ? "." : hostA.c_str(), &a) == 0 && S_ISDIR(a.st_mode) &&
           stat(hostB.empty() ? "." : hostB.c_str(), &b) == 0 && S_ISDIR(b.st_mode) &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool ReadsEntry(const std::string& readHost, const std::string& entryHost) {
    struct stat st {};
    if (lstat(readHost.c_str(), &st) != 0) return false;
    std::string read = readHost;
    if (S_ISLNK(st.st_mode)) {
        char* real = realpath(readHost.c_str(), nullptr);
        if (real == nullptr) return false;
        read = real;
        std::free(real);
    }
    auto split = [](const std::string& host, std::string& folder) {
        const size_t slash = host.rfind('/');
        folder = slash == std::string::npos ? "." : host.substr(0, slash + (slash == 0));
        return slash == std::string::npos ? host : host.substr(slash + 1);
    };
    std::string readFolder;
    std::string entryFolder;
    return split(read, readFolder) == split(entryHost, entryFolder) &&
           SameFolder(readFolder, entryFolder);
}

int MakeWorkFolder(const std::string& parentHost, const std::string& prefix, std::string& made) {
    std::string pattern = Join(parentHost, TemporaryNameStart(prefix) + "XXXXXX");
    {
        const EndingSignalsHeld held;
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
            if (HostEntryKind(path) == EntryKind::File) unlink(path.c_str());
        }
        closedir(dir);
    }
    rmdir(hostPath.c_str());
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
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    for (const std::string& name : names) {
        const std::string path = Join(parentHost, name);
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
