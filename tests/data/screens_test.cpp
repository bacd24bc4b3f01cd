// The screen a board takes: in its own file types, with its other text flavour, from the
// screen folder or the archive in any case.
#include "data/screens.h"

#include <cstdlib>

#include "tests/data/data_fixture.h"

namespace {

using datatest::DataFileTest;

// A board of the types ANS, ASC and RIP with its screens in SCREENS.
ConfigRecord Board(const std::string& archive = "") {
    ConfigRecord config;
    config.SourcePath.Assign("SCREENS\\");
    config.AnsiFileType.Assign("ANS");
    config.AsciiFileType.Assign("ASC");
    config.GraphicFileType.Assign("RIP");
    config.ArchiveFile.Assign(archive);
    return config;
}

TEST(BoardTypeNames, AScreenInAnotherTypeIsLookedForInTheBoardsAnsiThenAsciiType) {
    const ConfigRecord config = Board();
    struct Case {
        std::string name;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"EASTER.SCR", {"EASTER.ANS", "EASTER.ASC"}},
        {"W1.ANS", {"W1.ANS"}},
        {"w1.asc", {"w1.asc"}},  // the types in any case
        {"PIC.RIP", {"PIC.RIP"}},
        {"BARE", {"BARE.ANS", "BARE.ASC"}},  // no "." : the whole name is the stem
        {"ANSIART", {"ANSIART"}},            // its first three letters are a board type
        {"A.B.TXT", {"A.ANS", "A.ASC"}},     // the stem ends at the first "."
    };
    for (const Case& c : cases) EXPECT_EQ(BoardTypeNames(config, c.name), c.names) << c.name;
    ConfigRecord noAscii = config;
    noAscii.AsciiFileType.Assign("");
    EXPECT_EQ(BoardTypeNames(noAscii, "EASTER.SCR"), (std::vector<std::string>{"EASTER.ANS"}));
}

TEST(SiblingName, TheOtherTextTypeOnly) {
    const ConfigRecord config = Board();
    EXPECT_EQ(SiblingName(config, "W1.ANS"), "W1.ASC");
    EXPECT_EQ(SiblingName(config, "W1.ASC"), "W1.ANS");
    EXPECT_EQ(SiblingName(config, "W1.RIP"), "");
    EXPECT_EQ(SiblingName(config, "W1.SCR"), "");
    ConfigRecord same = config;
    same.AsciiFileType.Assign("ANS");
    EXPECT_EQ(SiblingName(same, "W1.ANS"), "");
}

class BoardScreenTest : public DataFileTest {
  protected:
    void Screen(const std::string& name) { datatest::WriteFile("SCREENS/" + name, {'x'}); }
};

TEST_F(BoardScreenTest, LooseScreensInAnyCase) {
    std::filesystem::create_directory("SCREENS");
    for (const char* name : {"easter.ans", "EASTER.ASC", "XMAS.SCR", "W1.ASC", "ONLY.ANS"}) {
        Screen(name);
    }
    ScreenIndex index = IndexScreens(Board());
    struct Case {
        std::string asked;
        ScreenState state;
        std::string name;
        std::string sibling;
        bool foreign;
    };
    const Case cases[] = {
        {"EASTER.SCR", ScreenState::There, "EASTER.ANS", "EASTER.ASC", false},
        {"XMAS.SCR", ScreenState::Missing, "XMAS.ANS", "", true},  // only as .SCR
        {"GONE.SCR", ScreenState::Missing, "GONE.ANS", "", false},
        {"W1.TXT", ScreenState::There, "W1.ASC", "", false},  // the ASCII type second
        {"W1.ASC", ScreenState::There, "W1.ASC", "", false},
        {"ONLY.ANS", ScreenState::There, "ONLY.ANS", "", false},
        {"GONE.ANS", ScreenState::Missing, "GONE.ANS", "", false},
    };
    for (const Case& c : cases) {
        const BoardScreen found = FindBoardScreen(index, c.asked);
        EXPECT_EQ(found.state, c.state) << c.asked;
        EXPECT_EQ(found.name, c.name) << c.asked;
        EXPECT_EQ(found.sibling, c.sibling) << c.asked;
        EXPECT_EQ(found.foreign, c.foreign) << c.asked;
    }
}

TEST_F(BoardScreenTest, ArchiveEntriesInAnyCase) {
    std::filesystem::create_directory("SCREENS");
    std::filesystem::create_directory("zip");
    for (const char* name : {"Easter.Ans", "EASTER.ASC"})
        datatest::WriteFile("zip/" + std::string(name), {'x'});
    ASSERT_EQ(std::system("cd zip && zip -q -X ../SCREENS/HOLISCRN.ZIP Easter.Ans EASTER.ASC"), 0);
    ScreenIndex index = IndexScreens(Board("HOLISCRN.ZIP"));
    const BoardScreen found = FindBoardScreen(index, "EASTER.SCR");
    EXPECT_EQ(found.state, ScreenState::There);
    EXPECT_EQ(found.name, "EASTER.ANS");
    EXPECT_EQ(found.sibling, "EASTER.ASC");
    // A name the run refuses is not turned into another.
    EXPECT_EQ(FindBoardScreen(index, "..\\X.SCR").name, "..\\X.SCR");
    EXPECT_EQ(FindBoardScreen(index, "HOLISCRN.ZIP").state, ScreenState::Unknown);
}

}  // namespace
