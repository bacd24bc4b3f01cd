// Screen dressing: the line rules over whole screens of any size, and the prefix of each flavour.
#include "swapper/dressing.h"

#include "swapper_fixture.h"

namespace {

using swaptest::g_lines;
using swaptest::ReadFile;
using swaptest::SwapperTest;
using swaptest::WriteFile;

TEST(SwapperDressScreen, LineRules) {
    struct Case {
        std::string screen;
        std::string dressed;
    };
    const Case cases[] = {
        {"A\nB", "P>A\r\nB\r\n"},
        {"A\r\nB\r\n", "P>A\r\nB\r\n"},
        {"A\n\nB\n", "P>A\r\n\r\nB\r\n"},
        {"A\rB\r\n", "P>A\rB\r\n"},  // a lone CR is text
        {"A\r", "P>A\r\n"},
        {"A\r\n\x1aJUNK\r\n", "P>A\r\n"},  // the end-of-file character ends the screen
        {"A\x1a", "P>A\r\n"},
        {"\n", "P>\r\n"},
        {"", ""},  // an empty screen stays empty
        {"\x1a\r\nJUNK", ""},
        {std::string("\x1b[1;31mRed\0Z", 12), std::string("P>\x1b[1;31mRed\0Z\r\n", 16)},
    };
    for (const Case& c : cases) EXPECT_EQ(DressScreen(c.screen, "P>"), c.dressed) << c.screen;
}

TEST(SwapperDressScreen, LongScreensAreKeptWhole) {
    std::string screen;
    std::string expected = "@CLS@";
    for (int n = 0; n < 2000; ++n) {
        const std::string line(n % 7 == 0 ? 5000 : 70, static_cast<char>('A' + n % 26));
        screen += std::to_string(n) + line + "\n";
        expected += std::to_string(n) + line + "\r\n";
    }
    EXPECT_EQ(DressScreen(screen, "@CLS@"), expected);
}

TEST_F(SwapperTest, EachFlavourGetsItsPrefix) {
    ClearCode = "%CL";
    ColourResetCode = "|15|16";
    struct Case {
        std::string screen;   // the chosen screen
        std::string file;     // the display file there is
        std::string dressed;  // what it holds after (empty: left as it was)
        bool missingLines;
    };
    const Case cases[] = {
        {"XMAS.BBS", "WELCOME.BBS", "%CL|15|16Merry\r\n", false},
        {"XMAS.SCR", "WELCOME.SCR", "%CL\x1b[0;1mMerry\r\n", false},
        // The plain-text type in the base name wins: the plain-text file is looked for.
        {"BBSDAY.SCR", "WELCOME.SCR", "", true},
        {"XMAS.RIP", "WELCOME.RIP", "", false},
    };
    for (const Case& c : cases) {
        g_lines.clear();
        Target(1, "WELCOME");
        TargetChoice[0] = c.screen;
        WriteFile("DST/" + c.file, "Merry\n");
        AddClearScreen(1);
        EXPECT_EQ(ReadFile("DST/" + c.file), c.dressed.empty() ? "Merry\n" : c.dressed) << c.screen;
        std::vector<std::string> lines = {"One moment please...",
                                          "Adding 'CLS' to " + c.screen + "..."};
        if (c.missingLines) {
            lines.push_back("You are missing your screen from");
            lines.push_back("HOLISCRN.ZIP or your screens subdirectory!");
        }
        EXPECT_EQ(g_lines, lines) << c.screen;
        std::filesystem::remove("DST/" + c.file);
    }
}

}  // namespace
