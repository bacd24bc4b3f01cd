// The swapper's modes and options, in one table.
#include "swapper/options.h"

#include <cstdlib>

#include "platform/cmdline.h"
#include "swapper/preview/preview.h"
#include "swapper/state.h"
#include "swapper/usage.h"

namespace {

// Turns the command line into a SwapperCommand: a mode, the option values as text and, for --show,
// a target. The table in SwapperModes drives the work: it gives each mode its word, its help, the
// start of its refusals and its options, and the lookups and the parser read it from there. The
// first argument alone picks the mode. ReadCommandLine has help and version answered first, then
// lets ParseCommandLine walk the arguments; that one reports a refusal as text, and
// ReadCommandLine passes it on. RefuseCommand lets a mode refuse in the same form after parsing.
constexpr char kRunAbout[] =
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

// This text is complete with its own usage line, because HelpOf returns it as it stands. The
// number of days is written out here, while RefuseDays tests against kMaxPreviewDays, so a new
// maximum has to be entered in both, and in kRunAbout.
constexpr char kPreviewHelp[] =
    "Usage: jubilo-swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv|html]\n"
    "                                [--output FILE]\n"
    "\n"
    "Shows what the daily runs will do on the coming days: the holidays of each day\n"
    "and the screen every switched-on target will get, continuing each sequential\n"
    "target's rotation run by run from the next run (today's when it has not\n"
    "happened, else tomorrow's; a run done today shows what it put in place). A\n"
    "holiday whose screen is not there is passed over, and a swap screen that is\n"
    "not there is marked. Reads JUBILO.INI, JUBILO.SWP, JUBILO.DAT and JUBILO.RUN in\n"
    "the current directory and changes nothing.\n"
    "\n"
    "  --from YYYY-MM-DD  the first day, today or later (default today)\n"
    "  --days N           how many days, 1 to 1096 (default 15)\n"
    "  --format tsv       tab-separated rows with a header, for scripts\n"
    "  --format html      one web page: the board, the days and the last run; with\n"
    "                     28 days or more a calendar of the days first; then a row\n"
    "                     per day, and for every target the picture of its screen\n"
    "                     as a caller's ANSI terminal paints it, half size (a random\n"
    "                     target's screens once, in its column's head, each day\n"
    "                     linking to them), opening at full size with its SAUCE\n"
    "                     record and display files when clicked; days with holidays\n"
    "                     coloured; the pictures are in the page (each once), which\n"
    "                     needs no script and no server and can be put on a web\n"
    "                     site as it is; a screen whose picture would be too large\n"
    "                     (more than 2000 rows, or more than 48 MiB to draw) is\n"
    "                     said so in words. Needs libansilove.so.1 (Debian package\n"
    "                     libansilove1)\n"
    "  --output FILE      the preview into FILE instead of standard output: a file\n"
    "                     is replaced whole; a device, FIFO or socket, or a link to\n"
    "                     one (as /dev/stdout is), is written into; - is standard\n"
    "                     output\n"
    "\n"
    "Exit status: 0 shown; 2 a wrong command line; 10 a data file is missing or\n"
    "cannot be read, or the run would stop on the holiday database, or (html) the\n"
    "picture library cannot be loaded, or FILE cannot be written; 12 another run\n"
    "holds this folder's lock; 13 JUBILO.LCK is no lock file.\n";

// The mode has no options and takes no target, so any argument after --check that reaches the
// parser is refused.
constexpr char kCheckHelp[] =
    "Usage: jubilo-swapper --check\n"
    "\n"
    "Checks the board in the current directory as the daily run would meet it and\n"
    "writes one line per problem: screens missing from the archive or the screen\n"
    "folder, screens the run would refuse (not a regular file, unreadable, too\n"
    "large), names the run refuses, targets without a name or screens, display files\n"
    "that would be the data folder's own files or the screen itself, folders that\n"
    "cannot be reached or written, an archive that is not a ZIP, no extractor,\n"
    "holidays without a date this year or next, and days with more holidays than\n"
    "flagged targets.\n"
    "The switched-on holidays without their screens are one line, with the way to\n"
    "switch them off, and so are the days when no flagged target is switched on.\n"
    "Changes nothing. Exit status: 0 no problem found, 10 problems found.\n";

// The parser checks less than this text promises: it takes the first plain word as the target
// without looking it up, and the text after --date without testing it as a date. Both are left to
// the mode itself.
constexpr char kShowHelp[] =
    "Usage: jubilo-swapper --show TARGET [--date YYYY-MM-DD] [--png FILE]\n"
    "\n"
    "Shows the screen that TARGET (its file name in any case, or its number 1 to 20)\n"
    "gets on the day given, today or later (default: the day of the next run, today\n"
    "when today's run has not happened), as a caller sees it: dressed as the daily\n"
    "run writes it into the display file, an ANSI screen with its colours, a plain\n"
    "one as text, the board package's colour codes followed and its clear-screen\n"
    "code left out; a random target shows each of its screens under a heading\n"
    "(today's own when today's run is done). Without a terminal the text has no\n"
    "escape codes; a terminal gets only those of colours, cursor moves and erasing\n"
    "(no title, clipboard or other control string of the screen). Changes nothing\n"
    "in the board.\n"
    "\n"
    "  --png FILE  the screen as a PNG picture in FILE instead, as a caller's ANSI\n"
    "              terminal paints it once the run has dressed it: the board\n"
    "              package's codes expanded, 640 (or, by its SAUCE record, 720)\n"
    "              pixels wide, 16 per row, at least 25 rows; a random target\n"
    "              gives one picture per screen, numbered in FILE's name before its\n"
    "              extension (FILE-1.png, FILE-2.png, ...), one line each names it.\n"
    "              A file is replaced whole; a device, FIFO or socket, or a link to\n"
    "              one (as /dev/stdout is), is written into; - is standard output\n"
    "              (a random target needs a file). A picture of more than 2000\n"
    "              rows, or that would take more than 48 MiB to draw, is not made\n"
    "              (\"too large\"). Needs libansilove.so.1 (Debian package\n"
    "              libansilove1).\n"
    "\n"
    "Exit status: 0 shown; 2 an unknown target or a bad date; 10 nothing to show (no\n"
    "JUBILO.INI or JUBILO.SWP, the run would stop, the target switched off or without\n"
    "a screen that day, a screen missing, a bad setting); 12 another run holds this\n"
    "folder's lock; 13 JUBILO.LCK is no lock file; with --png, 10 also when the\n"
    "picture library cannot be loaded or a picture cannot be drawn (too large) or\n"
    "written.\n";

// Tests the date and drops the parsed result, as the command keeps the text. That the day is today
// or later is not tested here: a past date passes.
std::string RefuseFrom(const std::string& value) {
    SwapperToday date;
    return ParseIsoDate(value, date) ? "" : "--from " + value + ": not a date YYYY-MM-DD";
}

// An empty result means the value is accepted; otherwise the result is the text of the refusal.
// The other Refuse functions follow the same rule.
std::string RefuseDays(const std::string& value) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // strtol stops at the first character that is no digit, so "15x" leaves end at the x and is
    // refused. An empty value needs its own test, since end would then stand on the closing zero
    // as after a good number. A number too big for long comes back as the largest long and fails
    // the upper bound.
    if (value.empty() || *end != '\0' || n < 1 || n > kMaxPreviewDays) {
        return "--days " + value + ": from 1 to " + std::to_string(kMaxPreviewDays) +
               " (three years)";
    }
    return "";
}

// The comparison is exact, so "HTML" in capitals is refused.
std::string RefuseFormat(const std::string& value) {
    if (value == "text" || value == "tsv" || value == "html") return "";
    return "--format " + value + ": text, tsv or html";
}

// Catches an empty argument given after --output. When no argument follows at all,
// ParseCommandLine refuses with the option's own missing text instead.
std::string RefuseOutput(const std::string& value) {
    return value.empty() ? "--output needs a file name" : "";
}

// Seen by the user for --png followed by an empty argument. For "--png=" OptionOf uses this answer
// just to reject the match, and the line is refused as an unknown argument.
std::string RefusePng(const std::string& value) {
    return value.empty() ? "--png needs a file name" : "";
}

// Joined to the option's name with a space, as in "--days needs a value".
constexpr char kNeedsAValue[] = "needs a value";

}  // namespace

const std::vector<SwapperModeEntry>& SwapperModes() {
    // Built at the first call and kept until the program ends, so the references and pointers that
    // the lookups hand out stay good. The run's entry must stay first: EntryOf and ModeOf fall
    // back on front(). Its empty word marks the mode that is chosen by naming no other. A mode
    // that takes a target also needs the text for a missing one, because a null there would be
    // turned into a string.
    static const std::vector<SwapperModeEntry> kModes = {
        {SwapperMode::Run, "", kRunAbout, "", false, nullptr, {}},
        {SwapperMode::Preview,
         "--preview",
         kPreviewHelp,
         "",
         false,
         nullptr,
         {
             {"--from", kNeedsAValue, false, RefuseFrom},
             {"--days", kNeedsAValue, false, RefuseDays},
             {"--format", kNeedsAValue, false, RefuseFormat},
             {"--output", kNeedsAValue, false, RefuseOutput},
         }},
        {SwapperMode::Check,
         "--check",
         kCheckHelp,
         "--check takes no other argument: ",
         false,
         nullptr,
         {}},
        {SwapperMode::Show,
         "--show",
         kShowHelp,
         "--show: ",
         true,
         "no target given (its file name or its number 1..20)",
         {
             // The day is read once the settings are known to be good: see RunShow.
             {"--date", kNeedsAValue, true, nullptr},
             {"--png", "needs a file name", true, RefusePng},
         }},
    };
    return kModes;
}

// Null means the option was not given, which differs from an empty value. The key is the option's
// name with its dashes, as "--days". The pointer leads into this command's own map, so it must not
// outlive the command.
const std::string* SwapperCommand::Value(const std::string& option) const {
    const auto found = values.find(option);
    return found == values.end() ? nullptr : &found->second;
}

const SwapperModeEntry& EntryOf(SwapperMode mode) {
    for (const SwapperModeEntry& entry : SwapperModes()) {
        if (entry.mode == mode) return entry;
    }
    return SwapperModes().front();
}

// Looks at the first argument alone. For "--days 3 --preview" it gives the run's entry, and the
// parser then refuses "--days", which the run does not have.
const SwapperModeEntry& ModeOf(const std::vector<std::string>& args) {
    if (!args.empty()) {
        for (const SwapperModeEntry& entry : SwapperModes()) {
            // The run's empty word is passed over here. An empty first argument therefore falls
            // through to the run's entry, where the parser refuses it as unknown.
            if (entry.word[0] != '\0' && args[0] == entry.word) return entry;
        }
    }
    return SwapperModes().front();
}

std::string HelpOf(const SwapperModeEntry& mode) {
    // kRunAbout begins without a usage line, so the shared kSwapperUsage goes in front of it.
    if (mode.mode == SwapperMode::Run) return std::string(kSwapperUsage) + "\n" + mode.help;
    return mode.help;
}

namespace {

// The option of Mode that Arg is, with its value when Arg holds it ("--date=VALUE"); null
// when Arg is none.
const SwapperOption* OptionOf(const SwapperModeEntry& mode, const std::string& arg,
                              std::string& value, bool& joined) {
    for (const SwapperOption& option : mode.options) {
        // An exact match means that the value is the next argument; joined set to false tells the
        // caller to fetch it.
        if (arg == option.name) {
            joined = false;
            return &option;
        }
        const std::string prefix = std::string(option.name) + "=";
        // An option whose entry does not allow the joined form is skipped, so "--days=5" matches
        // nothing and is refused as unknown, while "--date=2030-01-02" goes on.
        if (!option.joined || arg.rfind(prefix, 0) != 0) continue;
        // For "--date=2030-01-02" the prefix "--date=" has 7 characters and the rest is the value.
        // It may be empty: --date has no refuse function, so "--date=" is accepted here.
        value = arg.substr(prefix.size());
        if (option.refuse != nullptr && !option.refuse(value).empty()) return nullptr;
        joined = true;
        return &option;
    }
    return nullptr;
}

}  // namespace

// True when the whole line was understood. On false, why holds the refusal and command may be
// partly filled, so it should not be used.
bool ParseCommandLine(const std::vector<std::string>& args, SwapperCommand& command,
                      std::string& why) {
    const SwapperModeEntry& mode = ModeOf(args);
    // Clears what an earlier call left in command, so that old values or an old target cannot mix
    // with the new ones.
    command = SwapperCommand{};
    command.mode = mode.mode;
    const auto refuse = [&](const std::string& text) {
        // The mode's own start goes in front: a missing target reads "--show: no target given
        // ...", while the run and the preview have an empty start.
        why = std::string(mode.refusal) + text;
        return false;
    };
    // A mode's word is already used up and is skipped. The run has none, so its loop begins at the
    // first argument; as it has no options either, any argument is refused.
    for (size_t i = mode.word[0] == '\0' ? 0 : 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        bool joined = false;
        if (const SwapperOption* option = OptionOf(mode, arg, value, joined); option != nullptr) {
            if (!joined) {
                // Reached when the option is the last argument, as in "--preview --days".
                if (i + 1 >= args.size())
                    return refuse(std::string(option->name) + " " + option->missing);
                // The next argument is taken whatever it looks like, and the index moves past it.
                // In "--preview --days --format tsv" the value of --days is "--format", which
                // RefuseDays then turns down.
                value = args[++i];
                if (option->refuse != nullptr) {
                    if (const std::string refused = option->refuse(value); !refused.empty()) {
                        return refuse(refused);
                    }
                }
            }
            // An option given twice keeps its last value: "--days 3 --days 5" leaves 5.
            command.values[option->name] = value;
        } else if (mode.takesTarget && command.target.empty() && !arg.empty() && arg[0] != '-') {
            // Options are tried first, so a plain word lands here only when it is no option's
            // value. The target can stand before or after the options. A second plain word finds
            // the target taken and is refused, as is a word that begins with a dash.
            command.target = arg;
        } else {
            return refuse(platform::UnknownArgument(arg));
        }
    }
    // Can be judged only after the loop, since the target may be the last argument.
    if (mode.takesTarget && command.target.empty()) return refuse(mode.targetMissing);
    return true;
}

SwapperCommand ReadCommandLine(int argc, char** argv) {
    // With argc at 0, argv + 1 would lie past argv + argc and the range would be invalid, so the
    // vector is then made empty.
    const std::vector<std::string> args =
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
    // Must come before the parsing: --help and --version are in no mode's options, so the parser
    // would refuse them as unknown. The help text is chosen by the first argument, so "--check
    // --help" is given kCheckHelp.
    platform::AnswerHelpAndVersion(argc, argv, kSwapperCommand, HelpOf(ModeOf(args)));
    SwapperCommand command;
    // The caller takes the returned command as good without a further test, so this code relies on
    // RefuseCommandLine not coming back.
    if (std::string why; !ParseCommandLine(args, command, why)) {
        platform::RefuseCommandLine(kSwapperCommand, why, kSwapperUsage);
    }
    return command;
}

// For a refusal that a mode finds after parsing, such as a bad --date. It puts the mode's own
// start in front, so why has to come without it, or "--show: " would appear twice.
void RefuseCommand(SwapperMode mode, const std::string& why) {
    platform::RefuseCommandLine(kSwapperCommand, EntryOf(mode).refusal + why, kSwapperUsage);
}
