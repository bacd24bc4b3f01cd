// The board packages' codes in ANSI: each package's clear code and colour codes, the codes of
// the other packages left as they stand.
#include "swapper/boardcodes.h"

#include <gtest/gtest.h>

namespace {

constexpr char kClear[] = "\x1b[2J\x1b[H";

TEST(SwapperBoardCodes, EachPackagesCodes) {
    struct Case {
        uint8_t type;
        std::string screen;
        std::string ansi;
    };
    const Case cases[] = {
        // Clear codes: each package's own, in the case its package reads it.
        {2, "@CLS@Hi", std::string(kClear) + "Hi"},
        {2, "@cls@Hi", std::string(kClear) + "Hi"},
        {0, "@CLS@Hi", std::string(kClear) + "Hi"},
        {9, "A@CLS@", std::string("A") + kClear},
        {3, "%CLHi", std::string(kClear) + "Hi"},
        {3, "%clHi", "%clHi"},
        {5, "@cls@Hi", std::string(kClear) + "Hi"},
        {5, "@CLS@Hi", std::string(kClear) + "Hi"},
        {6, "{CSHi", std::string(kClear) + "Hi"},
        {4, "\x1b[2JHi", "\x1b[2JHi"},
        {1, "@CLS@%CL{CS", "@CLS@%CL{CS"},  // disabled: no package expands anything
        // Another package's clear code stays.
        {6, "@CLS@%CL", "@CLS@%CL"},
        {3, "{CS@cls@", "{CS@cls@"},
        // @bf@ (Wildcat-style), @Xbf (PCBoard-style and ANSI Normal): background, foreground.
        {2, "@0F@A", "\x1b[0;1;37;40mA"},
        {2, "@1e@A", "\x1b[0;1;33;44mA"},
        {2, "@C4@A", "\x1b[0;5;31;41mA"},
        {2, "@0G@A@0F", "@0G@A@0F"},  // not hex, unfinished
        {5, "@X1FA", "\x1b[0;1;37;44mA"},
        {5, "@x07A", "\x1b[0;37;40mA"},
        {4, "@x0FA", "\x1b[0;1;37;40mA"},
        {5, "@XZ1@X", "@XZ1@X"},
        {5, "@0F@", "@0F@"},  // Wildcat-style in a PCBoard screen
        {2, "@X0F", "@X0F"},  // PCBoard-style in a Wildcat screen
        {6, "@X0F@0F@|15", "@X0F@0F@|15"},
        // Colours are PC colours (1 blue, 4 red), sent as ANSI ones (34 blue, 31 red).
        // Pipe colours: a foreground keeps the background, a background the foreground.
        {3, "|15|16A", "\x1b[0;1;37;40m\x1b[0;1;37;40mA"},
        {3, "|04|17A", "\x1b[0;31;40m\x1b[0;31;44mA"},
        {3, "|25A", "\x1b[0;5;37;44mA"},
        {3, "|32|9A|", "|32|9A|"},
        {5, "|15A", "|15A"},
        // The colours of ANSI sequences in between are followed.
        {3, "\x1b[1;44m|02A", "\x1b[1;44m\x1b[0;32;44mA"},
        {3, "\x1b[0;5;31m|14A", "\x1b[0;5;31m\x1b[0;1;5;33;40mA"},
        {3, "\x1b[44m\x1b[0m|02", "\x1b[44m\x1b[0m\x1b[0;32;40m"},
        {3, "\x1b[1m\x1b[22m|20", "\x1b[1m\x1b[22m\x1b[0;37;41m"},
        // An escape sequence is never read as a code, nor cut by one.
        {5, "\x1b[@X0F", "\x1b[@X0F"},
        {3, "\x1b[1|15", "\x1b[1|15"},
        // The bytes around pass unchanged, NUL and the end-of-file character too.
        {5, std::string("\0\x1a@X", 4), std::string("\0\x1a@X", 4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardCodesToAnsi(c.screen, c.type), c.ansi)
            << "type " << int(c.type) << ": " << c.screen;
    }
}

}  // namespace
