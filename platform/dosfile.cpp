// DOS file services on Linux: DOS path resolution, file operations and DOS error numbers.
#include "platform/dosfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/cleanup.h"
#include "platform/dosname.h"
#include "platform/folder_table.h"

namespace platform {
namespace {

// DOS numbers outside the header's set that the file services can report.
constexpr int kErrInvalidFunction = 1;
constexpr int kErrNotEnoughMemory = 8;
constexpr int kErrDriveNotReady = 152;
constexpr int kErrSeek = 156;

std::string JoinHost(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

// The host path for the time being: Base (empty for the current directory) and the components.
std::string HostPathOf(const std::string& base, const std::vector<std::string>& parts) {
    std::string path = base;
    for (const std::string& part : parts) path = JoinHost(path, part);
    if (path.empty()) path = ".";
    return path;
}

// Packed DOS date and time (date in the high word) of a time in local time. Times DOS cannot
// hold are clamped to 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
uint32_t PackDosTime(time_t when) {
    std::tm tm{};
    if (localtime_r(&when, &tm) == nullptr) return (0u << 9 | 1u << 5 | 1u) << 16;
    int year = tm.tm_year + 1900;
    if (year < 1980) return (0u << 9 | 1u << 5 | 1u) << 16;
    if (year > 2107) {
        return (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
    }
    uint32_t date = static_cast<uint32_t>(year - 1980) << 9 |
                    static_cast<uint32_t>(tm.tm_mon + 1) << 5 | static_cast<uint32_t>(tm.tm_mday);
    uint32_t time = static_cast<uint32_t>(tm.tm_hour) << 11 |
                    static_cast<uint32_t>(tm.tm_min) << 5 | static_cast<uint32_t>(tm.tm_sec / 2);
    return date << 16 | time;
}

time_t UnpackDosTime(uint32_t packed) {
    uint32_t date = packed >> 16;
    uint32_t time = packed & 0xFFFF;
    std::tm tm{};
    tm.tm_year = static_cast<int>(date >> 9) + 1980 - 1900;
    tm.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    tm.tm_mday = static_cast<int>(date & 0x1F);
    tm.tm_hour = static_cast<int>(time >> 11);
    tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
    tm.tm_sec = static_cast<int>(time & 0x1F) * 2;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// Opens a resolved file with the given flags. Nothing but a regular file is opened: a folder,
// FIFO, device or socket is refused with 5, as DOS refuses a folder. The open itself is
// non-blocking, so that a FIFO with no writer (or reader) never holds the program up; the flag
// is left on, as it changes nothing in reading or writing a regular file.
int OpenResolved(DosFile& file, std::string host, int flags) {
    Placed placed;
    if (!PlaceHost(host, placed)) return kErrFileNotFound;
    // A regular file found or made in this scope needs no second look.
    mode_t type = 0;
    if (!KnownEntry(placed, type) || type != S_IFREG) {
        struct stat before {};
        if (StatPlaced(placed, before, true) == 0 && !S_ISREG(before.st_mode)) {
            return kErrAccessDenied;
        }
    }
    int fd = openat(placed.Dir(), placed.At(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader or a socket took the name since it was looked at.
        return errno == ENXIO ? kErrAccessDenied : DosErrorFromErrno(errno);
    }
    struct stat st {};
    int err = kErrNone;
    if (fstat(fd, &st) != 0) {
        err = DosErrorFromErrno(errno);
    } else if (!S_ISREG(st.st_mode)) {
        err = kErrAccessDenied;
    }
    if (err != kErrNone) {
        close(fd);
        return err;
    }
    file.fd = fd;
    file.hostPath = std::move(host);
    file.statKnown = (flags & O_ACCMODE) == O_RDONLY;
    file.knownSize = static_cast<uint64_t>(st.st_size);
    file.knownTime = st.st_mtim.tv_sec;
    return kErrNone;
}

int OpenHost(DosFile& file, std::string_view name, int flags) {
    if (file.fd >= 0) {
        close(file.fd);
        file.fd = -1;
    }
    std::string host;
    if (int err = ResolveDosPath(name, host); err != kErrNone) return err;
    return OpenResolved(file, std::move(host), flags);
}

int FlagsOf(OpenMode mode) {
    if (mode == OpenMode::Write) return O_WRONLY;
    if (mode == OpenMode::ReadWrite) return O_RDWR;
    return O_RDONLY;
}

}  // namespace

// errno -> DOS error number:
//   ENOENT 2 file not found; ENOTDIR, ENAMETOOLONG, ELOOP 3 path not found;
//   EMFILE, ENFILE 4 too many open files;
//   EACCES, EPERM, EISDIR, EEXIST, ETXTBSY, EBUSY, ENOTEMPTY, EMLINK, EINVAL 5 access denied;
//   EBADF, ESTALE 6 invalid handle; ENOMEM 8 not enough memory; EXDEV 17 not same device;
//   EIO 100 on a read, 101 on a write, 100 otherwise (the directory could not be read);
//   ENOSPC, EDQUOT, EFBIG 101 disk write error (a full disk fails in writing whatever the call);
//   EROFS 150 write-protected; ENXIO, ENODEV 152 drive not ready; ESPIPE 156 seek error;
//   ENOTSUP 1 invalid function; anything else 100 on a read, 101 on a write, 5 otherwise.
int DosErrorFromErrno(int err, IoDirection direction) {
    switch (err) {
        case 0:
            return kErrNone;
        case ENOENT:
            return kErrFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kErrPathNotFound;
        case EMFILE:
        case ENFILE:
            return kErrTooManyFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case ETXTBSY:
        case EBUSY:
        case ENOTEMPTY:
        case EMLINK:
        case EINVAL:
            return kErrAccessDenied;
        case EBADF:
        case ESTALE:
            return kErrInvalidHandle;
        case ENOMEM:
            return kErrNotEnoughMemory;
        case EXDEV:
            return kErrNotSameDevice;
        case EIO:
            return direction == IoDirection::Write ? kErrDiskWrite : kErrDiskRead;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kErrDiskWrite;
        case EROFS:
            return kErrWriteProtected;
        case ENXIO:
        case ENODEV:
            return kErrDriveNotReady;
        case ESPIPE:
            return kErrSeek;
        case ENOTSUP:
            return kErrInvalidFunction;
        default:
            switch (direction) {
                case IoDirection::Read:
                    return kErrDiskRead;
                case IoDirection::Write:
                    return kErrDiskWrite;
                case IoDirection::Other:
                    break;
            }
            return kErrAccessDenied;
    }
}

namespace {
char g_unmappedDrive = 0;
}  // namespace

char LastUnmappedDrive() {
    return g_unmappedDrive;
}

// The path is first made lexical ("." and empty components dropped, ".." applied), as DOS
// does, and then looked up component by component. There is no per-drive current directory:
// "C:FOO" is FOO in drive C's root. A NUL byte in the path is refused (3) rather than letting
// the host cut the name short.
int ResolveDosPath(std::string_view dosPath, std::string& hostPath) {
    mode_t type = 0;
    bool known = false;
    return ResolveDosPathTyped(dosPath, hostPath, type, known);
}

int ResolveDosPathTyped(std::string_view dosPath, std::string& hostPath, mode_t& leafType,
                        bool& typeKnown) {
    leafType = 0;
    typeKnown = false;
    if (dosPath.empty()) return kErrFileNotFound;
    if (dosPath.find('\0') != std::string_view::npos) return kErrPathNotFound;

    std::string base;  // empty: the current directory
    bool rooted = false;
    std::string_view rest = dosPath;
    char first = dosPath[0];
    bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (dosPath.size() >= 2 && letter && dosPath[1] == ':') {
        const char drive = AsciiUpper(first);
        std::string variable = std::string("JUBILO_DRIVE_") + drive;
        const char* root = std::getenv(variable.c_str());
        if (root == nullptr || *root == '\0') {
            g_unmappedDrive = drive;
            return kErrInvalidDrive;
        }
        base = root;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        rooted = true;
        rest.remove_prefix(2);
    } else if (first == '\\' || first == '/') {
        base = "/";
        rooted = true;
    }

    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    bool wantsFolder = isSeparator(rest.empty() ? '\0' : rest.back());

    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        std::string_view part = rest.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!rooted) {
                parts.emplace_back("..");  // relative: climbs out of the current directory
            }
            continue;
        }
        parts.emplace_back(part);
    }

    // The folder of the last component, resolved once in a scope: every folder on the way
    // must be a folder (following links); a missing one is 3.
    const size_t folders = parts.empty() ? 0 : parts.size() - 1;
    std::string key = base;
    key += '\n';
    for (size_t i = 0; i < folders; ++i) key += parts[i] + '/';
    std::string folderHost;  // base and the folders as found ("" for the current directory)
    if (const std::string* known = KnownDosFolder(key)) {
        folderHost = *known;
    } else {
        std::vector<std::string> resolved;
        for (size_t i = 0; i < folders; ++i) {
            // A component found as written that is itself a folder (not a link to one) needs
            // no second look below.
            bool knownFolder = false;
            if (parts[i] == "..") {
                resolved.push_back(parts[i]);
            } else {
                const FolderRef up = FolderAt(HostPathOf(base, resolved));
                FoundName found;
                int err = 0;
                if (!FindInFolder(*up, parts[i], found, err)) {
                    return err == ENOENT ? kErrPathNotFound : DosErrorFromErrno(err);
                }
                resolved.push_back(found.onDisk);
                knownFolder = found.type == S_IFDIR;
            }
            if (!knownFolder) {
                struct stat st {};
                if (stat(HostPathOf(base, resolved).c_str(), &st) != 0) {
                    return errno == ENOENT ? kErrPathNotFound : DosErrorFromErrno(errno);
                }
                if (!S_ISDIR(st.st_mode)) return kErrPathNotFound;
            }
        }
        folderHost = base;
        for (const std::string& part : resolved) folderHost = JoinHost(folderHost, part);
        RememberDosFolder(key, folderHost);
    }
    if (parts.empty()) {
        hostPath = folderHost.empty() ? "." : folderHost;
        return kErrNone;
    }

    // The last component: a name that is not there is kept as spelled, so that it can be
    // created.
    const std::string& leaf = parts.back();
    std::string name = leaf;
    mode_t type = 0;
    if (leaf != "..") {
        const FolderRef folder = FolderAt(folderHost.empty() ? "." : folderHost);
        FoundName found;
        int err = 0;
        if (FindInFolder(*folder, leaf, found, err)) {
            name = found.onDisk;
            type = found.type;
            typeKnown = true;
        } else {
            typeKnown = err == ENOENT;  // nothing there in any spelling
        }
    }
    leafType = type;
    hostPath = JoinHost(folderHost, name);
    // Written with a trailing separator, it must be a folder (following links) when it is there.
    if (wantsFolder && type != S_IFDIR) {
        struct stat st {};
        if (stat(hostPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return kErrPathNotFound;
    }
    return kErrNone;
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

DosFile::~DosFile() {
    if (fd >= 0) close(fd);
}

// Opening a DosFile that is still open closes it first (silently).
int DosOpen(DosFile& file, std::string_view name, OpenMode mode) {
    return OpenHost(file, name, FlagsOf(mode));
}

int DosOpenHost(DosFile& file, const std::string& host, OpenMode mode) {
    if (file.fd >= 0) {
        close(file.fd);
        file.fd = -1;
    }
    if (host.empty()) return kErrFileNotFound;
    return OpenResolved(file, host, FlagsOf(mode));
}

int ReadAtOffset(int fd, uint64_t offset, void* data, size_t count, size_t& got) {
    got = 0;
    auto* bytes = static_cast<unsigned char*>(data);
    while (got < count) {
        const ssize_t n = pread(fd, bytes + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;  // the end of the file
        got += static_cast<size_t>(n);
    }
    return 0;
}

int SizeOfOpenFile(int fd, uint64_t& size) {
    size = 0;
    struct stat st {};
    if (fstat(fd, &st) != 0) return errno;
    size = static_cast<uint64_t>(st.st_size);
    return 0;
}

int DosRead(DosFile& file, void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (file.fd < 0) return kErrFileNotOpen;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (got < count) {
        ssize_t n = read(file.fd, bytes + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return DosErrorFromErrno(errno, IoDirection::Read);
        }
        if (n == 0) break;  // end of file
        got += static_cast<uint32_t>(n);
    }
    return kErrNone;
}

int DosWrite(DosFile& file, const void* buffer, uint32_t count) {
    if (file.fd < 0) return kErrFileNotOpen;
    file.statKnown = false;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = write(file.fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return DosErrorFromErrno(errno, IoDirection::Write);
        }
        if (n == 0) return kErrDiskWrite;
        done += static_cast<uint32_t>(n);
    }
    return kErrNone;
}

int DosSeek(DosFile& file, uint32_t position) {
    if (file.fd < 0) return kErrFileNotOpen;
    if (lseek(file.fd, static_cast<off_t>(position), SEEK_SET) < 0) return DosErrorFromErrno(errno);
    return kErrNone;
}

// A file of 4 GiB or more answers 0xFFFFFFFF (DOS sizes are 32-bit).
int DosFileSize(DosFile& file, uint32_t& size) {
    uint64_t full = 0;
    const int err = DosFileSize(file, full);
    size = full > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(full);
    return err;
}

int DosFileSize(DosFile& file, uint64_t& size) {
    size = 0;
    if (file.fd < 0) return kErrFileNotOpen;
    if (file.statKnown) {
        size = file.knownSize;
        return kErrNone;
    }
    struct stat st {};
    if (fstat(file.fd, &st) != 0) return DosErrorFromErrno(errno);
    size = static_cast<uint64_t>(st.st_size);
    return kErrNone;
}

int DosClose(DosFile& file) {
    if (file.fd < 0) return kErrFileNotOpen;
    file.statKnown = false;
    int fd = file.fd;
    file.fd = -1;
    if (close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno, IoDirection::Write);
    return kErrNone;
}

int DosGetFileTime(DosFile& file, uint32_t& packed) {
    packed = 0;
    if (file.fd < 0) return kErrFileNotOpen;
    if (file.statKnown) {
        packed = PackDosTime(static_cast<time_t>(file.knownTime));
        return kErrNone;
    }
    struct stat st {};
    if (fstat(file.fd, &st) != 0) return DosErrorFromErrno(errno);
    packed = PackDosTime(st.st_mtim.tv_sec);
    return kErrNone;
}

// Sets the modification time only; the access time is left alone.
int DosSetFileTime(DosFile& file, uint32_t packed) {
    if (file.fd < 0) return kErrFileNotOpen;
    timespec times[2]{};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = UnpackDosTime(packed);
    if (times[1].tv_sec == static_cast<time_t>(-1)) return kErrInvalidFunction;
    times[1].tv_nsec = 0;
    if (futimens(file.fd, times) != 0) return DosErrorFromErrno(errno);
    file.statKnown = false;
    return kErrNone;
}

int DosErase(std::string_view name) {
    std::string host;
    if (int err = ResolveDosPath(name, host); err != kErrNone) return err;
    Placed placed;
    if (!PlaceHost(host, placed)) return kErrFileNotFound;
    if (unlinkat(placed.Dir(), placed.At(), 0) != 0) return DosErrorFromErrno(errno);
    NotePlacedGone(placed);
    return kErrNone;
}

int DosLookUp(std::string_view name, std::string& host) {
    if (int err = ResolveDosPath(name, host); err != kErrNone) return err;
    Placed placed;
    if (!PlaceHost(host, placed)) return kErrNone;  // a folder
    mode_t type = 0;
    if (KnownEntry(placed, type) && type != S_IFLNK) return kErrNone;
    struct stat st {};
    const int err = StatPlaced(placed, st, true);
    return err == 0 ? kErrNone : DosErrorFromErrno(err);
}

int DosGetAttributes(std::string_view name, uint16_t& attributes) {
    attributes = 0;
    std::string host;
    if (int err = ResolveDosPath(name, host); err != kErrNone) return err;
    Placed placed;
    struct stat st {};
    const bool placedHere = PlaceHost(host, placed);
    if ((placedHere ? fstatat(placed.Dir(), placed.At(), &st, 0) : stat(host.c_str(), &st)) != 0) {
        return DosErrorFromErrno(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        attributes = 0x10;
    } else if ((placedHere ? faccessat(placed.Dir(), placed.At(), W_OK, AT_EACCESS)
                           : faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS)) != 0) {
        attributes = 0x01;
    } else {
        attributes = 0x20;
    }
    return kErrNone;
}

}  // namespace platform
