// DOS file services on Linux: DOS paths (drive table, both separators, case-insensitive
// lookup), files opened by DOS path, and every failure as a DOS error number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS error numbers used by the file services.
enum DosError : int {
    kErrNone = 0,
    kErrFileNotFound = 2,
    kErrPathNotFound = 3,
    kErrTooManyFiles = 4,
    kErrAccessDenied = 5,
    kErrInvalidHandle = 6,
    kErrInvalidDrive = 15,
    kErrNotSameDevice = 17,
    kErrDiskRead = 100,
    kErrDiskWrite = 101,
    kErrFileNotOpen = 103,
    kErrWriteProtected = 150,
};

enum class IoDirection { Other, Read, Write };
// Maps an errno value to the DOS error number the file-error texts use.
int DosErrorFromErrno(int err, IoDirection direction = IoDirection::Other);

// Resolves a DOS path to a host path. `\` and `/` both separate; a leading drive "X:" maps
// through JUBILO_DRIVE_X (unmapped: 15); a leading separator starts at the host root; other
// paths are relative to the current directory. Components that do not exist as written are
// matched case-insensitively: the name in capitals first (one lstat; of all the spellings of a
// name the first in byte order), then the folder's listing (the first match in byte order),
// read at most once per run; a missing last component is kept as spelled (for creating it); a
// missing folder before it gives 3. Under a mapped drive ".." never climbs above the drive's
// root.
int ResolveDosPath(std::string_view dosPath, std::string& hostPath);

// The names in the folder FolderHost that begin with Prefix (exactly), from the listing the
// case-insensitive look-up keeps for the run (read now when the run has not read it). False
// when the folder cannot be read.
bool FolderNamesStartingWith(const std::string& folderHost, std::string_view prefix,
                             std::vector<std::string>& names);

// Tells the case-insensitive look-up that this program has just created, renamed or removed
// the entry at HostPath, so that a folder listing it keeps stays true without a new read.
// Every operation of the platform that changes a folder calls it.
void NoteFolderEntry(const std::string& hostPath);

// Forgets every folder listing: a folder is read again at its next look-up. A run starts
// without any, and a key read forgets them (the person may take any time to answer, and
// another program may change the folders meanwhile).
void ForgetFolderListings();

// The folders of one run. While a scope lives (the swapper makes one for the whole of a run,
// and of each of its modes), each folder a path names is resolved once and opened once as a
// directory descriptor, and every file in it is opened, looked at, renamed, removed and
// flushed through that descriptor (openat, fstatat, renameat, unlinkat, fsync of the folder):
// a folder renamed, or replaced by a link, while the run works can no longer send a file of
// the run elsewhere. Each name in a folder is looked up once: what the look-up found (and what
// the program itself made, renamed and removed since) is kept for the rest of the scope. A
// name that another program gives a file meanwhile in the spelling asked for or in capitals is
// found at once, since a name not found is looked up again; one in a third spelling after the
// folder's listing was read, the next run finds. Without a scope a folder is taken by its path
// at each call (the interactive programs, whose folders may change while a person thinks).
// Scopes do not nest: an inner one changes nothing. Nothing is kept once the scope ends.
class FolderScope {
  public:
    FolderScope();
    ~FolderScope();
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

  private:
    bool owner_ = false;
};

// The drive letter (upper case) of the last path that failed with 15 because its drive is
// not mapped; 0 when none has.
char LastUnmappedDrive();

// A plain file name: not empty, no `\`, `/`, `:` or control character, not "." or "..".
bool IsPlainName(std::string_view name);

// An open file. Closed (without an error report) when it goes out of scope.
struct DosFile {
    int fd = -1;
    std::string hostPath;
    // The size and time stamp seen when it was opened for reading.
    bool statKnown = false;
    uint64_t knownSize = 0;
    int64_t knownTime = 0;
    DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    ~DosFile();
};

enum class OpenMode { Read, Write, ReadWrite };

// Opens an existing file. Only regular files are opened (following links): a folder, FIFO,
// device or socket gives 5, and the open never waits on a FIFO. (New files are made beside
// the old ones and renamed into place: platform/safefile.h.)
int DosOpen(DosFile& file, std::string_view name, OpenMode mode);
// The same for a host path, taken as it stands (no drive, no case-insensitive look-up).
int DosOpenHost(DosFile& file, const std::string& host, OpenMode mode);
// Reads up to Count bytes; Got receives how many were read (fewer at the end of the file).
int DosRead(DosFile& file, void* buffer, uint32_t count, uint32_t& got);
// Writes Count bytes; a short write is error 101.
int DosWrite(DosFile& file, const void* buffer, uint32_t count);
int DosSeek(DosFile& file, uint32_t position);
// The size as DOS holds it: a file of 4 GiB or more answers 4 GiB - 1.
int DosFileSize(DosFile& file, uint32_t& size);
// The true size, for the files (screens) that are copied whole whatever their size.
int DosFileSize(DosFile& file, uint64_t& size);
int DosClose(DosFile& file);
// The file's date and time stamp in the packed DOS form (date in the high word).
int DosGetFileTime(DosFile& file, uint32_t& packed);
int DosSetFileTime(DosFile& file, uint32_t packed);

int DosErase(std::string_view name);
// Resolves DOS path Name (Host receives it) and tells whether something is there, links
// followed: 0, 2 when nothing is (or a link to nothing), or the error of the look-up.
int DosLookUp(std::string_view name, std::string& host);

// Reads Count bytes at Offset of the file open as descriptor Fd (whatever opened it), without
// moving its position. 0 with Got = Count, or fewer at the end of the file; else the errno
// value of the failed read (the caller words it).
int ReadAtOffset(int fd, uint64_t offset, void* data, size_t count, size_t& got);
// The true size of the file open as descriptor Fd: 0, or the errno value.
int SizeOfOpenFile(int fd, uint64_t& size);
// The DOS attribute byte of a file or folder (0x10 for a folder, 0x01 read-only, 0x20 archive).
int DosGetAttributes(std::string_view name, uint16_t& attributes);

}  // namespace platform
