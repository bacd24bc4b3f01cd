// Files a user cares about are never left half-written: a new version is written beside the
// old one under a temporary name and renamed over it once it is complete and flushed. A kill,
// a full disk or a file-size limit leaves the old file or the new one, never a cut one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cleanup.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"

namespace platform {

struct OpenFolder;  // platform/folder_table.h

// A new version of one file, being written. The temporary is removed when the replacement
// goes out of scope uncommitted (and by RemoveTemporaries when a signal ends the program: it
// is registered while it exists).
struct FileReplacement {
    DosFile file;           // the temporary, open for reading and writing
    std::string tempHost;   // its host path (empty when none was made)
    std::string finalHost;  // the host path it takes on commit
    // The folder of both (made and renamed through its descriptor while a FolderScope lives),
    // and their names in it.
    std::shared_ptr<OpenFolder> folder;
    std::string tempName;
    std::string finalName;
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();
};

// Begins replacing the file at host path FinalHost: creates a new, empty temporary file in
// the same folder (exclusively, never through a link; its name is a NextTemporaryFileName,
// which no file of the programs or of a user takes) and registers it. 5 when FinalHost names a
// folder or anything but a regular file, a symbolic link (which will be replaced, never followed)
// or nothing; otherwise the DOS error of creating the temporary.
int BeginReplacementHost(FileReplacement& r, const std::string& finalHost);

// Whether BeginReplacementHost could make its temporary in the folder FolderHost, told
// without making one: 0, or the DOS error it would meet (5 when this user may not write
// there, 150 on a read-only file system), by this process's effective ids.
int ReplacementPossibleIn(const std::string& folderHost);

// The same for a DOS path, resolved by ResolveDosPath (an existing file keeps the spelling
// found on disk; a new one takes the name as written).
int BeginReplacement(FileReplacement& r, std::string_view dosName);

// Flushes the temporary to disk, gives it the permission bits and, where the program may set
// it, the owner and group of the regular file it replaces (a new file, or one replacing a
// link, gets 0666 less the umask), closes it, renames it over the final name (a link there is
// replaced, its target never touched) and flushes the folder. On any failure the temporary is
// removed, the old file stays as it was, and the DOS error is returned (101 for a write that
// could not be flushed).
int CommitReplacement(FileReplacement& r);

// Commits several replacements that belong together (the flavours of one display file): each
// is flushed and made ready first, and only when all are ready are they renamed into place,
// one right after the other, so that a kill can leave them mixed only in the instant between
// two renames. When one cannot be made ready none is put in place (all are abandoned) and
// its error is returned (and is the error of each of the others); a rename that fails leaves
// that one out. Errors: each one's own.
int CommitReplacements(const std::vector<FileReplacement*>& all, std::vector<int>& errors);

// Removes the temporary, if any, and forgets it; the old file stays as it was.
void AbandonReplacement(FileReplacement& r);

// The step of ReplaceFile that failed: making the temporary (nothing was written), or writing
// the bytes and putting them in place (CommitReplacement).
enum class ReplaceStep { Begin, WriteAndCommit };

// The whole of a replacement: Bytes as the new contents of the file at DOS path Path
// (BeginReplacement, the write, CommitReplacement), or at host path Host. Every file that is
// written whole in one go is written so. On a failure the temporary is removed, the old file
// stays as it was, the DOS error is returned and Failed (when given) says at which step.
int ReplaceFile(std::string_view path, std::string_view bytes, ReplaceStep* failed = nullptr);
int ReplaceHostFile(const std::string& host, std::string_view bytes, ReplaceStep* failed = nullptr);

// The Size bytes at Data (a record, a buffer) as ReplaceFile takes them.
inline std::string_view BytesOf(const void* data, size_t size) {
    return {static_cast<const char*>(data), size};
}

// Copies the bytes of From from Position to its end (nothing when it is shorter) to the
// temporary at its current position: how a replacement keeps what writing fewer bytes over
// the start of a longer file in place would have left. 100 for a failed read, else the
// error of the write.
int CopyTailInto(FileReplacement& r, DosFile& from, uint32_t position);

// Makes the file at DOS path To a whole copy of the file at DOS path From, replacing in one
// step whatever file or link stands at To (anything else there gives 5, as a replacement).
// Where From is a regular file and the file system allows it, the copy is a second name of
// the same file (a hard link: the old file's bytes, permissions, owner and time stamp);
// otherwise From's bytes (read through a link at From) are written beside To, flushed, given
// From's time stamp and renamed into place as a replacement is committed. At every moment To
// is its old self or the whole copy; on a failure it stays as it was and the DOS error is
// returned. From is never changed.
int ReplaceWithCopyOf(std::string_view to, std::string_view from);

// A file a user names for a program's output (--png FILE, --output FILE), and how it is
// written:
//   "-"                                   standard output;
//   nothing, or a regular file            replaced (BeginReplacementHost, CommitReplacement);
//   a character device, FIFO or socket    opened and written into, never renamed over: a FIFO
//                                         waits for its reader, a socket is connected to;
//   a link to one of those, or to this    written into what it leads to (/dev/stdout, /dev/fd/N
//   program's standard output or error    and /proc/self/fd/N are such links): written into
//                                         the stream itself;
//   a link to anything else               the link replaced, never followed, as at a final
//                                         name of a replacement;
//   a folder or a block device            refused (5).
enum class OutputWay {
    Replaced,        // a file beside it renamed into place
    WrittenInto,     // a device, FIFO, socket or standard error written into
    StandardOutput,  // this program's standard output
    Refused,         // a folder or a block device
};
OutputWay OutputWayOf(const std::string& host);

// Writes Bytes as the output file Host, the way OutputWayOf says (Way receives it). A SIGPIPE
// of a reader that went away is held off: the write fails instead. The DOS error.
int WriteNamedOutput(const std::string& host, std::string_view bytes, OutputWay* way = nullptr);

// The fatal I/O-error convention for a step of a replacement: when Code is not 0 the
// temporary is removed and the program ends with Code (the old file stays as it was).
inline void CheckReplacementIo(FileReplacement& r, int code,
                               CodePosition where = CodePosition::current()) {
    if (code == 0) return;
    AbandonReplacement(r);
    RuntimeError(code, where);
}

}  // namespace platform
