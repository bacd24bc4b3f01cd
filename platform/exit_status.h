// The exit statuses the programs share, each under one name. A program's own statuses (the
// extractor's, the board tool's) stay with it; a fatal file error ends a program with its DOS
// error number ("Runtime error N"), which is none of these.
#pragma once

namespace platform {

enum ExitStatus : int {
    kExitDone = 0,
    kExitUnwritten = 1,        // --help or --version could not be written to standard output
    kExitUsage = 2,            // a command line the program does not take: nothing was done
    kExitWorkUndone = 10,      // the swapper: some work left undone, a problem found, nothing to
                               // show or a bad setting; a line says what
    kExitNoExtractor = 11,     // the swapper in archive mode, and no extractor that can be run
    kExitLocked = 12,          // another program holds the folder's lock: nothing was changed
    kExitBadLockFile = 13,     // what stands at JUBILO.LCK is no lock file: nothing was changed
    kExitConverterUsage = 64,  // the converters' wrong command line (as sysexits' EX_USAGE)
};

}  // namespace platform
