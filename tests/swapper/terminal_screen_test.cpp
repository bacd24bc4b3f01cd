// What of a screen goes to a terminal: its text, colours, cursor moves and erasing, and no
// control string or other sequence, however it is ended.
#include "swapper/show/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sends screens through TerminalScreen and compares the bytes that come out, one labelled row at a
// time. Plain bytes, colours, cursor moves and erasing must pass unchanged; control strings,
// reports, modes and other escape sequences must vanish whole. Many rows set the sequence between
// "a" and "z", so that "az" shows both that it went and that reading resumed at the right byte.
struct Case {
    const char* what;
    std::string screen;
    std::string sent;
};

TEST(TerminalScreen, KeepsWhatACallersTerminalActsOnAndDropsTheRest) {
    // As C1 codes 0x90 and 0x9D would open a string and 0x9C would end one. In plain text they are
    // letters and stay; 0x9C acts as an end only inside a string.
    const std::string text = "A\xdb\xb0\x9c\x90\x9d\r\n\t\b\x07Z";  // CP437 letters and controls
    // An ESC inside a string ends it and is then read as the start of something new, which is why
    // the colour after an unfinished OSC survives. CAN goes with the string it cuts, SUB stays.
    // Literals such as "\x1b" "cz" are split because "c" would otherwise be read as another hex
    // digit of the escape.
    const Case cases[] = {
        {"text, CP437 letters that are C1 codes elsewhere, and control characters", text, text},
        {"colours", "\x1b[0;1;31;44mR\x1b[m", "\x1b[0;1;31;44mR\x1b[m"},
        {"cursor moves", "\x1b[5A\x1b[B\x1b[3C\x1b[2D\x1b[E\x1b[2F\x1b[7G\x1b[5;10H\x1b[f\x1b[3d",
         "\x1b[5A\x1b[B\x1b[3C\x1b[2D\x1b[E\x1b[2F\x1b[7G\x1b[5;10H\x1b[f\x1b[3d"},
        {"saving and restoring the cursor", "\x1b[s.\x1b[u", "\x1b[s.\x1b[u"},
        {"erasing", "\x1b[2J\x1b[K\x1b[1K\x1b[5X", "\x1b[2J\x1b[K\x1b[1K\x1b[5X"},
        // Control strings, by each of their ends.
        {"OSC 0 ended by BEL", "a\x1b]0;title\x07z", "az"},
        {"OSC 52 ended by ESC \\", "a\x1b]52;c;SGVsbG8=\x1b\\z", "az"},
        {"OSC ended by 0x9C", "a\x1b]2;title\x9cz", "az"},
        {"DCS ended by ESC \\", "a\x1bP1$r0m\x1b\\z", "az"},
        {"DCS: a BEL does not end it", "a\x1bPq\x07#0;2;0;0;0\x1b\\z", "az"},
        {"DCS ended by 0x9C", "a\x1bP1$r\x9cz", "az"},
        {"a DCS ended by the ESC of another string: each goes",
         "a\x1bPtmux;\x1b\x1b]52;c;eA==\x07\x1b\\z", "az"},
        {"APC", "a\x1b_Gf=100;AAAA\x1b\\z", "az"},
        {"PM", "a\x1b^private\x9cz", "az"},
        {"SOS", "a\x1bXstring\x1b\\z", "az"},
        {"a string cut short by CAN", "a\x1b]0;t\x18z", "az"},
        {"a string cut short by SUB, which stays", "a\x1b]0;t\x1az", "a\x1az"},
        {"a string cut short by another sequence", "a\x1b]0;t\x1b[31mz", "a\x1b[31mz"},
        {"an OSC without its end at the end of the file", "a\x1b]0;title", "a"},
        {"a DCS without its end at the end of the file", "a\x1bP1;2|17/ab", "a"},
        {"an ESC at the end of the file", "a\x1b", "a"},
        // Control sequences that are not for a screen.
        {"a device status report, answered into the keyboard", "a\x1b[6nz", "az"},
        {"device attributes", "a\x1b[c\x1b[>0cz", "az"},
        {"window reports and moves", "a\x1b[21t\x1b[8;100;200tz", "az"},
        {"modes", "a\x1b[?25l\x1b[?1049h\x1b[4h\x1b[=7hz", "az"},
        {"the keyboard's modifiers, which end in m", "a\x1b[>4;2mz", "az"},
        {"intermediates", "a\x1b[0 q\x1b[!p\x1b[1$mz", "az"},
        {"scrolling region", "a\x1b[1;10rz", "az"},
        {"a broken sequence, read on from the byte that breaks it", "a\x1b[12\rz", "a\rz"},
        // Other escape sequences.
        {"a reset", "a\x1b" "cz", "az"},
        {"character sets and cursor save", "a\x1b(0\x1b)B\x1b" "7\x1b" "8\x1b#8z", "az"},
        {"a lone ESC before a control", "a\x1b\rz", "a\rz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalScreen(c.screen), c.sent) << c.what;
    }
}

}  // namespace
