// Screen primitives drawn into video memory through the test backend.
#include "tui/screen.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "platform/test_backend.h"

namespace {

// Each test draws on a backend of its own, while the colours and display facts sit in TheScreen(),
// which outlives a test; SetUp puts those back to defaults so that no test sees what an earlier
// one left.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearExitActions();
        TheScreen().Colours = ColourScheme{};
        TheScreen().Display = DisplayInfo{};
    }
    platform::TestBackend backend;
};

TEST_F(ScreenTest, WriteAtPadsCutsAndKeepsTheCursor) {
    PlaceCursor(1, 1);
    // Width 6 from column 10 covers columns 10 to 15: "AB" and four blanks in 0x1F. Column 16 must
    // keep its 0x07.
    WriteAt(10, 5, 6, "AB", 0x1F);
    EXPECT_EQ(backend.Row(5).substr(9, 7), "AB     ");
    EXPECT_EQ(backend.AttrAt(15, 5), 0x1F);
    EXPECT_EQ(backend.AttrAt(16, 5), 0x07);
    WriteAt(10, 6, 1, "AB", 0x1F);
    EXPECT_EQ(backend.Row(6).substr(9, 2), "A ");
    // Width 0 writes nothing, not even the attribute.
    WriteAt(10, 7, 0, "AB", 0x1F);
    EXPECT_EQ(backend.AttrAt(10, 7), 0x07);
    // PlaceCursor counts from 1 and the platform's cursor from 0, so (1, 1) reads back as row 0,
    // column 0.
    EXPECT_EQ(platform::Cursor().row, 0);
    EXPECT_EQ(platform::Cursor().column, 0);
}

TEST_F(ScreenTest, WriteAtNeverWritesPastTheScreen) {
    // Only six cells are left from column 75 to 80, and row 25 is the last, so the other 74
    // characters have nowhere to go.
    WriteAt(75, 25, 80, std::string(80, 'x'), 0x07);
    EXPECT_EQ(backend.Row(25).substr(74), "xxxxxx");
}

TEST_F(ScreenTest, PanelTeesAndShadow) {
    DrawPanel(10, 5, 30, 15, 0x1E, 0, true);
    // The separators stand two rows inside the edges: 5 + 2 = 7 and 15 - 2 = 13.
    EXPECT_EQ(backend.CharAt(10, 7), 0xCC);
    EXPECT_EQ(backend.CharAt(10, 13), 0xCC);
    EXPECT_EQ(backend.CharAt(30, 7), 0xB9);
    EXPECT_EQ(backend.CharAt(30, 13), 0xB9);
    EXPECT_EQ(backend.CharAt(20, 7), 0xCD);
    EXPECT_EQ(backend.CharAt(10, 5), 0xC9);
    EXPECT_EQ(backend.CharAt(30, 15), 0xBC);
    // The shadow lies two columns right and one row down: for a panel ending at (30, 15) it takes
    // columns 12 to 32 of row 16, and columns 31 and 32 from row 6 on. It changes attributes to
    // 0x08.
    for (int x = 12; x <= 32; ++x) EXPECT_EQ(backend.AttrAt(x, 16), 0x08) << x;
    EXPECT_EQ(backend.AttrAt(11, 16), 0x07);
    EXPECT_EQ(backend.AttrAt(33, 16), 0x07);
    for (int y = 6; y <= 16; ++y) {
        EXPECT_EQ(backend.AttrAt(31, y), 0x08);
        EXPECT_EQ(backend.AttrAt(32, y), 0x08);
    }
    EXPECT_EQ(backend.AttrAt(31, 5), 0x07);
}

TEST_F(ScreenTest, PanelWithoutRoomForTheSeparator) {
    DrawPanel(1, 1, 10, 3, 0x07, 1, false);
    EXPECT_EQ(backend.CharAt(1, 3), 0xC0);  // row Y1 + 2 is the bottom edge, no tee
}

TEST_F(ScreenTest, SolidBoxEdgesAndShadowChoice) {
    // Style 4 draws half blocks above and below and full blocks at the sides. The last argument
    // decides the shadow, looked for at its far corner, two right and one down from the box's.
    DrawBox(5, 5, 15, 8, 0x70, 4, false);
    EXPECT_EQ(backend.CharAt(8, 5), 0xDF);
    EXPECT_EQ(backend.CharAt(8, 8), 0xDC);
    EXPECT_EQ(backend.CharAt(5, 6), 0xDB);
    EXPECT_EQ(backend.CharAt(8, 6), ' ');
    EXPECT_EQ(backend.AttrAt(17, 9), 0x07);
    DrawBox(40, 5, 50, 8, 0x70, 0, true);
    EXPECT_EQ(backend.AttrAt(52, 9), 0x08);
}

TEST_F(ScreenTest, ShapesReachingPastTheEdgesAreCutOff) {
    DrawPanel(70, 20, 80, 25, 0x1E, 0, false);  // its shadow would fall below row 25
    EXPECT_EQ(backend.CharAt(80, 25), 0xBC);
    FillRect(79, 24, 90, 30, 'x', 0x07);
    EXPECT_EQ(backend.CharAt(80, 25), 'x');
    // Cells past the last row must not come round to the top of the screen.
    EXPECT_EQ(backend.CharAt(1, 1), ' ');
}

TEST_F(ScreenTest, EmptyRectanglesDrawNothing) {
    // The box has its left edge right of its right one, the panel its top below its bottom;
    // neither may leave even a shadow.
    DrawBox(20, 5, 10, 8, 0x70, 0, true);
    DrawPanel(10, 9, 20, 8, 0x70, 0, true);
    EXPECT_EQ(backend.Text(), "");
}

TEST_F(ScreenTest, ToggleFrameTwiceRestoresTheFrame) {
    DrawBox(5, 5, 20, 10, 0x1F, 0, false);
    WriteAt(10, 7, 3, "\xC4\xC4\xC4", 0x1F);  // inside: never toggled
    ToggleFrame(5, 5, 20, 10);
    EXPECT_EQ(backend.CharAt(5, 5), 0xDA);
    EXPECT_EQ(backend.CharAt(8, 5), 0xC4);
    EXPECT_EQ(backend.CharAt(5, 7), 0xB3);
    EXPECT_EQ(backend.CharAt(20, 10), 0xD9);
    EXPECT_EQ(backend.CharAt(10, 7), 0xC4);
    // Only the characters change between double and single lines; the colour stays.
    EXPECT_EQ(backend.AttrAt(5, 5), 0x1F);
    ToggleFrame(5, 5, 20, 10);
    EXPECT_EQ(backend.CharAt(5, 5), 0xC9);
    EXPECT_EQ(backend.CharAt(8, 10), 0xCD);
    EXPECT_EQ(backend.CharAt(20, 7), 0xBA);
}

TEST_F(ScreenTest, ToggleTableIsItsOwnInverseForTheLineWeights) {
    for (uint8_t ch : {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE}) {
        // The table starts at code 0xB3, so a lower code must not be looked up. 0xC9 is entry 22
        // and gives 0xDA; 0xDA is entry 39 and must give 0xC9 again.
        const uint8_t once = FrameToggleTable[ch - 0xB3];
        EXPECT_EQ(FrameToggleTable[once - 0xB3], ch) << std::hex << int(ch);
    }
}

TEST_F(ScreenTest, ScrollRectMovesAndBlanks) {
    for (int y = 1; y <= 4; ++y) WriteAt(1, static_cast<uint8_t>(y), 3, std::string(3, char('0' + y)), 0x07);
    // A negative count moves rows up. Only columns 1 and 2 scroll, so the third digit still names
    // the original row: row 1 becomes "22" beside its own "1".
    ScrollRect(1, 1, 2, 4, 0x1F, -1);
    EXPECT_EQ(backend.Row(1).substr(0, 3), "221");
    EXPECT_EQ(backend.Row(3).substr(0, 3), "443");
    EXPECT_EQ(backend.Row(4).substr(0, 3), "  4");
    EXPECT_EQ(backend.AttrAt(1, 4), 0x1F);
    // A positive count moves rows down: the "22" now on row 1 lands on row 3, and rows 1 and 2 are
    // blanked.
    ScrollRect(1, 1, 2, 4, 0x70, 2);
    EXPECT_EQ(backend.Row(1).substr(0, 3), "  1");
    EXPECT_EQ(backend.Row(3).substr(0, 3), "223");
    // A count of 0 leaves the rectangle alone, unlike the BIOS scroll call, where 0 clears the
    // window.
    ScrollRect(1, 1, 2, 4, 0x70, 0);
    EXPECT_EQ(backend.Row(3).substr(0, 3), "223");
}

TEST_F(ScreenTest, SaveAndRestoreTheWholeScreen) {
    WriteAt(1, 1, 5, "hello", 0x1F);
    ScreenImage image;
    SaveScreen(image);
    FillRect(1, 1, 80, 25, 0xB0, 0x08);
    EXPECT_EQ(backend.CharAt(40, 12), 0xB0);
    RestoreScreen(image);
    EXPECT_EQ(backend.Row(1).substr(0, 5), "hello");
    EXPECT_EQ(backend.CharAt(40, 12), ' ');
}

struct DisplayCase {
    uint8_t code;
    bool colour;
};

TEST(DisplayDetection, CombinationCodes) {
    // The first element names its type so that the list's type can be deduced; the rest can then
    // be bare braces.
    for (const DisplayCase c : {DisplayCase{8, true}, {7, false}, {2, true}, {5, false},
                                {11, false}, {12, true}, {0, false}, {1, false}, {42, true}}) {
        // The backend must stand before DetectDisplay runs, as the code it was built with decides
        // the answer.
        platform::TestBackend backend(c.code);
        DetectDisplay();
        EXPECT_EQ(TheScreen().Display.ColourDisplay, c.colour) << int(c.code);
    }
}

TEST(DisplayDetection, StartUpOnMonochromeAndColour) {
    {
        // Each half has its own scope, so the first backend is gone before the second is built.
        platform::TestBackend backend(7);
        platform::ClearExitActions();
        TheScreen().Colours = ColourScheme{};
        StartScreen();
        ApplyColourScheme();
        EXPECT_EQ(TheScreen().Display.VideoSegment, 0xB000);
        EXPECT_EQ(TheScreen().Colours.ColourRole3, 0x70);
        // Bit 0x20 of the start line hides the cursor.
        EXPECT_TRUE(platform::Cursor().startLine & 0x20);
        ShowCursor(false);
        EXPECT_EQ(platform::Cursor().startLine, 11);
        EXPECT_EQ(platform::Cursor().endLine, 12);
        ShowCursor(true);
        EXPECT_EQ(platform::Cursor().startLine, 10);
    }
    {
        platform::TestBackend backend(8);
        platform::ClearExitActions();
        StartScreen();
        // The colours are not reset before this half, so the monochrome values, such as 0x70 in
        // ColourRole3, have to be replaced here.
        ApplyColourScheme(true);
        EXPECT_EQ(TheScreen().Display.VideoSegment, 0xB800);
        EXPECT_FALSE(TheScreen().Display.GraphicsMode);
        EXPECT_EQ(TheScreen().Colours.ColourRole3, 0x3F);
        EXPECT_EQ(TheScreen().Colours.ColourRole5, 0x0F);
        EXPECT_EQ(TheScreen().Colours.ColourRole10, 0xCE);
        EXPECT_EQ(TheScreen().MenuColours.MenuBarColour, 0x5E);
        // The cursor exit action: a normal cursor comes back at the end.
        platform::SetExitHook([](int code) { throw platform::ProgramEnded{code}; });
        // The hook throws in place of ending the process, which lets the test look at what the
        // exit actions did.
        EXPECT_THROW(platform::ProgramExit(0), platform::ProgramEnded);
        // The hook is global and would otherwise stay set for later tests.
        platform::SetExitHook(nullptr);
        EXPECT_EQ(platform::Cursor().startLine, 6);
        EXPECT_EQ(platform::Cursor().endLine, 7);
        EXPECT_TRUE(backend.shutDown);
    }
}

}  // namespace
