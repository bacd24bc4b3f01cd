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
        {12, "A@CLS@", std::string("A") + kClear},
        {7, "\x01LHi\x01l", std::string(kClear) + "Hi" + kClear},  // Ctrl-A codes in any case
        {8, "|CLHi|cl", std::string(kClear) + "Hi|cl"},
        {9, "\fHi", std::string(kClear) + "Hi"},
        {10, "@CLS@%CL\f|CL", "@CLS@%CL\f|CL"},                 // the board clears by itself
        {11, "\fHi", std::string(kClear) + "\x1b[0;36;40mHi"},  // Avatar's clear: cyan
        {7, "@CLS@|CL\f", "@CLS@|CL\f"},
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
        // Avatar's cursor moves, row and column, and repeats.
        {11, "\x16\x03\x16\x04\x16\x05\x16\x06", "\x1b[A\x1b[B\x1b[D\x1b[C"},
        {11, "\x16\x08\x05\x0a*", "\x1b[5;10H*"},
        {11, "\x19X\x05|\x19\r\x02|", "XXXXX|\r\r|"},
        {11, std::string("\x19Y\0|", 4), "|"},
        {11, "\x19\x16\x03", std::string(3, '\x16')},  // the character repeated is not a code
        // Cut short at the end, or no command: as they stand.
        {11, "\x16\x01", "\x16\x01"},
        {11, "\x16\x08\x05", "\x16\x08\x05"},
        {11, "\x19X", "\x19X"},
        {11, "\x16\x07\x16\x09", "\x16\x07\x16\x09"},
        {7, "\x01", "\x01"},
        {9, "\x03", "\x03"},
        {9, "|#", "|#"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardCodesToAnsi(c.screen, c.type), c.ansi)
            << "type " << int(c.type) << ": " << c.screen;
    }
}

// Text with ^A, ^C, ^V, ^Y written for Ctrl-A, Ctrl-C, Ctrl-V and Ctrl-Y, so that a table
// shows a code as its package's documentation does.
std::string Caret(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= 'A' && text[i + 1] <= 'Z') {
            out += static_cast<char>(text[++i] - '@');
        } else {
            out += text[i];
        }
    }
    return out;
}

// The colours a caller's ANSI terminal gives the first "A" of Ansi, as a PC attribute
// (background << 4 | foreground; bold is the bright foreground, blink the high background).
int AttributeOfFirstA(const std::string& ansi) {
    int foreground = 7;
    int background = 0;
    constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (size_t i = 0; i < ansi.size(); ++i) {
        if (ansi[i] == 'A') return background << 4 | foreground;
        if (ansi[i] != '\x1b' || i + 1 >= ansi.size() || ansi[i + 1] != '[') continue;
        size_t end = i + 2;
        while (end < ansi.size() && !(ansi[end] >= 0x40 && ansi[end] <= 0x7e)) ++end;
        if (end < ansi.size() && ansi[end] == 'm') {
            std::string params = ansi.substr(i + 2, end - i - 2) + ";";
            for (size_t at = 0; at < params.size();) {
                const size_t semicolon = params.find(';', at);
                const int n = semicolon == at ? 0 : std::stoi(params.substr(at, semicolon - at));
                if (n == 0) {
                    foreground = 7;
                    background = 0;
                } else if (n == 1) {
                    foreground |= 8;
                } else if (n == 5) {
                    background |= 8;
                } else if (n >= 30 && n <= 37) {
                    foreground = (foreground & 8) | kPcOfAnsi[n - 30];
                } else if (n >= 40 && n <= 47) {
                    background = (background & 8) | kPcOfAnsi[n - 40];
                }
                at = semicolon + 1;
            }
        }
        i = end;
    }
    return -1;
}

TEST(SwapperBoardCodes, TheColourOfACellPerCode) {
    struct Case {
        uint8_t type;
        std::string screen;
        int attribute;  // of the cell "A"
    };
    const Case cases[] = {
        // Synchronet: foreground letters keep the intensity, background digits (ANSI order)
        // the blink.
        {7, "^ARA", 0x04},
        {7, "^Ar^AhA", 0x0C},
        {7, "^AH^AbA", 0x09},
        {7, "^AY^AHA", 0x0E},
        {7, "^A4A", 0x17},
        {7, "^AK^A7A", 0x70},
        {7, "^A1^AIA", 0xC7},
        {7, "^AI^A2A", 0xA7},
        {7, "^AH^AI^A5^ANA", 0x07},
        {7, "^AC^AG^AM^AWA", 0x07},
        {7, "^AZA^A8", 0x07},  // no code
        // Mystic and the boards that clear by themselves: pipes, bright backgrounds.
        {8, "|12|17A", 0x1C},
        {8, "|28A", 0xC7},
        {8, "|28|04|16A", 0x04},
        {10, "|14|19A", 0x3E},
        // WWIV: each heart code's colour as WWIV ships it.
        {9, "^C0A", 0x07},
        {9, "^C1A", 0x0B},
        {9, "^C2A", 0x0E},
        {9, "^C3A", 0x05},
        {9, "^C4A", 0x1F},
        {9, "^C5A", 0x02},
        {9, "^C6A", 0x8C},
        {9, "^C7A", 0x09},
        {9, "^C8A", 0x01},
        {9, "^C9A", 0x03},
        {9, "^C4^C0A", 0x07},
        {9, "|#4A", 0x1F},
        {9, "|#XA|#", 0x07},
        // Telegard's backticks on Renegade: background, then foreground.
        {3, "`1EA", 0x1E},
        {3, "`c4A", 0xC4},
        {3, "`G1A", 0x07},
        // Avatar: the attribute byte without its blink bit; Ctrl-V Ctrl-B blinks.
        {11,
         "^V^A\x1f"
         "A",
         0x1F},
        {11,
         "^V^A\x9f"
         "A",
         0x1F},
        {11,
         "^V^A\x1f^V\x02"
         "A",
         0x9F},
        {11,
         "^V^A\x1a"
         "A",
         0x1A},
        {11,
         "\f"
         "A",
         0x03},
        {11,
         "^V^A\x4e\f"
         "A",
         0x03},
        // The codes follow the ANSI colours in between.
        {7, "\x1b[44m^ARA", 0x14},
        {9, "\x1b[44m^C1A", 0x0B},
        // Another package's codes do nothing.
        {7, "|12`1E^C1^V^A\x1f@X1F@1F@A", 0x07},
        {8, "^AR`1E^C1|#1A", 0x07},
        {9,
         "^AR|12^V^A\x1f"
         "A",
         0x07},
        {11, "^AR|12^C1A", 0x07},
        {2, "`1E^ARA", 0x07},
        {10, "`1E|#1^ARA", 0x07},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttributeOfFirstA(BoardCodesToAnsi(Caret(c.screen), c.type)), c.attribute)
            << "type " << int(c.type) << ": " << c.screen;
    }
}

TEST(SwapperBoardCodes, RepeatsAreBoundedInAll) {
    std::string repeats;
    const size_t count = kMaxRepeatedBytes / 255 + 2;
    for (size_t n = 0; n < count; ++n) repeats += "\x19X\xff";
    const std::string ansi = BoardCodesToAnsi(repeats, 11);
    // Every repeat up to the bound expanded; the ones past it as they stand.
    const size_t expanded = kMaxRepeatedBytes / 255;
    EXPECT_EQ(ansi.size(), expanded * 255 + (count - expanded) * 3);
    EXPECT_EQ(ansi.substr(ansi.size() - 3), "\x19X\xff");
    EXPECT_EQ(ansi.find('\x19'), expanded * 255);
}

TEST(SwapperBoardCodes, OtherPackagesCodesInAScreen) {
    using F = CodeFamily;
    struct Case {
        uint8_t type;
        std::string screen;
        std::vector<std::pair<CodeFamily, std::string>> found;
    };
    const Case cases[] = {
        {7, "|04Hi\x01RA|05", {{F::Pipes, "|04"}}},
        {5, "\x01Rx @X1F @x0f", {{F::CtrlA, "^AR"}}},
        {3, "|04`1F%CL@X1F", {{F::PcboardX, "@X1F"}}},
        {6,
         "|#3 \x03"
         "3 |04 `1F @1E@ \x16\x01\x1f",
         {{F::WildcatAt, "@1E@"},
          {F::Pipes, "|04"},
          {F::Backticks, "`1F"},
          {F::Hearts, "|#3"},
          {F::Avatar, "^V^A"}}},
        // The board's own codes are read first: their bytes are not another's.
        {2, "@1E@X1F", {}},
        {11,
         "\x19\x03"
         "5 \x16\x01|04",
         {}},
        {9,
         "\x03"
         "1|#2|32|9",
         {}},
        // Avatar's counts only by its Ctrl-V codes: a repeat or a form feed alone is common.
        {8, "\x19X\x05\f", {}},
        {8, "\x16\x08\x01\x01", {{F::Avatar, "^V^H"}}},
        // Inside an ANSI sequence nothing is a code.
        {7, "\x1b[1;`1Fm", {}},
        // A package that is disabled, never set, or unknown reads nothing, so nothing is
        // another's.
        {1, "|04\x01R", {}},
        {0, "|04\x01R", {}},
        {12, "|04\x01R", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<CodeFamily, std::string>> found;
        for (const FoundCodes& f : OtherPackagesCodes(c.screen, c.type))
            found.emplace_back(f.family, f.first);
        EXPECT_EQ(found, c.found) << "type " << int(c.type) << ": " << c.screen;
    }
}

}  // namespace
