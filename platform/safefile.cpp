// Replacement of whole files: a temporary beside the final name, flushed and renamed over it.
#include "platform/safefile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cleanup.h"
#include "platform/folder_table.h"

namespace platform {
namespace {

// The folder part of a host path, with its closing '/' ("" for the current directory).
std::string FolderOf(const std::string& host) {
    size_t slash = host.rfind('/');
    return slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
}

// What may stand at a final name: nothing, a regular file or a symbolic link (replaced
// itself, whatever it points to). 5 for anything else. Old receives what is there (its
// st_mode 0 when nothing is); Fresh asks for a new look, not what this scope knows.
int CheckFinalName(const Placed& final, struct stat& old, bool fresh) {
    old = {};
    mode_t type = 0;
    if (!fresh && KnownEntry(final, type)) {
        old.st_mode = type;
        return type == S_IFREG || type == S_IFLNK ? kErrNone : kErrAccessDenied;
    }
    if (const int err = StatPlaced(final, old, false); err != 0) {
        old = {};
        return err == ENOENT ? kErrNone : DosErrorFromErrno(err);
    }
    if (S_ISREG(old.st_mode) || S_ISLNK(old.st_mode)) return kErrNone;
    return kErrAccessDenied;
}

// Gives the temporary the owner, group and permission bits of the regular file Old it
// replaces (the owner first: changing it may clear set-id bits), each only where it differs
// from what a new file gets in Folder.
// An owner this process may not give is passed over; the temporary then stays this
// process's own.
int TakeOverOwnership(int fd, const struct stat& old, OpenFolder& folder) {
    if (!S_ISREG(old.st_mode)) return kErrNone;
    struct stat mine {};
    if (folder.newFileKnown) {
        mine.st_uid = folder.newUid;
        mine.st_gid = folder.newGid;
        mine.st_mode = folder.newMode;
    } else {
        if (fstat(fd, &mine) != 0) return DosErrorFromErrno(errno);
        // Every temporary made here is made alike: the next ones need no look.
        if (FolderScopeActive()) {
            folder.newFileKnown = true;
            folder.newUid = mine.st_uid;
            folder.newGid = mine.st_gid;
            folder.newMode = mine.st_mode;
        }
    }
    bool owned = false;
    if (old.st_uid != mine.st_uid || old.st_gid != mine.st_gid) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
            return DosErrorFromErrno(errno);
        }
        owned = true;  // a change of owner may have cleared bits
    }
    if (owned || (old.st_mode & 07777) != (mine.st_mode & 07777)) {
        if (fchmod(fd, old.st_mode & 07777) != 0) return DosErrorFromErrno(errno);
    }
    return kErrNone;
}

// Makes a new temporary file in the folder of Beside by Make, which creates it exclusively
// at the place it is given and returns 0 or the errno value. The name is registered for the
// signal clean-up before it is made, so that no signal can come between the two: a signal in
// between removes a name of this process's own that nobody else makes. A name that is taken
// (left by a run with the same pid, or made by someone else) is never opened: the next is
// tried. 0 and the temporary in Made; else the errno value of the failure, EEXIST when a
// hundred names were taken.
template <typename Make>
int MakeTemporaryFile(const Placed& beside, Placed& made, Make make) {
    const std::string folder = FolderOf(beside.host);
    for (int attempt = 0; attempt < 100; ++attempt) {
        Placed temp;
        temp.folder = beside.folder;
        temp.host = NextTemporaryFileName(folder);
        temp.name = temp.host.substr(folder.size());
        RegisterTemporary(temp.host);
        const int error = make(temp);
        if (error != 0) UnregisterTemporary(temp.host);
        if (error == EEXIST || error == EINTR) continue;
        if (error == 0) made = std::move(temp);
        return error;
    }
    return EEXIST;
}

// The two places of a replacement, from its folder and names.
Placed TempOf(const FileReplacement& r) {
    return Placed{r.folder, r.tempName, r.tempHost};
}
Placed FinalOf(const FileReplacement& r) {
    return Placed{r.folder, r.finalName, r.finalHost};
}

}  // namespace

FileReplacement::~FileReplacement() {
    AbandonReplacement(*this);
}

int BeginReplacementHost(FileReplacement& r, const std::string& finalHost) {
    AbandonReplacement(r);
    Placed final;
    if (finalHost.empty() || !PlaceHost(finalHost, final)) return kErrFileNotFound;
    struct stat old {};
    if (int err = CheckFinalName(final, old, false); err != kErrNone) return err;
    constexpr int kNew = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = -1;
    Placed temp;
    const int error = MakeTemporaryFile(final, temp, [&fd](const Placed& at) {
        fd = openat(at.Dir(), at.At(), kNew, 0666);
        return fd >= 0 ? 0 : errno;
    });
    if (error == EEXIST) return kErrAccessDenied;
    if (error != 0) return DosErrorFromErrno(error);
    NotePlacedMade(temp, S_IFREG);
    r.file.fd = fd;
    r.file.hostPath = temp.host;
    r.tempHost = temp.host;
    r.tempName = temp.name;
    r.finalHost = finalHost;
    r.finalName = final.name;
    r.folder = final.folder;
    return kErrNone;
}

int ReplacementPossibleIn(const std::string& folderHost) {
    if (faccessat(AT_FDCWD, folderHost.empty() ? "." : folderHost.c_str(), W_OK | X_OK,
                  AT_EACCESS) != 0) {
        return DosErrorFromErrno(errno, IoDirection::Write);
    }
    return kErrNone;
}

int BeginReplacement(FileReplacement& r, std::string_view dosName) {
    AbandonReplacement(r);
    std::string host;
    if (int err = ResolveDosPath(dosName, host); err != kErrNone) return err;
    return BeginReplacementHost(r, host);
}

namespace {

// The part of a commit before the rename: the new file flushed, given the old one's
// permissions and owner, and closed. On a failure the temporary is removed.
int ReadyReplacement(FileReplacement& r) {
    if (r.tempHost.empty() || r.file.fd < 0 || !r.folder) {
        AbandonReplacement(r);
        return kErrFileNotOpen;
    }
    int err = kErrNone;
    while (fsync(r.file.fd) != 0) {
        if (errno != EINTR) {
            err = kErrDiskWrite;
            break;
        }
    }
    // Whatever replaced the old file since the replacement began must still be replaceable,
    // and the new file takes what it has.
    struct stat old {};
    if (err == kErrNone) err = CheckFinalName(FinalOf(r), old, true);
    if (err == kErrNone) err = TakeOverOwnership(r.file.fd, old, *r.folder);
    if (err == kErrNone) err = DosClose(r.file);
    if (err != kErrNone) AbandonReplacement(r);
    return err;
}

// The rename of a ready replacement over its final name.
int PutInPlace(FileReplacement& r) {
    const Placed temp = TempOf(r);
    const Placed final = FinalOf(r);
    if (renameat(temp.Dir(), temp.At(), final.Dir(), final.At()) != 0) {
        const int err = DosErrorFromErrno(errno, IoDirection::Write);
        AbandonReplacement(r);
        return err;
    }
    UnregisterTemporary(r.tempHost);
    NotePlacedGone(temp);
    NotePlacedMade(final, S_IFREG);
    r.tempHost.clear();
    return kErrNone;
}

}  // namespace

int CommitReplacement(FileReplacement& r) {
    if (int err = ReadyReplacement(r); err != kErrNone) return err;
    if (int err = PutInPlace(r); err != kErrNone) return err;
    FlushFolderOf(r.folder);
    return kErrNone;
}

int CommitReplacements(const std::vector<FileReplacement*>& all, std::vector<int>& errors) {
    errors.assign(all.size(), kErrNone);
    int first = kErrNone;
    for (size_t n = 0; n < all.size(); ++n) {
        errors[n] = ReadyReplacement(*all[n]);
        if (first == kErrNone) first = errors[n];
    }
    if (first != kErrNone) {
        for (size_t n = 0; n < all.size(); ++n) {
            AbandonReplacement(*all[n]);
            if (errors[n] == kErrNone) errors[n] = first;
        }
        return first;
    }
    for (size_t n = 0; n < all.size(); ++n) {
        errors[n] = PutInPlace(*all[n]);
        if (first == kErrNone) first = errors[n];
    }
    // Each folder once: the flavours of one display file share theirs.
    std::vector<OpenFolder*> flushed;
    for (size_t n = 0; n < all.size(); ++n) {
        if (errors[n] != kErrNone) continue;
        OpenFolder* folder = all[n]->folder.get();
        if (std::find(flushed.begin(), flushed.end(), folder) != flushed.end()) continue;
        FlushFolderOf(all[n]->folder);
        flushed.push_back(folder);
    }
    return first;
}

void AbandonReplacement(FileReplacement& r) {
    if (r.file.fd >= 0) {
        close(r.file.fd);
        r.file.fd = -1;
    }
    if (r.tempHost.empty()) return;
    const Placed temp = TempOf(r);
    if (r.folder) {
        unlinkat(temp.Dir(), temp.At(), 0);
        NotePlacedGone(temp);
    } else {
        unlink(r.tempHost.c_str());
    }
    UnregisterTemporary(r.tempHost);
    r.tempHost.clear();
}

namespace {

bool IsStream(mode_t mode) {
    return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// Whether St is the file open as descriptor Fd.
bool IsOpenAs(const struct stat& st, int fd) {
    struct stat open {};
    return fstat(fd, &open) == 0 && open.st_dev == st.st_dev && open.st_ino == st.st_ino;
}

// How an output file is written, and the standard stream it is (-1: none).
struct OutputTarget {
    OutputWay way = OutputWay::Replaced;
    int stream = -1;
};

OutputTarget OutputTargetOf(const std::string& host) {
    if (host == "-") return {OutputWay::StandardOutput, STDOUT_FILENO};
    struct stat at {};
    // Nothing there (or nothing that can be looked at: the replacement says why).
    if (lstat(host.c_str(), &at) != 0 || S_ISREG(at.st_mode)) return {};
    struct stat to = at;
    const bool link = S_ISLNK(at.st_mode);
    if (link && stat(host.c_str(), &to) != 0) return {};  // a link to nothing
    if (!link && (S_ISDIR(at.st_mode) || S_ISBLK(at.st_mode))) return {OutputWay::Refused};
    if (IsStream(to.st_mode) || link) {
        if (IsOpenAs(to, STDOUT_FILENO)) return {OutputWay::StandardOutput, STDOUT_FILENO};
        if (IsOpenAs(to, STDERR_FILENO)) return {OutputWay::WrittenInto, STDERR_FILENO};
    }
    if (IsStream(to.st_mode)) return {OutputWay::WrittenInto};
    if (S_ISBLK(to.st_mode)) return {OutputWay::Refused};
    return {};  // a link to a file or a folder: the link itself is replaced
}

// Writes all of Bytes to Fd. SIGPIPE is held off while it writes and taken back, so that a
// reader that went away fails the write instead of ending the program.
int WriteAllTo(int fd, std::string_view bytes) {
    sigset_t pipe;
    sigset_t old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    int err = kErrNone;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? DosErrorFromErrno(errno, IoDirection::Write) : kErrDiskWrite;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!pendingBefore) {
        const struct timespec zero {};
        while (sigtimedwait(&pipe, nullptr, &zero) > 0) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return err;
}

// A connection to the socket at Host, made through a descriptor of the socket file itself,
// so that the path's length does not matter; -1 with errno set when there is none.
int ConnectToSocket(const std::string& host) {
    const int at = open(host.c_str(), O_PATH | O_CLOEXEC);
    if (at < 0) return -1;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d", at);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int saved = errno;
        close(fd);
        fd = -1;
        errno = saved;
    }
    const int saved = errno;
    close(at);
    errno = saved;
    return fd;
}

// Opens the device, FIFO or socket at Host for writing (a FIFO waits for a reader). What
// stands there by the time it is open must still be one of those: a file put in its place
// meanwhile is never written into.
int OpenStream(const std::string& host, int& fd) {
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
    fd = S_ISSOCK(st.st_mode) ? ConnectToSocket(host)
                              : open(host.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return DosErrorFromErrno(errno, IoDirection::Write);
    struct stat open {};
    if (fstat(fd, &open) != 0 || !IsStream(open.st_mode)) {
        close(fd);
        fd = -1;
        return kErrAccessDenied;
    }
    return kErrNone;
}

}  // namespace

OutputWay OutputWayOf(const std::string& host) {
    return OutputTargetOf(host).way;
}

int WriteNamedOutput(const std::string& host, std::string_view bytes, OutputWay* way) {
    const OutputTarget target = OutputTargetOf(host);
    if (way != nullptr) *way = target.way;
    switch (target.way) {
        case OutputWay::Refused:
            return kErrAccessDenied;
        case OutputWay::StandardOutput:
        case OutputWay::WrittenInto: {
            if (target.stream >= 0) {
                std::fflush(target.stream == STDOUT_FILENO ? stdout : stderr);
                return WriteAllTo(target.stream, bytes);
            }
            int fd = -1;
            if (int err = OpenStream(host, fd); err != kErrNone) return err;
            int err = WriteAllTo(fd, bytes);
            if (close(fd) != 0 && err == kErrNone && errno != EINTR) {
                err = DosErrorFromErrno(errno, IoDirection::Write);
            }
            return err;
        }
        case OutputWay::Replaced:
            break;
    }
    return ReplaceHostFile(host, bytes);
}

int CopyTailInto(FileReplacement& r, DosFile& from, uint32_t position) {
    if (from.fd < 0 || r.file.fd < 0) return kErrFileNotOpen;
    std::vector<unsigned char> buffer(64 * 1024);
    off_t at = static_cast<off_t>(position);
    for (;;) {
        ssize_t n = pread(from.fd, buffer.data(), buffer.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return kErrDiskRead;
        }
        if (n == 0) return kErrNone;
        if (int err = DosWrite(r.file, buffer.data(), static_cast<uint32_t>(n)); err != kErrNone) {
            return err;
        }
        at += n;
    }
}

// A hard link is made under a temporary name and renamed over To. When To is already a name
// of the same file, rename leaves both names in place: the temporary is unlinked whatever the
// rename did.
int ReplaceWithCopyOf(std::string_view to, std::string_view from) {
    std::string toHost;
    std::string fromHost;
    if (int err = ResolveDosPath(to, toHost); err != kErrNone) return err;
    if (int err = ResolveDosPath(from, fromHost); err != kErrNone) return err;
    Placed final;
    Placed source;
    if (!PlaceHost(toHost, final) || !PlaceHost(fromHost, source)) return kErrAccessDenied;
    struct stat old {};
    if (int err = CheckFinalName(final, old, true); err != kErrNone) return err;
    struct stat st {};
    if (const int err = StatPlaced(source, st, false); err != 0) return DosErrorFromErrno(err);
    Placed temp;
    // Where no second name is to be had (another file system's rules), the bytes are copied.
    if (S_ISREG(st.st_mode) && MakeTemporaryFile(final, temp, [&source](const Placed& at) {
            return linkat(source.Dir(), source.At(), at.Dir(), at.At(), 0) == 0 ? 0 : errno;
        }) == 0) {
        const bool moved = renameat(temp.Dir(), temp.At(), final.Dir(), final.At()) == 0;
        const int err = moved ? kErrNone : DosErrorFromErrno(errno, IoDirection::Write);
        unlinkat(temp.Dir(), temp.At(), 0);
        UnregisterTemporary(temp.host);
        NotePlacedMade(final, S_IFREG);
        if (moved) FlushFolderOf(final.folder);
        return err;
    }
    DosFile file;
    if (int err = DosOpen(file, from, OpenMode::Read); err != kErrNone) return err;
    struct stat opened {};
    if (fstat(file.fd, &opened) != 0) return DosErrorFromErrno(errno);
    FileReplacement r;
    if (int err = BeginReplacementHost(r, toHost); err != kErrNone) return err;
    if (int err = CopyTailInto(r, file, 0); err != kErrNone) {
        AbandonReplacement(r);
        return err;
    }
    const timespec times[2] = {opened.st_atim, opened.st_mtim};
    if (futimens(r.file.fd, times) != 0) {
        AbandonReplacement(r);
        return DosErrorFromErrno(errno, IoDirection::Write);
    }
    return CommitReplacement(r);
}

namespace {

// The whole of a replacement, begun by Begin: nothing is made for bytes that no DosWrite takes.
template <typename Begin>
int ReplaceWhole(std::string_view bytes, ReplaceStep* failed, Begin begin) {
    if (failed != nullptr) *failed = ReplaceStep::Begin;
    if (bytes.size() > UINT32_MAX) return kErrDiskWrite;
    FileReplacement file;
    if (int err = begin(file); err != kErrNone) return err;
    if (failed != nullptr) *failed = ReplaceStep::WriteAndCommit;
    int err = DosWrite(file.file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (err == kErrNone) err = CommitReplacement(file);
    if (err != kErrNone) AbandonReplacement(file);
    return err;
}

}  // namespace

int ReplaceFile(std::string_view path, std::string_view bytes, ReplaceStep* failed) {
    return ReplaceWhole(bytes, failed,
                        [path](FileReplacement& file) { return BeginReplacement(file, path); });
}

int ReplaceHostFile(const std::string& host, std::string_view bytes, ReplaceStep* failed) {
    return ReplaceWhole(
        bytes, failed, [&host](FileReplacement& file) { return BeginReplacementHost(file, host); });
}

}  // namespace platform
