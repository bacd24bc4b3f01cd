// pkunzip: the project's extractor, run by the swapper to take screens out of the screen archive.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "extractor/unzip.h"
#include "platform/cmdline.h"
#include "platform/runtime.h"

namespace {

// Hands the command line to RunUnzip and returns its result as the exit status, after the help and
// version answer and the process set-up; an exception becomes one error line and a failure status.
constexpr char kAbout[] =
    "  --help and --version answer and change nothing.\n"
    "\n"
    "Takes files out of a ZIP archive: the extractor the swapper runs for each\n"
    "screen in the board's screen archive. The files asked for (all when none is\n"
    "named; * and ? match, case is ignored) are written flat into the folder (the\n"
    "current directory when none is given) under their own names, never outside it,\n"
    "each through a temporary file and a rename with the entry's date and time.\n"
    "It reads entries stored, shrunk, reduced, imploded and deflated; an entry of\n"
    "another method, or an encrypted one, is refused with a line that names it.\n"
    "\n"
    "Environment:\n"
    "  JUBILO_DRIVE_X           the Linux folder that is DOS drive X: for the\n"
    "                           archive and folder paths\n"
    "                           (JUBILO_DRIVE_C=/srv/bbs/c)\n"
    "  JUBILO_MAX_SCREEN_BYTES  the largest entry taken, in bytes (default 64 MiB,\n"
    "                           at most 4294967295)\n";

}  // namespace

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    platform::AnswerHelpAndVersion(argc, argv, "pkunzip",
                                   std::string(extractor::kUsage) + "\n" + kAbout);
    // Has to come before RunUnzip opens the archive or creates a temporary file: it fills any
    // closed descriptor from 0 to 2, so neither can land on 1 or 2 and receive the messages, and
    // it installs the signal clean-up that removes temporary files.
    extractor::PrepareProcess();
    // Caught here so that the stack unwinds and no temporary file is left (out of memory).
    try {
        // The program's own name is dropped; with nothing after it the list is empty, and RunUnzip
        // answers with "no archive named" and the usage text.
        const std::vector<std::string> args(argv + 1, argv + argc);
        return extractor::RunUnzip(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "pkunzip: " << e.what() << '\n' << std::flush;
        // The same code as a failed extraction, though files renamed into place before the
        // exception stay there.
        return extractor::kExitFailed;
    }
}
