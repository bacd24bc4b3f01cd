// The swapper's one command-line table: each mode takes its own options and refuses the rest
// in its own words, and the usage text and each mode's help name what the table takes.
#include "swapper/options.h"

#include <gtest/gtest.h>

#include "swapper/usage.h"

namespace {

// Each row feeds one argument list to ParseCommandLine and compares the verdict, the message and
// the mode, then the values and the target when the line is taken. The second test walks the table
// from SwapperModes and searches the usage text and each mode's help for the words found there.
// Messages are compared whole, so a change of wording in the parser has to be made in the rows
// too.
TEST(SwapperOptions, EachModeTakesItsOwnCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string why;  // empty: taken
        // Compared for refused lines as well: "--preview --days" fails for want of a value but
        // must still report Preview, while "--bogus --preview" stays at Run.
        SwapperMode mode;
        // Keyed by the option's name with its dashes. A repeated option keeps its last value:
        // --days 3 followed by --days 4 leaves "4".
        std::map<std::string, std::string> values;
        std::string target;
    };
    using M = SwapperMode;
    // The "=" form is up to each option: --date=2026-06-11 is taken under --show, but
    // --from=2026-06-11 is an unknown option under --preview.
    const Case cases[] = {
        {{}, "", M::Run, {}, ""},
        {{"foo"}, "unexpected argument foo", M::Run, {}, ""},
        {{"--bogus", "--preview"}, "unknown option --bogus", M::Run, {}, ""},
        {{"--preview"}, "", M::Preview, {}, ""},
        {{"--preview", "--days", "3", "--from", "2026-06-11", "--days", "4"},
         "",
         M::Preview,
         {{"--days", "4"}, {"--from", "2026-06-11"}},
         ""},
        {{"--preview", "--from=2026-06-11"},
         "unknown option --from=2026-06-11",
         M::Preview,
         {},
         ""},
        {{"--preview", "--days"}, "--days needs a value", M::Preview, {}, ""},
        {{"--preview", "--days", "0"},
         "--days 0: from 1 to 1096 (three years)",
         M::Preview,
         {},
         ""},
        {{"--preview", "--from", "2026-02-30"},
         "--from 2026-02-30: not a date YYYY-MM-DD",
         M::Preview,
         {},
         ""},
        {{"--preview", "--format", "xml"}, "--format xml: text, tsv or html", M::Preview, {}, ""},
        {{"--preview", "--output", ""}, "--output needs a file name", M::Preview, {}, ""},
        {{"--preview", "--show"}, "unknown option --show", M::Preview, {}, ""},
        {{"--check"}, "", M::Check, {}, ""},
        {{"--check", "x"},
         "--check takes no other argument: unexpected argument x",
         M::Check,
         {},
         ""},
        {{"--show"},
         "--show: no target given (its file name or its number 1..20)",
         M::Show,
         {},
         ""},
        {{"--show", "W", "--date=2026-06-11"}, "", M::Show, {{"--date", "2026-06-11"}}, "W"},
        {{"--show", "--date=", "W"}, "", M::Show, {{"--date", ""}}, "W"},
        // The day is read later: a value that is no date is taken here.
        {{"--show", "--date", "--png", "W"}, "", M::Show, {{"--date", "--png"}}, "W"},
        {{"--show", "W", "--png=a.png"}, "", M::Show, {{"--png", "a.png"}}, "W"},
        {{"--show", "W", "--png="}, "--show: unknown option --png=", M::Show, {}, ""},
        {{"--show", "W", "--png", ""}, "--show: --png needs a file name", M::Show, {}, ""},
        {{"--show", "W", "--png"}, "--show: --png needs a file name", M::Show, {}, ""},
        {{"--show", "W", "X"}, "--show: unexpected argument X", M::Show, {}, ""},
        {{"--show", "-"}, "--show: unexpected argument -", M::Show, {}, ""},
    };
    for (const Case& c : cases) {
        // The brackets keep an empty argument visible in a failure: --output with "" shows as "
        // [--preview] [--output] []".
        std::string shown;
        for (const std::string& arg : c.args) shown += " [" + arg + "]";
        SCOPED_TRACE(shown);
        // Made anew for each row, so values left by one command line cannot satisfy the next.
        SwapperCommand command;
        std::string why;
        EXPECT_EQ(ParseCommandLine(c.args, command, why), c.why.empty());
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(command.mode, c.mode);
        // For a refused line the values and target are not compared, so the empty ones in those
        // rows promise nothing about what the parser leaves behind.
        if (c.why.empty()) {
            EXPECT_EQ(command.values, c.values);
            EXPECT_EQ(command.target, c.target);
        }
    }
}

// The usage text and the help of each mode name every mode and option of the table.
TEST(SwapperOptions, TheTextsNameWhatTheTableTakes) {
    const std::string usage = kSwapperUsage;
    for (const SwapperModeEntry& mode : SwapperModes()) {
        const std::string help = HelpOf(mode);
        SCOPED_TRACE(mode.word);
        EXPECT_TRUE(help.starts_with(std::string("Usage: ") + kSwapperCommand));
        EXPECT_NE(usage.find(std::string(kSwapperCommand) + " " + mode.word), std::string::npos);
        // Without its first letter the search finds both "Exit status" and "exit status".
        EXPECT_NE(help.find("xit status"), std::string::npos);
        if (mode.takesTarget) {
            EXPECT_NE(help.find(std::string(mode.word) + " TARGET"), std::string::npos);
        }
        for (const SwapperOption& option : mode.options) {
            // The space after the name makes it match as a whole word, so a longer option that
            // begins alike does not count.
            EXPECT_NE(usage.find(std::string("[") + option.name + " "), std::string::npos)
                << option.name;
            EXPECT_NE(help.find(std::string(option.name) + " "), std::string::npos) << option.name;
            // The help of Run has to list the options of every mode, each after two blanks.
            EXPECT_NE(HelpOf(EntryOf(SwapperMode::Run)).find(std::string("  ") + option.name + " "),
                      std::string::npos)
                << option.name;
        }
    }
    // Addresses are compared: the lookup by mode and the one by arguments must both return a
    // reference to the same table entry, not a copy.
    EXPECT_EQ(&EntryOf(SwapperMode::Show), &ModeOf({"--show", "W"}));
}

}  // namespace
