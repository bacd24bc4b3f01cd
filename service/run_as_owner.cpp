// run-as-owner: the daily run's service starts as root and runs the swapper in a board folder
// as the user who owns it (platform/owner.h).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cmdline.h"
#include "platform/owner.h"

namespace {

constexpr const char* kCommand = "run-as-owner";

constexpr char kHelp[] =
    "Usage: run-as-owner FOLDER COMMAND [ARGS...]\n"
    "\n"
    "Runs COMMAND in the board folder FOLDER as the user who owns the folder, with\n"
    "that user's own groups from the password and group databases (never the\n"
    "folder's group): the daily run's service (jubilo-swapper@.service) starts it as\n"
    "root. FOLDER is an absolute path, taken as named: a symbolic link at it or on\n"
    "its way, a folder above it that someone other than root and the user could\n"
    "change, a folder of root's, and a user whose group is root's are refused with a\n"
    "line that says why. USER, LOGNAME and HOME become the user's.\n"
    "Exit status: COMMAND's; 1 when refused; 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument may ask: the command's arguments are its own.
    platform::AnswerHelpAndVersion(argc < 2 ? argc : 2, argv, kCommand, kHelp);
    if (argc < 3) {
        platform::RefuseCommandLine(kCommand, argc < 2 ? "no board folder" : "no command",
                                    "Usage: run-as-owner FOLDER COMMAND [ARGS...]");
    }
    std::string why;
    platform::RunAsFolderOwner(argv[1], std::vector<std::string>(argv + 2, argv + argc), why);
    std::fprintf(stderr, "%s: %s\n", kCommand, why.c_str());
    return 1;
}
