// The extractor `pkunzip`: command line, name matching, and extraction of the entries (stored,
// shrunk, reduced, imploded, deflated by zlib's inflate) flat into one folder through a
// temporary file, never outside it.
#include "extractor/unzip.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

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

#include "data/zipdir.h"
#include "extractor/methods.h"
#include "platform/cleanup.h"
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

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// A temporary file beside the target; removed on every way out unless it was renamed. While
// it exists it is registered for the signal clean-up (platform/cleanup.h): a signal must not
// leave it. Its path is forgotten only after it is gone (renamed or removed), so a signal
// before that finds the file, or nothing.
struct TempFile {
    int fd = -1;
    std::string path;
    bool renamed = false;
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // Creates the file in Folder and registers it, with the signals held back in between so
    // that no signal finds it unknown. 0, or the errno value.
    int Create(const std::string& folder) {
        std::string name = folder + "/" + platform::TemporaryNameStart(kTempPrefix) + "XXXXXX";
        const platform::EndingSignalsHeld held;
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return errno;
        path = std::move(name);
        platform::RegisterTemporary(path);
        return 0;
    }
    ~TempFile() {
        if (fd >= 0) close(fd);
        if (!path.empty() && !renamed) unlink(path.c_str());
        if (!path.empty()) platform::UnregisterTemporary(path);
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
    ZipEntry entry;        // its central header; the name in raw bytes
    std::string baseName;  // the part of the name after its last '/' or '\'
};

// A DOS date and time as one number that sorts as the times do.
uint32_t DosStamp(const ZipEntry& entry) {
    return static_cast<uint32_t>(entry.dosDate) << 16 | entry.dosTime;
}

void SortCandidates(std::vector<Candidate>& files, SortOrder order) {
    auto ratio = [](const Candidate& c) {
        return c.entry.size == 0 ? 1.0
                                 : static_cast<double>(c.entry.compressedSize) /
                                       static_cast<double>(c.entry.size);
    };
    auto before = [&](const Candidate& a, const Candidate& b) {
        switch (order) {
            case SortOrder::Crc:
                return a.entry.crc < b.entry.crc;
            case SortOrder::Date:
                return DosStamp(a.entry) < DosStamp(b.entry);
            case SortOrder::Name:
                return platform::LessIgnoringCase(a.baseName, b.baseName);
            case SortOrder::Ratio:
                return ratio(a) < ratio(b);
            case SortOrder::Size:
                return a.entry.size < b.entry.size;
            case SortOrder::Archive:
                break;
        }
        return false;
    };
    if (order != SortOrder::Archive) std::stable_sort(files.begin(), files.end(), before);
}

// The time of an entry's DOS date and time, which are local time, as mktime would give it
// with daylight saving time left to it; invalid fields are carried over as mktime carries
// them. The time zone is read once per process (mktime would look at it for every call).
time_t EntryTime(const ZipEntry& entry) {
    static const bool zoneRead = (tzset(), true);
    static_cast<void>(zoneRead);
    std::tm fields{};
    fields.tm_year = ((entry.dosDate >> 9) & 127) + 80;
    fields.tm_mon = ((entry.dosDate >> 5) & 15) - 1;
    fields.tm_mday = entry.dosDate & 31;
    fields.tm_hour = (entry.dosTime >> 11) & 31;
    fields.tm_min = (entry.dosTime >> 5) & 63;
    fields.tm_sec = (entry.dosTime << 1) & 62;
    const time_t wall = timegm(&fields);  // the local clock's reading, counted as UTC
    // The offset from UTC at the moment sought depends on that moment: a fixed point, found
    // in two steps except around a change of the clocks.
    time_t moment = wall;
    for (int step = 0; step < 4; ++step) {
        std::tm local{};
        if (localtime_r(&moment, &local) == nullptr) return wall;
        const time_t next = wall - local.tm_gmtoff;
        if (next == moment) break;
        moment = next;
    }
    return moment;
}

// The data of one entry, read from the archive a block at a time and inflated when it is
// deflated. The compressed data is bounded by the central header's compressed size.
struct EntryData {
    enum Result { kData, kCorrupt, kReadError };

    int fd = -1;
    uint64_t at = 0;    // the next compressed byte
    uint64_t left = 0;  // compressed bytes not yet read
    bool deflated = false;
    bool ended = false;
    z_stream stream{};
    bool streamOpen = false;
    std::vector<Bytef> input;

    EntryData() = default;
    EntryData(const EntryData&) = delete;
    EntryData& operator=(const EntryData&) = delete;
    ~EntryData() {
        if (streamOpen) inflateEnd(&stream);
    }

    // Starts on the data at Offset; false when inflate cannot start (no memory).
    bool Open(int archive, uint64_t offset, const ZipEntry& entry) {
        fd = archive;
        at = offset;
        left = entry.compressedSize;
        deflated = entry.method == kZipDeflated;
        if (!deflated) return true;
        input.resize(64 * 1024);
        streamOpen = inflateInit2(&stream, -MAX_WBITS) == Z_OK;  // raw deflate, no header
        return streamOpen;
    }

    // Reads up to Size bytes of compressed data into Into: the count, 0 at the end of the
    // entry's data, or -1 with Why and Result set.
    ssize_t ReadRaw(Bytef* into, size_t size, Result& result, std::string& why) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(size, left));
        if (want == 0) return 0;
        for (;;) {
            const ssize_t n = pread(fd, into, want, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = kReadError;
                why = ZipFaultText(ZipFault::Read, errno);
                return -1;
            }
            if (n == 0) {
                result = kCorrupt;
                why = ZipFaultText(ZipFault::Ended, 0);
                return -1;
            }
            at += static_cast<uint64_t>(n);
            left -= static_cast<uint64_t>(n);
            return n;
        }
    }

    // Fills up to Size bytes of Out with the entry's data: the count, 0 at its end, or -1 with
    // Why and Result set. Deflated data that stops before the end of its stream ends there;
    // the CRC and the size tell the rest.
    ssize_t Read(Bytef* out, size_t size, Result& result, std::string& why) {
        if (!deflated) return ReadRaw(out, size, result, why);
        if (ended) return 0;
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(size);
        for (;;) {
            if (stream.avail_in == 0 && left > 0) {
                const ssize_t n = ReadRaw(input.data(), input.size(), result, why);
                if (n < 0) return -1;
                stream.next_in = input.data();
                stream.avail_in = static_cast<uInt>(n);
            }
            const int status = inflate(&stream, Z_NO_FLUSH);
            const size_t produced = size - stream.avail_out;
            if (status == Z_STREAM_END ||
                (status == Z_BUF_ERROR && stream.avail_in == 0 && left == 0)) {
                ended = true;
                return static_cast<ssize_t>(produced);
            }
            if (status == Z_OK || status == Z_BUF_ERROR) {
                if (produced > 0) return static_cast<ssize_t>(produced);
                continue;
            }
            result = kCorrupt;
            why = std::string("Zlib error: ") + zError(status);
            return -1;
        }
    }
};

// The compressed data of an entry for the decoders of the older methods.
struct RawSource : ByteSource {
    EntryData& data;
    EntryData::Result outcome = EntryData::kData;
    std::string why;
    explicit RawSource(EntryData& entryData) : data(entryData) {}
    ssize_t Fill(uint8_t* into, size_t size) override {
        return data.ReadRaw(into, size, outcome, why);
    }
};

// The extracted data on its way into the temporary file, counted and summed as it goes.
struct EntryWriter : ByteSink {
    int fd;
    uint64_t total = 0;
    uLong crc = crc32(0, Z_NULL, 0);
    int error = platform::kErrNone;  // of the write that failed
    explicit EntryWriter(int file) : fd(file) {}
    bool Put(const uint8_t* data, size_t size) override {
        crc = crc32(crc, data, static_cast<uInt>(size));
        error = WriteAll(fd, reinterpret_cast<const char*>(data), size);
        if (error != platform::kErrNone) return false;
        total += size;
        return true;
    }
};

// One run: the options, the open archive, where files go, and the worst outcome so far.
struct Run {
    const UnzipOptions& options;
    const ZipDirectory& archive;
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
    // An entry this extractor does not read: the line says why and what to do.
    void Refuse(std::string_view what, std::string_view why) {
        err << "pkunzip: " << Printable(what) << ": " << why << '\n' << std::flush;
        Note(kExitFailed);
    }
    void TooLarge(std::string_view what, std::string_view size) {
        Fail(what,
             std::string(size) + "over the limit of " + std::to_string(limit) + " bytes (" +
                 kMaxEntryBytesSetting + ")",
             kExitTooLarge);
    }

    void Extract(const Candidate& file);
    bool Copy(const ZipEntry& entry, EntryData& data, EntryWriter& writer,
              const std::string& diskName);
    bool Decode(const ZipEntry& entry, EntryData& data, EntryWriter& writer,
                const std::string& diskName);
};

// Stored and deflated data through EntryData. Invariant: the total written <= the entry's
// declared size. At most one byte more is asked for, so data longer than declared is caught
// before it is written. False, with the line said, when it failed.
bool Run::Copy(const ZipEntry& entry, EntryData& data, EntryWriter& writer,
               const std::string& diskName) {
    constexpr size_t kBlock = 64 * 1024;
    const std::unique_ptr<Bytef[]> buffer(new Bytef[kBlock]);  // not cleared: only read as filled
    for (;;) {
        const uint64_t room = entry.size - writer.total;
        const size_t ask = room < kBlock ? static_cast<size_t>(room) + 1 : kBlock;
        EntryData::Result outcome = EntryData::kData;
        std::string why;
        const ssize_t got = data.Read(buffer.get(), ask, outcome, why);
        if (got < 0) {
            Fail(entry.name,
                 (outcome == EntryData::kReadError ? "archive read error (" : "corrupt data (") +
                     why + ")");
            return false;
        }
        if (got == 0) return true;
        if (static_cast<uint64_t>(got) > room) {
            Fail(entry.name, "corrupt data (longer than its declared size of " +
                                 std::to_string(entry.size) + " bytes)");
            return false;
        }
        if (!writer.Put(buffer.get(), static_cast<size_t>(got))) {
            Fail(diskName, DosErrorText(writer.error));
            return false;
        }
    }
}

// Shrunk, reduced and imploded data through their decoders, which never make more than the
// declared size. False, with the line said, when it failed.
bool Run::Decode(const ZipEntry& entry, EntryData& data, EntryWriter& writer,
                 const std::string& diskName) {
    RawSource source(data);
    DecodeOutcome outcome;
    if (entry.method == kZipShrunk) {
        outcome = Unshrink(source, entry.size, writer);
    } else if (entry.method == kZipImploded) {
        outcome = Explode(source, entry.flags, entry.size, writer);
    } else {
        outcome = Unreduce(source, entry.method - kZipReducedFirst + 1, entry.size, writer);
    }
    const std::string declared = " its declared size of " + std::to_string(entry.size) + " bytes";
    switch (outcome.result) {
        case Decoded::kDone:
            return true;
        case Decoded::kShort:
            Fail(entry.name, "corrupt data (shorter than" + declared + ")");
            break;
        case Decoded::kLong:
            Fail(entry.name, "corrupt data (longer than" + declared + ")");
            break;
        case Decoded::kDamaged:
            Fail(entry.name, std::string("corrupt data (") + ZipMethodName(entry.method) + ": " +
                                 outcome.why + ")");
            break;
        case Decoded::kReadError:
            Fail(entry.name,
                 (source.outcome == EntryData::kReadError ? "archive read error (" : "corrupt data (") +
                     source.why + ")");
            break;
        case Decoded::kWriteError:
            Fail(diskName, DosErrorText(writer.error));
            break;
    }
    return false;
}

void Run::Extract(const Candidate& file) {
    const ZipEntry& entry = file.entry;
    if (!platform::IsPlainName(file.baseName)) {
        Fail(entry.name, "unsafe file name refused");
        return;
    }
    if (entry.size > limit) {
        TooLarge(entry.name, std::to_string(entry.size) + " bytes, ");
        return;
    }
    if (const std::string why = ZipUnreadable(entry); !why.empty()) {
        Refuse(entry.name, why);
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

    // An entry without data is an empty file, whatever method it names.
    EntryData data;
    if (entry.compressedSize != 0) {
        uint64_t dataOffset = 0;
        int readError = 0;
        if (ZipFault fault = ZipDataOffset(archive, entry, dataOffset, readError);
            fault != ZipFault::None) {
            Fail(entry.name, "corrupt entry (" + ZipFaultText(fault, readError) + ")");
            return;
        }
        if (!data.Open(archive.fd, dataOffset, entry)) {
            Fail(entry.name, "corrupt entry (Malloc failure)");
            return;
        }
    }

    TempFile temp;
    if (int error = temp.Create(folder); error != 0) {
        Fail(diskName,
             DosErrorText(platform::DosErrorFromErrno(error, platform::IoDirection::Write)));
        return;
    }

    EntryWriter writer(temp.fd);
    const bool older = entry.method != kZipStored && entry.method != kZipDeflated;
    if (entry.compressedSize != 0 && older) {
        if (!Decode(entry, data, writer, diskName)) return;
    } else if (!Copy(entry, data, writer, diskName)) {
        return;
    }
    if (entry.compressedSize != 0 && writer.crc != entry.crc) {
        Fail(entry.name, "CRC error");
        return;
    }
    if (writer.total != entry.size) {
        Fail(entry.name, "corrupt data (shorter than its declared size of " +
                             std::to_string(entry.size) + " bytes)");
        return;
    }

    // A plain new file's permissions, and the entry's date and time (DOS stamps have no
    // fraction of a second).
    int error = platform::kErrNone;
    if (fchmod(temp.fd, fileMode) != 0) error = platform::DosErrorFromErrno(errno);
    if (error == platform::kErrNone) {
        timespec times[2]{};
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = EntryTime(entry);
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
    platform::InstallSignalCleanup();  // and SIGXFSZ ignored
    platform::LetEndingSignalsThrough();
    // glibc hands freed memory at the top of the heap back past 128 KB, and serves blocks of
    // over 128 KB by mmap, so each entry's decoder would take fresh pages from the kernel,
    // zeroed and faulted in one by one.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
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

    // The whole central directory is read before anything is extracted: an archive damaged
    // there is refused as a whole, as one that is no archive at all.
    ZipDirectory archive;
    int readError = 0;
    auto cannotRead = [&](ZipFault fault) {
        err << "pkunzip: cannot read archive " << Printable(options.archive) << ": "
            << ZipFaultText(fault, readError) << '\n'
            << std::flush;
        return kExitArchive;
    };
    if (ZipFault fault = FindZipDirectory(archiveFile.fd, archive, readError);
        fault != ZipFault::None) {
        return cannotRead(fault);
    }

    // The files to extract: every entry that is not a folder and matches an asked-for name.
    std::vector<bool> found(options.names.size(), false);
    std::vector<Candidate> files;
    const ZipFault fault = ForEachZipEntry(
        archive,
        [&](const ZipEntry& entry) {
            const std::string_view name = entry.name;
            if (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
                return true;  // a folder
            }
            const std::string_view baseName = EntryBaseName(name);
            bool wanted = options.names.empty();
            for (size_t n = 0; n < options.names.size(); ++n) {
                if (MatchesDosPattern(options.names[n], baseName)) {
                    found[n] = true;
                    wanted = true;
                }
            }
            if (wanted) files.push_back(Candidate{entry, std::string(baseName)});
            return true;
        },
        readError);
    if (fault != ZipFault::None) return cannotRead(fault);

    const mode_t mask = umask(0);
    umask(mask);
    Run run{options, archive, options.destination, static_cast<mode_t>(0666 & ~mask), limit,
            out,     err};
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
