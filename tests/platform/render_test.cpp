// The diff renderer: what reaches the terminal for a full screen, a one-row change, the cursor.
#include "platform/render.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::kVideoBytes;

struct Screen {
    uint8_t video[kVideoBytes];
    Screen() {
        for (int i = 0; i < kVideoBytes; i += 2) {
            video[i] = ' ';
            video[i + 1] = 0x07;
        }
    }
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
    EXPECT_EQ(platform::ScreenAsText(s.video), "\n  \u2554x\n\ny\n");
}

}  // namespace
