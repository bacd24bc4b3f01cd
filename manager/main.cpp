// manager: the sysop's interactive program for the configuration, the swap list, the
// holiday database and the default printer.
#include <cstdio>
#include <string>

#include "manager/frame.h"
#include "platform/runtime.h"
#include "platform/terminal.h"

int main() {
    // Nothing is drawn on a terminal too small for the whole screen.
    const std::string problem = TerminalSizeProblem(platform::QueryTerminal());
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    RunManager();
    platform::ProgramExit(0);
}
