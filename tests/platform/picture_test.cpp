// The bounds of a picture: the text the library is given, its numbers clamped and every
// sequence it has no use for left out; the rows counted as the library draws them; and a
// picture beyond the rows or the memory it may take refused before anything is drawn.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Shared by two tests: the first compares text, while the last leaves it empty, ignores it and
// holds rows against the drawn picture.
struct Case {
    const char* what;
    std::string ansi;
    std::string text;  // what the library is given
    int rows;
};

TEST(PicturePreparation, NumbersAreClampedAndForeignSequencesLeftOut) {
    // In the first case row 190000 is held at 2001 and the cursor then goes up one, so the '_'
    // lands on row 2000, the last allowed. The thirteen colour numbers are cut into six and seven,
    // pieces of equal length in characters. The escape before the 7 is a literal of its own
    // because a hex escape would take the 7 as another digit. The closing ESC _ is never ended, so
    // its x is left out with it.
    const Case cases[] = {
        {"a move down far beyond the last row goes one row past it",
         "\x1b[190000;1H\x1b[A_", "\x1b[2001;1H\x1b[1A_", 2000},
        {"a column within the width, rows and columns at least 1",
         "\x1b[0;0HA\x1b[1;999HB\x1b[;5HC", "\x1b[1;1HA\x1b[1;80HB\x1b[1;5HC", 1},
        {"moves of at most the width across (at the width, the next sequence wraps)",
         "\x1b[999C\x1b[99999999999999999999DA", "\x1b[80C\x1b[80DA", 2},
        {"a move of no number is a move of one", "\x1b[A\x1b[0B\x1b[;5CA", "\x1b[1A\x1b[1B\x1b[1CA",
         2},
        {"a long colour sequence cut into sequences the library reads whole",
         "\x1b[0;1;5;7;31;42;1;1;1;1;1;1;1mX", "\x1b[0;1;5;7;31;42m\x1b[1;1;1;1;1;1;1mX", 1},
        {"numbers without leading zeros, at most 999", "\x1b[0000000000000031;;123456mX",
         "\x1b[31;;999mX", 1},
        {"control strings, other escapes and other sequences left out",
         "\x1b]0;title\x07\x1bPq#0\x1b\\\x1b[K\x1b[?25l\x1b[6n\x1b" "7\x1b[1$mA\x1b[3J\x1b_x",
         "A", 1},
        {"erasing the screen starts the drawing anew", "1\r\n2\r\n3\x1b[2JA", "1\r\n2\r\n3\x1b[2JA",
         1},
        {"the text ends at the end-of-file byte", "A\r\nB\x1a\r\n\r\nC", "A\r\nB", 2},
    };
    for (const Case& c : cases) {
        // Only the preparation runs here, so these cases need no picture library.
        const PictureText picture = PreparePictureText(c.ansi, PictureOptions{});
        EXPECT_EQ(picture.tooLarge, "") << c.what;
        EXPECT_EQ(picture.text, c.text) << c.what;
        EXPECT_EQ(picture.rows, c.rows) << c.what;
    }
}

// Too large, whatever the numbers: nothing is given to the library.
TEST(PicturePreparation, BeyondTheBoundsIsTooLarge) {
    struct Large {
        const char* what;
        std::string ansi;
        PictureOptions options;
        // The bare reason, as tooLarge holds it; DrawAnsiPicture puts "too large: " before it.
        std::string why;
    };
    PictureOptions wide;
    wide.columns = 4096;  // the library's widest: clamped to 255
    wide.bits = 9;
    // The move and the dot fill 254 of the 255 columns, one short of the wrap. 900 such rows stay
    // below 2000, so it is the memory bound that refuses them.
    const std::string wideRow = "\x1b[253C.\n";  // one row: a full one and a LF make two
    std::string wideRows;
    for (int n = 0; n < 900; ++n) wideRows += wideRow;
    const Large cases[] = {
        {"a move down of 57000 rows", "x\x1b[57000Bx", {}, "more than 2000 rows"},
        {"a move down of more rows than a number holds", "\x1b[99999999999999999999999999B", {},
         "more than 2000 rows"},
        {"a character on the row after the last", "\x1b[190000;1Hx", {}, "more than 2000 rows"},
        {"many moves down and back up", [] {
             // Each pair ends where it began, so the refusal cannot rest on where the cursor
             // finally stands.
             std::string s;
             for (int n = 0; n < 100000; ++n) s += "\x1b[2001B\x1b[2001A";
             return s;
         }(),
         {}, "more than 2000 rows"},
        {"2001 lines", [] {
             // The <= makes 2001 lines, one too many; the tall screen below stops at 2000 and
             // fits.
             std::string s;
             for (int n = 0; n <= 2000; ++n) s += "line\r\n";
             return s;
         }(),
         {}, "more than 2000 rows"},
        {"900 rows 255 columns wide, 9 pixels a letter", wideRows, wide,
         "drawing it would take 49 MiB, more than 48"},
        {"64 MiB of text", std::string(64 << 20, 'x'), {}, "more than 2000 rows"},
        {"64 MiB of colours", [] {
             // Colours draw no character, so the row bound is never reached and the memory bound
             // must refuse. At 5 bytes a sequence the text ends at 67108865 bytes, one over 64
             // MiB.
             std::string s;
             while (s.size() < (64u << 20)) s += "\x1b[31m";
             return s;
         }(),
         {}, "drawing it would take more than 48 MiB"},
    };
    for (const Large& c : cases) {
        const PictureText picture = PreparePictureText(c.ansi, c.options);
        EXPECT_EQ(picture.tooLarge, c.why) << c.what;
        EXPECT_TRUE(picture.text.empty()) << c.what;
        std::string png;
        std::string error;
        // Without the library the drawing checks are skipped, but the preparation checks above
        // have still run.
        if (std::string why; PictureLibraryLoads(why)) {
            EXPECT_EQ(DrawAnsiPicture(c.ansi, c.options, png, error), PictureResult::TooLarge)
                << c.what;
            EXPECT_EQ(error, "too large: " + c.why) << c.what;
            EXPECT_TRUE(png.empty()) << c.what;
        }
    }
    // Within the bounds: the widest screen on a screen's rows, a screen of 2000 rows.
    const PictureText wideScreen = PreparePictureText(wideRows.substr(0, 25 * wideRow.size()), wide);
    EXPECT_EQ(wideScreen.tooLarge, "");
    // Each row is 8 bytes, so the 200 taken are 25 whole rows; the LF after the last one adds no
    // row.
    EXPECT_EQ(wideScreen.rows, 25);
    std::string tall;
    for (int n = 0; n < 2000; ++n) tall += "line\r\n";
    const PictureText tallScreen = PreparePictureText(tall, PictureOptions{});
    EXPECT_EQ(tallScreen.tooLarge, "");
    EXPECT_EQ(tallScreen.rows, 2000);
    EXPECT_LE(tallScreen.bytes, kPictureMaxBytes);
}

// The rows counted are the rows the library draws.
TEST(PicturePreparation, RowsAreTheLibrarysRows) {
    std::string why;
    // Unlike the test above, this one fails without the library: there would be nothing to compare
    // the count with.
    ASSERT_TRUE(PictureLibraryLoads(why)) << why;
    const std::string eighty(80, 'W');
    // Ten tabs reach column 80, so the X after them wraps to row 2; a tab from column 76 passes
    // the width instead, and the twelve X after it stay on row 1.
    const Case cases[] = {
        {"the 81st character begins the next row", eighty + "X", "", 2},
        {"a line of 80 and its CR LF: the CR begins the next row, the LF another",
         eighty + "\r\nX", "", 3},
        {"a lone CR goes nowhere", "abc\rdefghij", "", 1},
        {"a tab is 8 columns on", "\t\t\t\t\t\t\t\t\t\tX", "", 2},
        {"a tab beyond the width never wraps", "\x1b[1;76H\tXXXXXXXXXXXX", "", 1},
        {"a move across stops at the width, and the next character wraps", "\x1b[85CX", "", 2},
        {"at the width, the next sequence wraps too", "\x1b[80C\x1b[1DX", "", 2},
        {"a move down draws no row", "X\x1b[5B", "", 1},
        {"a restored cursor survives erasing", "\x1b[3;1H\x1b[s\x1b[2J\x1b[uX", "", 3},
        {"erasing forgets the rows before", "1\n2\n3\n4\x1b[2JX", "", 1},
        {"24-bit colours", "\x1b[1;255;0;0tX\r\nY", "", 2},
    };
    for (const Case& c : cases) {
        const PictureText picture = PreparePictureText(c.ansi, PictureOptions{});
        std::string png;
        std::string error;
        // An assertion, since without a drawn picture there is no size to read below.
        ASSERT_EQ(DrawAnsiPicture(c.ansi, PictureOptions{}, png, error), PictureResult::Drawn)
            << c.what << ": " << error;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(PngSize(png, width, height)) << c.what;
        EXPECT_EQ(picture.rows, c.rows) << c.what;
        // A row is 16 pixels high with the default options, so 3 rows must give 48. The count and
        // the height are held to the same number, which shows that they agree; the width is read
        // but not compared.
        EXPECT_EQ(height, c.rows * 16) << c.what;
    }
}

}  // namespace
}  // namespace platform
