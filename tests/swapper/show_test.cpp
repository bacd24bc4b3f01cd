// swapper --show: a screen's bytes as terminal text. (Its choice of a day's screen is the
// day's rule itself, tested with it and end to end.)
#include "swapper/show/show.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowScreenText, EscapesKeptOrLeftOutAndCp437AsUtf8) {
    struct Case {
        const char* bytes;
        const char* terminal;
        const char* plain;
    };
    const Case cases[] = {
        {"\x1b[1;31mRed\x1b[0m\r\n", "\x1b[1;31mRed\x1b[0m\r\n", "Red\n"},
        {"\xdb\xb0\xc4 \xe1", "█░─ ß", "█░─ ß"},
        // Control characters show as their glyphs, but for the layout ones.
        {"\x01\x03\x0e\x7f", "☺♥♫⌂", "☺♥♫⌂"},
        {"a\tb\n", "a\tb\n", "a\tb\n"},
        {"a\bb", "a\bb", "a◘b"},
        // A lone CR and a lone ESC: kept for the terminal, glyphs in plain text.
        {"a\rb", "a\rb", "a♪b"},
        {"\x1bx", "\x1bx", "←x"},
        // Cursor moves and parameters of any length are one sequence each.
        {"\x1b[2J\x1b[10;20HX\x1b[K", "\x1b[2J\x1b[10;20HX\x1b[K", "X"},
        // An unfinished sequence at the end is the end.
        {"X\x1b[1;3", "X\x1b[1;3", "X"},
        // The end-of-file mark ends the text: what follows is no part of the screen.
        {"end\x1a\x1b[31mSAUCE", "end", "end"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenText(c.bytes, true), c.terminal) << c.bytes;
        EXPECT_EQ(ScreenText(c.bytes, false), c.plain) << c.bytes;
    }
    // A zero byte is a blank, not the end of the text.
    EXPECT_EQ(ScreenText(std::string_view("a\0b", 3), false), "a b");
}

}  // namespace
