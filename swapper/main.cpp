// swapper: the board's scheduled event that puts today's holiday or swap screens in place of
// the board's display files, writing its progress as console lines.
#include <string>
#include <string_view>
#include <vector>

#include "common/startup.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "swapper/check.h"
#include "swapper/preview.h"
#include "swapper/run.h"
#include "swapper/show.h"
#include "swapper/usage.h"

namespace {

constexpr char kAbout[] =
    "The board's daily screen swap: every enabled target gets today's holiday\n"
    "screen or the next of its own swap screens in place of its display files. It\n"
    "reads no keys, writes its progress as lines on standard output and always ends\n"
    "by itself.\n"
    "\n"
    "Each flagged target gets one of the day's holidays, the last found first;\n"
    "flagged targets left over and the others rotate through their swap screens\n"
    "(empty entries skipped). A holiday whose screen is not there is passed over; a\n"
    "swap screen that is not there leaves the target's display files as they are.\n"
    "Without a terminal every line begins with the run's date and time; each display\n"
    "file written and removed is a line, and a closing line sums the run up.\n"
    "\n"
    "It works in the current directory, the board's data folder: JUBILO.INI (the\n"
    "configuration) and JUBILO.SWP (the swap list, where each run records the\n"
    "screens it used), both made with defaults when missing, JUBILO.DAT (the\n"
    "holidays) and JUBILO.RUN (the date of the last run, which --preview and --show\n"
    "count from). JUBILO.LCK keeps two runs apart. Screens in an archive are taken\n"
    "out by pkunzip, found beside this program or along PATH.\n"
    "\n"
    "Options:\n"
    "  --help                   this text\n"
    "  --version                the version line\n"
    "  --preview                the coming days' holidays and every target's screen\n"
    "  --from YYYY-MM-DD        with --preview: the first day, today or later\n"
    "                           (default today)\n"
    "  --days N                 with --preview: how many days, 1 to 1096 (default\n"
    "                           15)\n"
    "  --format text|tsv|html   with --preview: tsv gives tab-separated rows with a\n"
    "                           header, for scripts; html one web page with every\n"
    "                           target's screen as a picture, in the page itself\n"
    "  --output FILE            with --preview: into FILE instead of standard output\n"
    "  --check                  every problem the daily run would meet\n"
    "  --show TARGET            the screen TARGET (its file name or its number 1 to\n"
    "                           20) gets that day, as a caller sees it\n"
    "  --date YYYY-MM-DD        with --show: the day, today or later (default: the\n"
    "                           day of the next run)\n"
    "  --png FILE               with --show: the screen as a PNG picture in FILE, as a\n"
    "                           caller's ANSI terminal paints it (a random target:\n"
    "                           FILE-1.png, FILE-2.png, ... one per screen)\n"
    "--preview, --check and --show change nothing in the board; each has its own\n"
    "--help, which tells its exit statuses. FILE of --output and --png: a file is\n"
    "replaced whole; a device, FIFO or socket, or a link to one (as /dev/stdout\n"
    "is), is written into; - is standard output.\n"
    "\n"
    "Exit status:\n"
    "  0   the run did its work\n"
    "  1   its text could not be written to standard output (--help, --version)\n"
    "  2   a wrong command line: nothing was done\n"
    "  10  some work was left undone, or a setting below is bad; a line says what\n"
    "      (--png and --format html: also when libansilove.so.1, the picture\n"
    "      library, cannot be loaded); and a run in a folder without JUBILO.INI,\n"
    "      which it makes with its defaults: no board was set up there yet\n"
    "  11  archive mode, and no extractor that can be run: nothing was changed\n"
    "  12  another run holds this folder's lock, or the display folder's (another\n"
    "      board's run): nothing was changed\n"
    "  13  what stands at JUBILO.LCK is no lock file (a folder, a link, a special\n"
    "      file, a file this user cannot read); a line says what to do: nothing\n"
    "      was changed\n"
    "  N   after \"Runtime error N\": a data file could not be read or written\n"
    "\n"
    "Environment:\n"
    "  JUBILO_DRIVE_X           the Linux folder that is DOS drive X: for the paths\n"
    "                           of JUBILO.INI (JUBILO_DRIVE_C=/srv/bbs/c)\n"
    "  JUBILO_MAX_SCREEN_BYTES  the largest screen taken, in bytes (default 64 MiB,\n"
    "                           at most 4294967295)\n"
    "  JUBILO_EXTRACT_SECONDS   how long the extractor may take over one screen\n"
    "                           (default 60, at most 86400); it is then stopped and\n"
    "                           the target keeps its old display files\n"
    "  NO_COLOR                 set: the title box without colours (nor where\n"
    "                           TERM has fewer than 8)\n";

}  // namespace

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    platform::KeepTimeZone();
    if (argc > 1 && std::string(argv[1]) == "--preview") return RunPreview(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--check") return RunCheck(argc, argv);
    if (argc >= 2 && std::string_view(argv[1]) == "--show") {
        return RunShow(std::vector<std::string>(argv + 2, argv + argc));
    }
    platform::AnswerHelpAndVersion(argc, argv, kSwapperCommand,
                                   std::string(kSwapperUsage) + "\n" + kAbout);
    if (argc > 1) {
        platform::RefuseCommandLine(kSwapperCommand, platform::UnknownArgument(argv[1]),
                                    kSwapperUsage);
    }
    platform::UseConsoleStream();
    // A signal that ends the run ends the extractor too and leaves no temporary file.
    platform::InstallSignalCleanup();
    StartLibrary(true);
    StartSwapper();
    RunSwapper();
    platform::ProgramExit(RunExitStatus);
}
