// Screen dressing: the line rules over whole screens of any size, and the prefix of each flavour.
#include "swapper/screens/dressing.h"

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

TEST(SwapperDressScreen, AnySplitIntoChunksDressesTheSame) {
    const std::string screen =
        "A\r\nB\rC\n\r\nD\r\x1a"
        "END";
    const std::string whole = DressScreen(screen, "P>");
    for (size_t a = 0; a <= screen.size(); ++a) {
        for (size_t b = a; b <= screen.size(); ++b) {
            ScreenDresser dresser("P>");
            std::string out;
            dresser.Feed(std::string_view(screen).substr(0, a), out);
            dresser.Feed(std::string_view(screen).substr(a, b - a), out);
            dresser.Feed(std::string_view(screen).substr(b), out);
            dresser.Finish(out);
            EXPECT_EQ(out, whole) << a << " " << b;
        }
    }
}

TEST(SwapperDressScreen, AvatarParametersPassAsTheyAre) {
    struct Case {
        std::string screen;
        std::string dressed;
        bool avatar = true;
    };
    const Case cases[] = {
        {"\x16\x01\nA\n", "P>\x16\x01\nA\r\n"},  // attribute 10
        {"\x16\x01\rA\r\n", "P>\x16\x01\rA\r\n"},
        {"\x16\x01\x1a"
         "A\x1a"
         "B",
         "P>\x16\x01\x1a"
         "A\r\n"},                                        // attribute 26; then the end of the file
        {"\x19\n\nA", "P>\x19\n\nA\r\n"},                 // a line feed ten times: as it is
        {"\x16\x08\n\rA", "P>\x16\x08\n\rA\r\n"},         // row 10, column 13
        {"\x16\x03\nA", "P>\x16\x03\r\nA\r\n"},           // a command without parameters
        {"\x16\x16\x01\n", "P>\x16\x16\x01\n\r\n"},       // Ctrl-V twice, then the attribute
        {"\x16\x01\nA\n", "P>\x16\x01\r\nA\r\n", false},  // another board's: a line end
    };
    for (const Case& c : cases) {
        const std::string whole = DressScreen(c.screen, "P>", c.avatar);
        EXPECT_EQ(whole, c.dressed) << c.screen;
        for (size_t at = 0; at <= c.screen.size(); ++at) {
            ScreenDresser dresser("P>", c.avatar);
            std::string out;
            dresser.Feed(std::string_view(c.screen).substr(0, at), out);
            dresser.Feed(std::string_view(c.screen).substr(at), out);
            dresser.Finish(out);
            EXPECT_EQ(out, whole) << c.screen << " split at " << at;
        }
    }
}

TEST(SwapperDressing, EachPackagesPrefixPerFlavour) {
    ConfigRecord config;
    config.AsciiFileType.Assign("ASC");
    config.AnsiFileType.Assign("ANS");
    config.GraphicFileType.Assign("RIP");
    struct Case {
        uint8_t type;
        std::string ascii;  // the prefix of each flavour; both empty: not dressed
        std::string ansi;
    };
    const std::string bold = "\x1b[0;1m";  // the ANSI flavour's, whatever the package
    const Case cases[] = {
        {0, "@CLS@", "@CLS@" + bold},
        {1, "", ""},
        {2, "@CLS@@0F@", "@CLS@" + bold},
        {3, "%CL|15|16", "%CL" + bold},
        {4, "\x1b[2J@x0F", "\x1b[2J" + bold},
        {5, "@cls@@x0F", "@cls@" + bold},
        {6, "{CS", "{CS" + bold},
        {7, "\x01L\x01N", "\x01L" + bold},
        {8, "|CL|07|16", "|CL" + bold},
        {9, "\f\x03\x30", "\f" + bold},
        // The board clears the caller's screen itself: the file only resets the colours.
        {10, "\x1b[0m", bold},
        {11, "\f\x16\x01\x07", "\f" + bold},
        {12, "@CLS@", "@CLS@" + bold},
    };
    for (const Case& c : cases) {
        const ClearCodes codes = ClearCodesFor(c.type);
        for (const auto& [name, expected] :
             {std::pair{"HELLO.ASC", c.ascii}, {"HELLO.ANS", c.ansi}}) {
            std::string prefix;
            EXPECT_EQ(ScreenDressing(config, codes, name, prefix), !expected.empty())
                << int(c.type) << " " << name;
            if (!expected.empty()) {
                EXPECT_EQ(prefix, expected) << int(c.type) << " " << name;
            }
        }
    }
}

// A new display file of extension Ext holding Text, as the swap makes it before dressing.
NewDisplayFile Made(const std::string& ext, const std::string& text) {
    NewDisplayFile file{ext, std::make_unique<platform::FileReplacement>(), "DST\\WELCOME." + ext};
    EXPECT_EQ(platform::BeginReplacement(*file.file, "DST\\WELCOME." + ext), 0);
    EXPECT_EQ(platform::DosWrite(file.file->file, text.data(), static_cast<uint32_t>(text.size())),
              0);
    return file;
}

TEST_F(SwapperTest, EachFlavourGetsItsPrefix) {
    board_.codes = ClearCodes{"%CL", "|15|16"};
    struct Case {
        std::string screen;   // the chosen screen
        std::string ext;      // the display file made today
        std::string dressed;  // what it holds after (empty: left as it was)
        bool missingLines;
        std::string why;  // the line that says why the screen is not dressed
    };
    const Case cases[] = {
        {"XMAS.BBS", "BBS", "%CL|15|16Merry\r\n", false, ""},
        {"XMAS.SCR", "SCR", "%CL\x1b[0;1mMerry\r\n", false, ""},
        // The file types are found as written.
        {"xmas.bbs", "bbs", "", false,
         "xmas.bbs is not dressed: its name holds neither the ASCII type BBS nor the ANSI type "
         "SCR."},
        // The plain-text type in the base name wins: the plain-text file is looked for.
        {"BBSDAY.SCR", "SCR", "", true,
         "BBSDAY.SCR is not dressed: its name holds BBS, the ASCII type, so the dressing takes "
         "the BBS display file, and today has none."},
        {"XMAS.RIP", "RIP", "", false, "XMAS.RIP is not dressed: a graphic screen never is."},
    };
    for (const Case& c : cases) {
        g_lines.clear();
        Target(1, "WELCOME");
        WriteFile("DST/WELCOME." + c.ext, "old");
        std::vector<NewDisplayFile> made;
        made.push_back(Made(c.ext, "Merry\n"));
        EXPECT_EQ(ReadFile("DST/WELCOME." + c.ext), "old") << "nothing in place before the commit";
        EXPECT_TRUE(AddClearScreen(board_, c.screen, made)) << c.screen;
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(platform::CommitReplacement(*made[0].file), 0);
        EXPECT_EQ(ReadFile("DST/WELCOME." + c.ext), c.dressed.empty() ? "Merry\n" : c.dressed)
            << c.screen;
        std::vector<std::string> lines = {"One moment please...",
                                          "Adding 'CLS' to " + c.screen + "..."};
        if (c.missingLines) {
            lines.push_back("You are missing your screen from");
            lines.push_back("HOLISCRN.ZIP or your screens subdirectory!");
        }
        if (!c.why.empty()) lines.push_back(c.why);
        EXPECT_EQ(g_lines, lines) << c.screen;
        std::filesystem::remove("DST/WELCOME." + c.ext);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("DST"),
                            std::filesystem::directory_iterator()),
              0)
        << "no temporary left";
}

}  // namespace
