// The extractor `pkunzip`: its DOS-style command line, DOS file-name patterns, and the flat,
// contained extraction of zip entries on libzip.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace extractor {

// Exit codes. When several things go wrong in one run, the lowest non-zero code is returned.
//   0  every asked-for file was extracted
//   1  bad usage: unknown option, no archive, two destination folders, or a file argument that
//      is not a plain file name (nothing is extracted)
//   2  the archive is missing, unreadable or not a zip archive (nothing is extracted)
//   3  an extraction failed: destination folder missing, an entry name refused as unsafe, an
//      unsupported compression method or encryption, a CRC error, corrupt data, a write error
//   4  an asked-for file (or pattern) is in no entry of the archive, or the archive is empty
//   5  a file that already existed was kept because -o was not given
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitArchive = 2,
    kExitFailed = 3,
    kExitNotFound = 4,
    kExitKept = 5,
};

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

// The usage line written with every usage error.
extern const char kUsage[];

// A signal while a file is being written removes its temporary file before the program ends.
void RemoveTemporaryFilesOnSignals();

// Runs the extractor on the arguments: one progress line per file to Out, problems to Err.
// Returns the exit code.
int RunUnzip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace extractor
