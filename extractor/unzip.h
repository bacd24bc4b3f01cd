// The extractor `pkunzip`: its DOS-style command line, DOS file-name patterns, and the flat,
// contained extraction of the stored and deflated entries of a zip archive.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"

namespace extractor {

// Exit codes. The swapper runs pkunzip for one screen at a time and reads 4, and only 4, as
// "the screen is not in the archive"; every other non-zero code means "the screen could not be
// had". So 4 is returned only when the one thing wrong was an asked-for name that no entry
// matched; when anything else went wrong too, the lowest of the other codes is returned.
//   0  every asked-for file was extracted
//   1  bad usage: unknown option, no archive, two destination folders, a file argument that
//      is not a plain file name, or a JUBILO_MAX_SCREEN_BYTES that is not a whole number of
//      bytes from 1 to 4 GiB - 1 (nothing is extracted)
//   2  the archive is missing, unreadable, not a regular file (a FIFO, a device, a folder) or
//      not a zip archive (nothing is extracted)
//   3  an extraction failed: destination folder missing or on an unmapped drive, an entry
//      name refused as unsafe, an unsupported compression method or encryption, a CRC error,
//      corrupt data (also data longer or shorter than the entry's declared size), a write
//      error, or the program ran out of memory
//   4  an asked-for file (or pattern) is in no entry of the archive, or the archive is empty
//   5  a file that already existed was kept because -o was not given
//   6  an entry is larger than the size limit (kDefaultMaxEntryBytes, or
//      JUBILO_MAX_SCREEN_BYTES); it is refused before anything of it is written
// A signal that ends pkunzip (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ends it by that signal, after
// removing the temporary file being written (a shell sees 128 + the signal number).
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitArchive = 2,
    kExitFailed = 3,
    kExitNotFound = 4,
    kExitKept = 5,
    kExitTooLarge = 6,
};

// The size limit of one extracted entry, so that a hostile archive (a "zip bomb", or sizes
// that lie) cannot fill the board's disk: the swapper's screen size limit
// (platform::ScreenSizeLimit: 64 MiB, or the number of bytes in JUBILO_MAX_SCREEN_BYTES, at
// most 4 GiB - 1; set but empty counts as unset). An entry whose declared size is beyond it
// is refused unread; the data of an entry is never written past its declared size (the entry
// is corrupt) nor past the limit.
inline constexpr uint64_t kDefaultMaxEntryBytes = platform::kDefaultScreenBytes;
inline constexpr const char* kMaxEntryBytesSetting = platform::kScreenBytesSetting;

// Temporary files are written beside the target as ".pkunzip-<pid>-XXXXXX" (the writer's
// process id, six random letters and digits) and renamed into place. At start pkunzip removes
// from the destination folder, and from nowhere else, the files of that name pattern that are
// regular files of the same user and are stale: not written to for a minute while their
// process no longer exists (or is this one), or not written to for an hour whatever their
// process (its id may have been reused). Nothing else is ever removed.
inline constexpr char kTempPrefix[] = ".pkunzip-";

// The order files are extracted in: the archive's, or sorted by the letter after -e
// (c CRC, d date, n name, p compression ratio, s size).
enum class SortOrder { Archive, Crc, Date, Name, Ratio, Size };

struct UnzipOptions {
    bool overwrite = false;
    SortOrder order = SortOrder::Archive;
    std::string archive;             // a DOS path; ".ZIP" is tried when it has no extension
    std::vector<std::string> names;  // file names or patterns; none: every file
    std::string destination;         // a DOS folder path; empty: the current directory
};

// Reads the arguments (without the program name). Options are recognised anywhere, in either
// case: -o, and -e with at most one sort letter. The first other argument is the archive;
// after it, an argument ending in `\` or `/`, or a bare drive "X:", is the destination and
// anything else a file name. False, with the reason in Error, on bad usage.
bool ParseCommandLine(const std::vector<std::string>& args, UnzipOptions& options,
                      std::string& error);

// DOS-style match of a file name against a pattern, ignoring ASCII case: `*` stands for any
// run of characters, `?` for exactly one, and a pattern ending in ".*" also matches a name
// without an extension (so "*.*" matches every name).
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// The part of an entry name after its last '/' or '\\' (empty for a folder entry).
std::string_view EntryBaseName(std::string_view entryName);

// The usage lines written with every usage error: the command line, the size limit and the
// exit codes.
extern const char kUsage[];

// Sets the process up for a run as a program, before RunUnzip:
// - standard input, output and error are opened on /dev/null when closed, so no archive or
//   extracted file can take their place and receive progress lines;
// - SIGPIPE and SIGXFSZ are ignored: a reader of the progress lines that went away, or a file
//   size limit, is a failed write, never a death that leaves a temporary file; progress
//   lines that cannot be written change nothing of what is extracted nor of the exit code;
// - SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the temporary file being written, then end
//   the program by the same signal. A signal ignored at start (nohup) stays ignored;
// - the memory an entry's decoder takes (its tables and window, up to about 230 KB) is kept
//   by the C library for the next entry, not handed back to the kernel and faulted in again.
void PrepareProcess();

// Runs the extractor on the arguments: one progress line per file to Out, problems to Err.
// Returns the exit code.
int RunUnzip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace extractor
