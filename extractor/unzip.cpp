// The extractor `pkunzip` on libzip: command line, name matching, and extraction of entries
// flat into one folder through a temporary file, never outside that folder.
#include "extractor/unzip.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "platform/dosname.h"

namespace extractor {

const char kUsage[] =
    "usage: pkunzip [-e[c|d|n|p|s]] [-o] archive[.ZIP] [file...] [folder\\]\n"
    "  -e extracts (sorted by crc, date, name, ratio or size), -o overwrites existing files;\n"
    "  an entry over JUBILO_MAX_SCREEN_BYTES bytes (default 64 MiB) is refused.\n"
    "  exit: 0 extracted, 1 usage, 2 archive unusable, 3 extraction failed,\n"
    "        4 not in the archive, 5 existing file kept, 6 entry over the size limit";

namespace {

using platform::AsciiLower;

// Glob match ignoring ASCII case; a `*` backtracks to the last star only, so it is linear in
// practice and never recursive.
bool Glob(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A destination folder: ends in a separator, or is a bare drive "X:".
bool IsDestination(std::string_view arg) {
    if (!arg.empty() && IsSeparator(arg.back())) return true;
    const bool letter =
        arg.size() == 2 && ((arg[0] >= 'A' && arg[0] <= 'Z') || (arg[0] >= 'a' && arg[0] <= 'z'));
    return letter && arg[1] == ':';
}

// The last component of a DOS path holds a ".".
bool HasExtension(std::string_view dosPath) {
    const size_t cut = dosPath.find_last_of("\\/:");
    const std::string_view last = cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1);
    return last.find('.') != std::string_view::npos;
}

// A name fit for a message line: control characters become '?'.
std::string Printable(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return result;
}

std::string DosErrorText(int error) {
    switch (error) {
        case platform::kErrFileNotFound:
            return "file not found";
        case platform::kErrPathNotFound:
            return "path not found";
        case platform::kErrTooManyFiles:
            return "too many open files";
        case platform::kErrAccessDenied:
            return "access denied";
        case platform::kErrInvalidDrive:
            return "invalid drive";
        case platform::kErrDiskRead:
            return "disk read error";
        case platform::kErrDiskWrite:
            return "disk write error";
        case platform::kErrWriteProtected:
            return "disk write-protected";
        default:
            return "DOS error " + std::to_string(error);
    }
}

std::string MethodText(uint16_t method) {
    std::string text = "unsupported compression method " + std::to_string(method);
    switch (method) {
        case ZIP_CM_SHRINK:
            return text + " (shrunk)";
        case ZIP_CM_REDUCE_1:
        case ZIP_CM_REDUCE_2:
        case ZIP_CM_REDUCE_3:
        case ZIP_CM_REDUCE_4:
            return text + " (reduced)";
        case ZIP_CM_IMPLODE:
        case ZIP_CM_PKWARE_IMPLODE:
            return text + " (imploded)";
        case ZIP_CM_DEFLATE64:
            return text + " (deflate64)";
        case ZIP_CM_BZIP2:
            return text + " (bzip2)";
        case ZIP_CM_LZMA:
            return text + " (LZMA)";
        case ZIP_CM_XZ:
            return text + " (xz)";
        case ZIP_CM_PPMD:
            return text + " (PPMd)";
        default:
            return text;
    }
}

// 0 for an existing file that is not a folder; otherwise the DOS error.
int FileError(const std::string& host) {
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) return platform::DosErrorFromErrno(errno);
    return S_ISDIR(st.st_mode) ? platform::kErrAccessDenied : platform::kErrNone;
}

bool IsFolder(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Resolves the archive, trying Name + ".ZIP" when Name has no extension and is no file.
int FindArchive(const std::string& dosName, std::string& host) {
    int error = platform::ResolveDosPath(dosName, host);
    if (error == platform::kErrNone) error = FileError(host);
    if (error != platform::kErrNone && !HasExtension(dosName)) {
        std::string withZip;
        if (platform::ResolveDosPath(dosName + ".ZIP", withZip) == platform::kErrNone &&
            FileError(withZip) == platform::kErrNone) {
            host = std::move(withZip);
            return platform::kErrNone;
        }
    }
    return error;
}

// What a file that is not a regular file is, for a message.
const char* FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct OwnedFd {
    int fd = -1;
    OwnedFd() = default;
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() {
        if (fd >= 0) close(fd);
    }
};

// Opens the archive for reading without ever waiting on it. A FIFO would hold the open until
// a writer came and a device may never end, so anything but a regular file is refused before
// it is opened, and again after (it may have been swapped in between; with O_NONBLOCK that
// open returns at once). False with the reason in Why.
bool OpenArchiveFile(const std::string& host, OwnedFd& file, std::string& why) {
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) {
        why = DosErrorText(platform::DosErrorFromErrno(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = std::string(FileKind(st.st_mode)) + ", not an archive";
        return false;
    }
    file.fd = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) {
        why = DosErrorText(platform::DosErrorFromErrno(errno));
        return false;
    }
    if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = std::string(FileKind(st.st_mode)) + ", not an archive";
        return false;
    }
    const int flags = fcntl(file.fd, F_GETFL);
    if (flags < 0 || fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        why = DosErrorText(platform::DosErrorFromErrno(errno));
        return false;
    }
    return true;
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    return set;
}

// The temporary file being written, for the signal handler: a signal must not leave it.
// Invariant: while g_tempSet is 1, g_tempPath is the temporary file's path, or a path that no
// longer exists (the file was renamed or removed and the flag is cleared next).
char g_tempPath[4096];
volatile sig_atomic_t g_tempSet = 0;

// Async-signal-safe: removes the temporary file, then ends the program by the same signal.
void RemoveTempAndDie(int sig) {
    if (g_tempSet) unlink(g_tempPath);
    signal(sig, SIG_DFL);
    raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the raised signal is delivered here
}

// Holds the ending signals back while alive.
struct SignalsHeld {
    sigset_t previous{};
    SignalsHeld() {
        const sigset_t ending = EndingSignals();
        pthread_sigmask(SIG_BLOCK, &ending, &previous);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
};

// A temporary file beside the target; removed on every way out unless it was renamed.
struct TempFile {
    int fd = -1;
    std::string path;
    bool renamed = false;
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // Creates the file in Folder and makes it known to the signal handler, with the signals
    // held back in between so that no signal finds it unknown. 0, or the errno value.
    int Create(const std::string& folder) {
        std::string name = folder + "/" + kTempPrefix + std::to_string(getpid()) + "-XXXXXX";
        const SignalsHeld held;
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return errno;
        path = std::move(name);
        if (path.size() < sizeof g_tempPath) {
            std::memcpy(g_tempPath, path.c_str(), path.size() + 1);
            g_tempSet = 1;
        }
        return 0;
    }
    ~TempFile() {
        if (fd >= 0) close(fd);
        if (!path.empty() && !renamed) unlink(path.c_str());
        g_tempSet = 0;  // only now: a signal before this finds the file, or nothing
    }
};

// The process id in one of our temporary file names (".pkunzip-<pid>-XXXXXX"), or 0 when
// Name is no such name.
pid_t TempFilePid(std::string_view name) {
    const std::string_view prefix = kTempPrefix;
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10) return 0;
    int64_t pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0 || pid > INT_MAX) return 0;
    const std::string_view random = name.substr(dash + 1);
    if (random.size() != 6) return 0;
    for (const char c : random) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return 0;
    }
    return static_cast<pid_t>(pid);
}

// How long a temporary file must have gone unwritten to be stale: a minute when the process
// that made it is gone, an hour whatever the process (its id may belong to another by now).
constexpr time_t kStaleWhenProcessGone = 60;
constexpr time_t kStaleAnyway = 60 * 60;

// Removes the stale temporary files that an earlier pkunzip killed outright (SIGKILL, a crash,
// a power cut) left in Folder. Only regular files of this user with our name pattern.
void RemoveStaleTemporaryFiles(const std::string& folder) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) return;
    const int at = dirfd(dir.get());
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir.get())) {
        const pid_t pid = TempFilePid(entry->d_name);
        if (pid == 0) continue;
        struct stat st {};
        if (fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != geteuid()) {
            continue;
        }
        const time_t idle = now - st.st_mtime;
        const bool gone = pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH);
        if ((gone && idle >= kStaleWhenProcessGone) || idle >= kStaleAnyway) {
            unlinkat(at, entry->d_name, 0);
        }
    }
}

int WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return platform::DosErrorFromErrno(errno, platform::IoDirection::Write);
        }
        if (n == 0) return platform::kErrDiskWrite;
        done += static_cast<size_t>(n);
    }
    return platform::kErrNone;
}

struct Candidate {
    zip_uint64_t index = 0;
    std::string name;      // the entry's full name, raw bytes
    std::string baseName;  // the part after its last '/'
    zip_stat_t stat{};
};

void SortCandidates(std::vector<Candidate>& files, SortOrder order) {
    auto ratio = [](const Candidate& c) {
        return c.stat.size == 0
                   ? 1.0
                   : static_cast<double>(c.stat.comp_size) / static_cast<double>(c.stat.size);
    };
    auto before = [&](const Candidate& a, const Candidate& b) {
        switch (order) {
            case SortOrder::Crc:
                return a.stat.crc < b.stat.crc;
            case SortOrder::Date:
                return a.stat.mtime < b.stat.mtime;
            case SortOrder::Name:
                return platform::LessIgnoringCase(a.baseName, b.baseName);
            case SortOrder::Ratio:
                return ratio(a) < ratio(b);
            case SortOrder::Size:
                return a.stat.size < b.stat.size;
            case SortOrder::Archive:
                break;
        }
        return false;
    };
    if (order != SortOrder::Archive) std::stable_sort(files.begin(), files.end(), before);
}

// One run: the options, the open archive, where files go, and the worst outcome so far.
struct Run {
    const UnzipOptions& options;
    zip_t* archive;
    std::string destPrefix;  // the destination as a DOS path prefix for a plain name
    mode_t fileMode;
    uint64_t limit;  // the size limit of one entry
    std::ostream& out;
    std::ostream& err;
    int result = kExitOk;

    // Keeps the worst outcome: "not in the archive" only while nothing else went wrong,
    // otherwise the lowest code.
    void Note(int code) {
        auto rank = [](int c) { return c == kExitNotFound ? INT_MAX : c; };
        if (code != kExitOk && (result == kExitOk || rank(code) < rank(result))) result = code;
    }
    void Fail(std::string_view what, std::string_view why, int code = kExitFailed) {
        err << "pkunzip: " << Printable(what) << ": " << why << ", not extracted\n" << std::flush;
        Note(code);
    }
    void TooLarge(std::string_view what, std::string_view size) {
        Fail(what,
             std::string(size) + "over the limit of " + std::to_string(limit) + " bytes (" +
                 kMaxEntryBytesSetting + ")",
             kExitTooLarge);
    }

    void Extract(const Candidate& file);
};

void Run::Extract(const Candidate& file) {
    if (!platform::IsPlainName(file.baseName)) {
        Fail(file.name, "unsafe file name refused");
        return;
    }
    const bool sized = (file.stat.valid & ZIP_STAT_SIZE) != 0;
    if (sized && file.stat.size > limit) {
        TooLarge(file.name, std::to_string(file.stat.size) + " bytes, ");
        return;
    }
    // The target is looked up the DOS way, so an existing file that differs only in case is
    // the one replaced; a new file takes the entry's spelling.
    std::string target;
    if (int error = platform::ResolveDosPath(destPrefix + file.baseName, target);
        error != platform::kErrNone) {
        Fail(file.baseName, DosErrorText(error));
        return;
    }
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string diskName = slash == std::string::npos ? target : target.substr(slash + 1);

    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            Fail(diskName, "a folder of that name is in the way");
            return;
        }
        if (!options.overwrite) {
            err << "pkunzip: " << Printable(diskName) << " exists, kept (-o overwrites)\n"
                << std::flush;
            Note(kExitKept);
            return;
        }
    }

    out << "Extracting: " << Printable(diskName) << '\n' << std::flush;

    EntryFile entry(zip_fopen_index(archive, file.index, 0));
    if (!entry) {
        zip_error_t* error = zip_get_error(archive);
        const int code = zip_error_code_zip(error);
        std::string why;
        if (code == ZIP_ER_COMPNOTSUPP) {
            why = MethodText(file.stat.comp_method);
        } else if (code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_NOPASSWD ||
                   code == ZIP_ER_WRONGPASSWD) {
            why = "encrypted";
        } else {
            why = std::string("corrupt entry (") + zip_error_strerror(error) + ")";
        }
        zip_error_clear(archive);
        Fail(file.name, why);
        return;
    }

    TempFile temp;
    if (int error = temp.Create(folder); error != 0) {
        Fail(diskName,
             DosErrorText(platform::DosErrorFromErrno(error, platform::IoDirection::Write)));
        return;
    }

    // Invariant: Total <= Most, the bytes the entry may hold. At most one byte more is asked
    // for, so data longer than declared, or than the limit, is caught before it is written.
    const zip_uint64_t most = sized ? file.stat.size : limit;
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_uint64_t room = most - total;
        const size_t ask = room < buffer.size() ? static_cast<size_t>(room) + 1 : buffer.size();
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), ask);
        if (got < 0) {
            zip_error_t* error = zip_file_get_error(entry.get());
            const int code = zip_error_code_zip(error);
            if (code == ZIP_ER_CRC) {
                Fail(file.name, "CRC error");
            } else if (code == ZIP_ER_READ || code == ZIP_ER_SEEK) {
                Fail(file.name,
                     std::string("archive read error (") + zip_error_strerror(error) + ")");
            } else {
                Fail(file.name, std::string("corrupt data (") + zip_error_strerror(error) + ")");
            }
            return;
        }
        if (got == 0) break;
        if (static_cast<zip_uint64_t>(got) > room) {
            if (sized) {
                Fail(file.name, "corrupt data (longer than its declared size of " +
                                    std::to_string(file.stat.size) + " bytes)");
            } else {
                TooLarge(file.name, "");
            }
            return;
        }
        if (int error = WriteAll(temp.fd, buffer.data(), static_cast<size_t>(got));
            error != platform::kErrNone) {
            Fail(diskName, DosErrorText(error));
            return;
        }
        total += static_cast<zip_uint64_t>(got);
    }
    if (sized && total != file.stat.size) {
        Fail(file.name, "corrupt data (shorter than its declared size of " +
                            std::to_string(file.stat.size) + " bytes)");
        return;
    }
    if (zip_fclose(entry.release()) != 0) {
        Fail(file.name, "corrupt data");
        return;
    }

    // A plain new file's permissions, and the entry's date and time (DOS stamps have no
    // fraction of a second).
    int error = platform::kErrNone;
    if (fchmod(temp.fd, fileMode) != 0) error = platform::DosErrorFromErrno(errno);
    if (error == platform::kErrNone && (file.stat.valid & ZIP_STAT_MTIME) != 0) {
        timespec times[2]{};
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = file.stat.mtime;
        if (futimens(temp.fd, times) != 0) error = platform::DosErrorFromErrno(errno);
    }
    const int fd = temp.fd;
    temp.fd = -1;
    if (close(fd) != 0 && error == platform::kErrNone && errno != EINTR) {
        error = platform::DosErrorFromErrno(errno, platform::IoDirection::Write);
    }
    if (error == platform::kErrNone && rename(temp.path.c_str(), target.c_str()) != 0) {
        error = platform::DosErrorFromErrno(errno, platform::IoDirection::Write);
    }
    if (error != platform::kErrNone) {
        Fail(diskName, DosErrorText(error));
        return;
    }
    temp.renamed = true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, UnzipOptions& options,
                      std::string& error) {
    options = UnzipOptions{};
    bool haveArchive = false;
    bool haveDestination = false;
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '-') {
            const std::string option = AsciiLower(arg);
            if (option == "-o") {
                options.overwrite = true;
                continue;
            }
            if (option.size() <= 3 && option.compare(0, 2, "-e") == 0) {
                static constexpr struct {
                    char letter;
                    SortOrder order;
                } kOrders[] = {{'\0', SortOrder::Archive}, {'c', SortOrder::Crc},
                               {'d', SortOrder::Date},     {'n', SortOrder::Name},
                               {'p', SortOrder::Ratio},    {'s', SortOrder::Size}};
                const char letter = option.size() == 3 ? option[2] : '\0';
                bool known = false;
                for (const auto& entry : kOrders) {
                    if (entry.letter == letter) {
                        options.order = entry.order;
                        known = true;
                    }
                }
                if (known) continue;
            }
            error = "unknown option " + Printable(arg);
            return false;
        }
        if (!haveArchive) {
            options.archive = arg;
            haveArchive = true;
        } else if (IsDestination(arg)) {
            if (haveDestination) {
                error = "more than one destination folder (" + Printable(options.destination) +
                        " and " + Printable(arg) + ")";
                return false;
            }
            options.destination = arg;
            haveDestination = true;
        } else if (!platform::IsPlainName(arg)) {
            error = Printable(arg) + " is not a plain file name";
            return false;
        } else {
            options.names.push_back(arg);
        }
    }
    if (!haveArchive) {
        error = "no archive named";
        return false;
    }
    return true;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
    if (Glob(pattern, name)) return true;
    constexpr std::string_view kAnyExtension = ".*";
    if (pattern.size() >= kAnyExtension.size() &&
        pattern.substr(pattern.size() - kAnyExtension.size()) == kAnyExtension &&
        name.find('.') == std::string_view::npos) {
        return Glob(pattern.substr(0, pattern.size() - kAnyExtension.size()), name);
    }
    return false;
}

// Old DOS archivers stored folders with backslashes; both separate, and only the name after
// the last one is used.
std::string_view EntryBaseName(std::string_view entryName) {
    const size_t slash = entryName.find_last_of("/\\");
    return slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
}

void PrepareProcess() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int opened = open("/dev/null", O_RDWR);  // the lowest free number: Fd
            if (opened >= 0 && opened != fd) close(opened);
        }
    }
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    struct sigaction handler {};
    handler.sa_handler = RemoveTempAndDie;
    handler.sa_mask = EndingSignals();  // one handler at a time
    for (int sig : kEndingSignals) {
        struct sigaction before {};
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(sig, &handler, nullptr);
    }
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

int RunUnzip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    UnzipOptions options;
    std::string why;
    if (!ParseCommandLine(args, options, why)) {
        err << "pkunzip: " << why << '\n' << kUsage << '\n' << std::flush;
        return kExitUsage;
    }
    uint64_t limit = 0;
    if (std::string error; !platform::ScreenSizeLimit(limit, error)) {
        err << "pkunzip: " << error << "\n" << std::flush;
        return kExitUsage;
    }

    std::string archiveHost;
    OwnedFd archiveFile;
    const int findError = FindArchive(options.archive, archiveHost);
    if (findError != platform::kErrNone || !OpenArchiveFile(archiveHost, archiveFile, why)) {
        if (findError != platform::kErrNone) why = DosErrorText(findError);
        err << "pkunzip: cannot open archive " << Printable(options.archive) << ": " << why << '\n'
            << std::flush;
        return kExitArchive;
    }

    std::string destHost = ".";
    if (!options.destination.empty() &&
        (platform::ResolveDosPath(options.destination, destHost) != platform::kErrNone ||
         !IsFolder(destHost))) {
        err << "pkunzip: destination folder " << Printable(options.destination) << " not found\n"
            << std::flush;
        return kExitFailed;
    }
    RemoveStaleTemporaryFiles(destHost);

    int openError = 0;
    Archive archive(zip_fdopen(archiveFile.fd, 0, &openError));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        err << "pkunzip: cannot read archive " << Printable(options.archive) << ": "
            << zip_error_strerror(&error) << '\n'
            << std::flush;
        zip_error_fini(&error);
        return kExitArchive;
    }
    archiveFile.fd = -1;  // libzip's now

    const mode_t mask = umask(0);
    umask(mask);
    Run run{
        options, archive.get(), options.destination, static_cast<mode_t>(0666 & ~mask), limit, out,
        err};

    // The files to extract: every entry that is not a folder and matches an asked-for name.
    std::vector<bool> found(options.names.size(), false);
    std::vector<Candidate> files;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        Candidate file;
        file.index = static_cast<zip_uint64_t>(i);
        zip_stat_init(&file.stat);
        if (zip_stat_index(archive.get(), file.index, ZIP_FL_ENC_RAW, &file.stat) != 0 ||
            (file.stat.valid & ZIP_STAT_NAME) == 0) {
            run.Fail("entry " + std::to_string(i + 1), "unreadable");
            zip_error_clear(archive.get());
            continue;
        }
        file.name = file.stat.name;
        if (!file.name.empty() && (file.name.back() == '/' || file.name.back() == '\\')) {
            continue;  // a folder
        }
        file.baseName = std::string(EntryBaseName(file.name));
        bool wanted = options.names.empty();
        for (size_t n = 0; n < options.names.size(); ++n) {
            if (MatchesDosPattern(options.names[n], file.baseName)) {
                found[n] = true;
                wanted = true;
            }
        }
        if (wanted) files.push_back(std::move(file));
    }
    SortCandidates(files, options.order);
    for (const Candidate& file : files) run.Extract(file);

    for (size_t n = 0; n < options.names.size(); ++n) {
        if (!found[n]) {
            err << "pkunzip: " << Printable(options.names[n]) << " not found in archive\n"
                << std::flush;
            run.Note(kExitNotFound);
        }
    }
    if (options.names.empty() && files.empty()) {
        err << "pkunzip: no files in archive " << Printable(options.archive) << '\n' << std::flush;
        run.Note(kExitNotFound);
    }
    return run.result;
}

}  // namespace extractor
