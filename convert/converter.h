// What the two converters share: their command line, lock and start, the title screen, and
// the file steps whose failures are shown and passed over (a conversion always goes on to its
// end) or are fatal. Every file a converter replaces is backed up first and then replaced
// whole, so a run ended at any moment leaves each file old or new, and the next run finishes
// the work.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dosfile.h"
#include "platform/safefile.h"

namespace converter {

// The exit statuses beside 0 and the N of "Runtime error N" are platform::kExitLocked and
// platform::kExitConverterUsage: neither is a DOS error number the file services give (a test
// holds them to that), so a script can tell them apart.

// The command line of a converter (no arguments: --help writes About and the statuses; any
// other argument is a usage line and kExitConverterUsage), then the data folder's lock for the
// whole run, waiting a few seconds for another holder (a swapper run) to let go. A lock that
// cannot be had is one line on standard error (LockRefusalText) and the exit status
// kExitLocked, with nothing drawn and nothing changed. Then the temporaries of runs that
// were killed are removed.
void TakeCommandLineAndLock(int argc, char** argv, const char* program, const char* about);
// The library's start (no mouse); a terminal too small for the screen counts as none.
void Start();
// The blank screen with the title box on rows 1 to 5.
void DrawTitleScreen(const std::string& title);

// A file error shown and passed over: the answer does not matter.
void ReportIoError(int code);
// Reads Count bytes into Buffer, which holds zero bytes: a read that fails or ends early is
// shown and leaves what it delivered. The number of bytes read.
uint32_t ReadRecord(platform::DosFile& file, uint8_t* buffer, uint32_t count);
// The size of an existing file; every failure is fatal.
uint32_t FileSize(const char* name);
// Whether the files Name and Other both exist and hold the same bytes (a file that cannot be
// read answers no).
bool SameContents(const char* name, const char* other);
// Makes Backup a copy of Name (a second name of the same file where the file system allows
// it), replacing any Backup there in one step; fatal when that fails. A Backup that holds
// Name's bytes already (left by a run that ended before it replaced Name) is kept as it is.
void BackUp(const char* name, const char* backup);
// Reads the first Size bytes of the file Name into Buffer (zero bytes where the file ends
// early); opening and closing are fatal, the read is reported.
void ReadStart(const char* name, uint8_t* buffer, uint32_t size);
// Begins the new version of Name, written beside it; a failure is shown and then fatal.
void BeginNewFile(platform::FileReplacement& file, const char* name);
// Writes Size bytes as the whole new version of Name and puts it in place of the old one;
// writing and putting in place are fatal (the old file then stays as it was).
void WriteNewFile(const char* name, const uint8_t* bytes, uint32_t size);

}  // namespace converter
