// The swapper's command line: one table of its modes (the daily run, --preview, --check,
// --show) with the options each takes and its help, read by one parser. Every mode answers
// --help and --version first; a command line a mode does not take is one line and the one
// usage text (kSwapperUsage) on standard error, exit status 2 (platform::kExitUsage).
#pragma once

#include <map>
#include <string>
#include <vector>

enum class SwapperMode { Run, Preview, Check, Show };

// A command line taken.
struct SwapperCommand {
    SwapperMode mode = SwapperMode::Run;
    std::map<std::string, std::string> values;  // the options given, by name: the last value
    std::string target;                         // --show: TARGET

    // The value of Option ("--from"), or null when it was not given.
    const std::string* Value(const std::string& option) const;
};

// One option of a mode: its name, and what it takes as its value, the next argument.
struct SwapperOption {
    const char* name;     // "--days"
    const char* missing;  // the words when no value follows: "needs a value"
    bool joined;          // "--date=VALUE" is taken too; an empty VALUE where Refuse refuses
                          // one is no option at all
    // Why Value is refused (the whole line after the command's name), or empty; null: any
    // value is taken, and the mode looks at it itself.
    std::string (*refuse)(const std::string& value);
};

// One mode.
struct SwapperModeEntry {
    SwapperMode mode;
    const char* word;           // the first argument that selects it; "" for the daily run
    const char* help;           // its --help (the daily run's is kSwapperUsage and its about text)
    const char* refusal;        // what every line refusing its command line begins with
    bool takesTarget;           // a TARGET: the first argument that is no option
    const char* targetMissing;  // the words when the TARGET is missing
    std::vector<SwapperOption> options;
};

// The table of the modes, the daily run first.
const std::vector<SwapperModeEntry>& SwapperModes();

// The mode of a command line by its first argument, and a mode's entry in the table.
const SwapperModeEntry& ModeOf(const std::vector<std::string>& args);
const SwapperModeEntry& EntryOf(SwapperMode mode);

// The --help text of Mode.
std::string HelpOf(const SwapperModeEntry& mode);

// Args (the arguments after the program's name) as their mode takes them, --help and
// --version left aside. False with Why, the line that refuses them (the mode's refusal
// first), when the mode does not take them.
bool ParseCommandLine(const std::vector<std::string>& args, SwapperCommand& command,
                      std::string& why);

// The whole of reading the command line: --help and --version answered for the mode (the
// program ends), a command line refused (RefuseCommand), else the command.
SwapperCommand ReadCommandLine(int argc, char** argv);

// Ends the program as for a wrong command line of Mode: "jubilo-swapper: " + the mode's
// refusal + Why, then the usage text, on standard error; exit status 2.
[[noreturn]] void RefuseCommand(SwapperMode mode, const std::string& why);
