// manager: the sysop's interactive program for the configuration, the swap list, the
// holiday database and the default printer.
#include <cstdio>
#include <string>

#include "manager/frame.h"
#include "manager/keys.h"
#include "platform/cmdline.h"
#include "platform/runtime.h"
#include "platform/terminal.h"

namespace {

// Builds the help text from two fixed parts and the key tables, deals with the command line, and
// runs the manager's screens once the terminal has proved large enough. The arguments come before
// the terminal check, so the help does not depend on the screen size.
constexpr char kAbout[] =
    "The sysop's editor of the board's screen swaps: the configuration, the swap\n"
    "list, the holiday database and the default printer, in menus on a screen of\n"
    "80 x 25 (keys and the mouse).\n"
    "\n"
    "It works in the current directory, the board's data folder: JUBILO.INI (the\n"
    "configuration), JUBILO.SWP (the swap list) and JUBILO.DAT (the holidays), each\n"
    "written only when you save; JUBILO.INI and JUBILO.SWP are made with defaults\n"
    "when missing. The printer set-up keeps Printer.Dft there and reads cPrint.WIN,\n"
    "Printer.Nme and Printer.Cde; a print job writes Print.Tmp there.\n";

// Statuses 0 and 1 are set in main and must change together with it.
constexpr char kStatusAndEnvironment[] =
    "Exit status:\n"
    "  0   the manager was left\n"
    "  1   the terminal is smaller than 80 x 25: nothing was drawn\n"
    "  N   after \"Runtime error N\": a data file could not be read or written\n"
    "\n"
    "Environment:\n"
    "  JUBILO_DRIVE_X  the Linux folder that is DOS drive X: for the paths you type\n"
    "                  (JUBILO_DRIVE_C=/srv/bbs/c)\n"
    "  NO_COLOR        set: no colours (nor where TERM has fewer than 8)\n"
    "  JUBILO_MOUSE    on or off: the mouse in the terminal (off under GNU screen\n"
    "                  unless on)\n"
    "  JUBILO_LPT1 .. JUBILO_LPT4, JUBILO_COM1 .. JUBILO_COM4\n"
    "                  the printer of each port: cups:QUEUE (cups: alone for the\n"
    "                  default destination), a device (/dev/usb/lp0, /dev/ttyS0) or\n"
    "                  file:PATH; LPT1 unset is the CUPS default destination\n";

}  // namespace

int main(int argc, char** argv) {
    // Has to precede any opening of a file: POSIX hands out the lowest free descriptor, so with
    // stderr closed a data file could become descriptor 2 and receive messages.
    platform::OpenClosedStandardStreams();
    // Each part ends in a newline, so the added one leaves a single blank line between sections.
    const std::string about =
        std::string(kAbout) + "\n" + KeysHelpText() + "\n" + kStatusAndEnvironment;
    platform::TakeNoArguments(argc, argv, "jubilo-manager", about.c_str());
    // Nothing is drawn on a terminal too small for the whole screen.
    const std::string problem = TerminalSizeProblem(platform::QueryTerminal());
    // An empty text means the size is sufficient; otherwise it is the message itself, printed
    // while the terminal is still untouched.
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    RunManager();
    platform::ProgramExit(0);
}
