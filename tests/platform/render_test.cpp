// The diff renderer: what reaches the terminal for a full screen, a one-row change, the cursor.
#include "platform/render.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

using platform::kVideoBytes;

// Checks what reaches the terminal by examining the strings the renderer builds. A test fills a
// text screen in memory, stored as character and attribute byte pairs, renders it and then
// matches, searches or counts the output. The renderer compares with a RenderState that the caller
// keeps between calls, so a test of a partial update renders once to fill the state, clears the
// string, changes some cells and renders again; without the first call it would get a whole
// screen. The attribute, text and ASCII conversions need no state and are tested directly.
struct Screen {
    uint8_t video[kVideoBytes];
    Screen() {
        for (int i = 0; i < kVideoBytes; i += 2) {
            video[i] = ' ';
            video[i + 1] = 0x07;
        }
    }
    // Coordinates count from 1, as in the terminal's own cursor addressing. Put(80, 25) writes
    // byte (24 * 80 + 79) * 2 = 3998, with the attribute at 3999. x must stay within 1 to 80,
    // since 81 is the first cell of the next row.
    void Put(int x, int y, uint8_t ch, uint8_t attr) {
        video[((y - 1) * 80 + (x - 1)) * 2] = ch;
        video[((y - 1) * 80 + (x - 1)) * 2 + 1] = attr;
    }
    uint8_t* Attr(int x, int y) { return &video[((y - 1) * 80 + (x - 1)) * 2 + 1]; }
};

// The cells a render string writes: every character outside escape sequences.
size_t CellsWritten(const std::string& out) {
    size_t cells = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = out[i];
        if (c == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
            // Both introducer bytes are stepped over first, because '[' itself lies between '@'
            // and '~' and would end the scan at once. In ESC[12;5H the scan stops on H and the
            // outer ++i moves past it.
            i += 2;  // a CSI sequence: parameters and intermediates up to the final byte
            while (i < out.size() && !(out[i] >= '@' && out[i] <= '~')) ++i;
        } else if ((c & 0xC0) != 0x80 && c != '\a') {
            ++cells;
        }
    }
    return cells;
}

TEST(Render, FirstRenderClearsAndDrawsEveryCell) {
    Screen s;
    s.Put(1, 1, 0xC9, 0x1E);
    s.Put(80, 25, 0xBC, 0x1E);
    platform::RenderState state;
    platform::CursorState cursor{0, 0, 0x26, 7};
    std::string out;
    platform::RenderScreen(s.video, cursor, state, out);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(CellsWritten(out), 2000u);
    EXPECT_NE(out.find("\u2554"), std::string::npos);
    EXPECT_NE(out.find("\u255D"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[?25h"), std::string::npos);
}

TEST(Render, NothingChangedSendsNothing) {
    Screen s;
    platform::RenderState state;
    platform::CursorState cursor{};
    std::string out;
    platform::RenderScreen(s.video, cursor, state, out);
    out.clear();
    platform::RenderScreen(s.video, cursor, state, out);
    EXPECT_EQ(out, "");
}

TEST(Render, OneRowAttributeChangeSendsAtMostThatRow) {
    Screen s;
    for (int x = 1; x <= 80; ++x) s.Put(x, 12, static_cast<uint8_t>('A' + x % 26), 0x1A);
    platform::RenderState state;
    platform::CursorState cursor{0, 0, 0x26, 7};
    std::string out;
    platform::RenderScreen(s.video, cursor, state, out);
    for (int x = 5; x <= 60; ++x) *s.Attr(x, 12) = 0x5E;  // the highlight bar moves here
    out.clear();
    platform::RenderScreen(s.video, cursor, state, out);
    EXPECT_LE(CellsWritten(out), 80u);
    // Columns 5 to 60 are 60 - 5 + 1 = 56 cells. Their characters did not change, so an attribute
    // alone is enough to resend a cell.
    EXPECT_EQ(CellsWritten(out), 56u);
    EXPECT_NE(out.find("\x1b[12;5H"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
}

TEST(Render, ShortGapsAreJoinedLongOnesJumped) {
    Screen s;
    platform::RenderState state;
    platform::CursorState cursor{0, 0, 0x26, 7};
    std::string out;
    platform::RenderScreen(s.video, cursor, state, out);
    s.Put(10, 3, 'a', 0x07);
    s.Put(12, 3, 'b', 0x07);  // gap of one: sent as one run
    s.Put(40, 3, 'c', 0x07);  // far: a move
    out.clear();
    platform::RenderScreen(s.video, cursor, state, out);
    // The four are a, the unchanged blank at column 11, b and c.
    EXPECT_EQ(CellsWritten(out), 4u);
    EXPECT_NE(out.find("\x1b[3;10Ha b"), std::string::npos);
    EXPECT_NE(out.find("\x1b[3;40Hc"), std::string::npos);
}

struct SgrCase {
    uint8_t attr;
    bool linux;
    const char* sgr;
};

TEST(Render, AttributesAsSgr) {
    // The low four bits are the foreground, the next three the background, the top bit blinking.
    // VGA and SGR number red and blue the other way round: 0x1E, yellow on blue, gives 93;44, and
    // 0xCE gives 5 for blinking, 93, and 41 for red. With linux set, a bright colour is bold plus
    // the dark one, 1;33.
    const SgrCase cases[] = {
        {0x07, false, "\x1b[0;37;40m"}, {0x1E, false, "\x1b[0;93;44m"},
        {0x4F, false, "\x1b[0;97;41m"}, {0x08, false, "\x1b[0;90;40m"},
        {0x3C, false, "\x1b[0;91;46m"}, {0xCE, false, "\x1b[0;5;93;41m"},
        {0x1E, true, "\x1b[0;1;33;44m"}, {0x70, false, "\x1b[0;30;47m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::AttributeSgr(c.attr, c.linux), c.sgr) << std::hex << int(c.attr);
    }
}

TEST(Render, CursorShapesAndMoves) {
    Screen s;
    platform::RenderState state;
    std::string out;
    platform::RenderScreen(s.video, platform::CursorState{0, 0, 0x26, 7}, state, out);
    out.clear();
    platform::RenderScreen(s.video, platform::CursorState{10, 4, 6, 7}, state, out);
    EXPECT_EQ(out, "\x1b[11;5H\x1b[4 q\x1b[?25h");
    out.clear();
    platform::RenderScreen(s.video, platform::CursorState{10, 4, 5, 7}, state, out);
    EXPECT_EQ(out, "\x1b[11;5H\x1b[2 q\x1b[?25h");
    out.clear();
    platform::RenderScreen(s.video, platform::CursorState{10, 4, 0x25, 7}, state, out);
    EXPECT_EQ(out, "\x1b[?25l");
}

TEST(Render, ScreenAsTextTrimsBlanksAndEmptyRows) {
    Screen s;
    EXPECT_EQ(platform::ScreenAsText(s.video), "");
    s.Put(3, 2, 0xC9, 0x07);
    s.Put(4, 2, 'x', 0x07);
    s.Put(1, 4, 'y', 0x07);
    // Empty rows 1 and 3 are kept because text follows them; those below row 4 are dropped.
    EXPECT_EQ(platform::ScreenAsText(s.video), "\n  \u2554x\n\ny\n");
}

// Where the locale's character set is not UTF-8 the final screen is plain ASCII: a framed
// title reads as a frame of '-', '|' and '+', letters lose their accents, and every cell
// stays one byte, so columns line up.
TEST(Render, ScreenAsAsciiText) {
    Screen s;
    const uint8_t top[] = {0xC9, 0xCD, 0xD1, 0xCD, 0xBB, ' ',  0xDA,
                           0xC4, 0xBF, ' ',  0xB0, 0xB1, 0xB2, 0xDB};
    const uint8_t middle[] = {0xBA, 'C',  0xB3, 0x82, 0xBA, ' ',  0xC3,
                              0xC5, 0xB4, ' ',  0xFE, 0x10, 0x1E, 0x07};
    const uint8_t bottom[] = {0xC8, 0xCD, 0xCF, 0xCD, 0xBC, ' ',  0xC0,
                              0xC1, 0xD9, ' ',  0xDF, 0xDC, 0xDD, 0xA5};
    for (int x = 0; x < 14; ++x) {
        s.Put(x + 1, 1, top[x], 0x1F);
        s.Put(x + 1, 2, middle[x], 0x1F);
        s.Put(x + 1, 3, bottom[x], 0x1F);
    }
    s.Put(80, 2, 0xFF, 0x07);  // a non-breaking space is a blank, trimmed like one
    EXPECT_EQ(platform::ScreenAsText(s.video, platform::TextCharset::kAscii),
              "+-+-+ +-+ .:##\n"
              "|C|e| +++ #>^*\n"
              "+-+-+ +++ --|N\n");
    // Five frame characters of three UTF-8 bytes each make 15.
    EXPECT_EQ(platform::ScreenAsText(s.video).substr(0, 15), "\u2554\u2550\u2564\u2550\u2557");
}

// Every character has a one-byte printable stand-in, and all line drawing is '-', '|' or '+'.
TEST(Render, EveryCharacterHasAPrintableAsciiStandIn) {
    for (unsigned ch = 0; ch < 256; ++ch) {
        const char a = platform::Cp437ToAscii(static_cast<uint8_t>(ch));
        EXPECT_TRUE(a >= 0x20 && a <= 0x7E) << std::hex << ch;
        if (ch >= 0x20 && ch < 0x7F) {
            EXPECT_EQ(a, static_cast<char>(ch));
        }
        if (ch >= 0xB3 && ch <= 0xDA) {
            EXPECT_NE(std::string("-|+").find(a), std::string::npos) << std::hex << ch;
        }
    }
}

// A write that fails leaves nothing counted as shown: the next render redraws the whole screen.
TEST(Render, AFailedSendRedrawsEverythingNextTime) {
    // Writing to a pipe without a reader raises SIGPIPE, which would end the test program; when it
    // is ignored, the write returns an error.
    signal(SIGPIPE, SIG_IGN);
    Screen s;
    platform::RenderState state;
    platform::CursorState cursor{0, 0, 0x26, 7};
    std::string out;
    int broken[2];
    ASSERT_EQ(pipe(broken), 0);
    close(broken[0]);
    platform::RenderScreen(s.video, cursor, state, out);
    EXPECT_FALSE(platform::SendRendered(broken[1], out, state));
    close(broken[1]);
    EXPECT_TRUE(out.empty());
    s.Put(5, 5, 'x', 0x07);
    platform::RenderScreen(s.video, cursor, state, out);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    // One cell changed since the failed send, yet all 2000 go out, because the state must not
    // count cells that never reached the terminal.
    EXPECT_EQ(CellsWritten(out), 2000u);
    int working[2];
    ASSERT_EQ(pipe(working), 0);
    EXPECT_TRUE(platform::SendRendered(working[1], out, state));
    close(working[0]);
    close(working[1]);
    s.Put(6, 5, 'y', 0x07);
    platform::RenderScreen(s.video, cursor, state, out);
    EXPECT_EQ(CellsWritten(out), 1u);
}

}  // namespace
