// Screen pictures: small screens, each drawn as the board's caller gets it and compared
// pixel for pixel with its golden picture in tests/swapper/pictures (JUBILO_WRITE_GOLDEN=1
// writes them anew, to be looked at before they are kept). The cells that show what could go
// wrong are checked first, by themselves and for the colours they must have whatever the
// golden says: they tell what a case is about, and which part of it went wrong.
#include "swapper/screens/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../support/png.h"

namespace {

using testpng::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 170};
constexpr Rgb kRed{170, 0, 0};
constexpr Rgb kBrightRed{255, 85, 85};
constexpr Rgb kBrightWhite{255, 255, 255};
constexpr Rgb kGrey{170, 170, 170};

// A SAUCE record of an ANSI screen (after the end-of-file byte): Columns wide, with Flags
// (bit 0 iCE colours, bits 1-2 the letter spacing) and font Font.
std::string Sauce(int columns, uint8_t flags, const std::string& font = "IBM VGA") {
    std::string record = "SAUCE00";
    record.resize(128, '\0');
    record[94] = 1;  // character data
    record[95] = 1;  // ANSI
    record[96] = static_cast<char>(columns & 0xff);
    record[97] = static_cast<char>(columns >> 8);
    record[105] = static_cast<char>(flags);
    record.replace(106, font.size(), font);
    return "\x1a" + record;
}

Board BoardOf(uint8_t package) {
    Board board;
    board.config.AnsiFileType.Assign("ANS");
    board.config.AsciiFileType.Assign("ASC");
    board.config.GraphicFileType.Assign("RIP");
    board.config.ClearScreenType = package;
    board.codes = ClearCodesFor(package);
    return board;
}

struct Cell {
    int column;
    int row;
    Rgb background;  // the cell's top left pixel (the fonts leave their top row blank)
};

struct Case {
    std::string golden;  // tests/swapper/pictures/<golden>.png
    uint8_t package;
    std::string name;  // its flavour decides the dressing
    std::string screen;
    int width;
    int height;
    std::vector<Cell> cells;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SwapperPicture, SmallScreensAsTheirGoldens) {
    const std::string eighty(80, 'W');
    const Case cases[] = {
        // Colours: the dressing's reset, then a package's own codes, as ANSI.
        {"wildcat_colours",
         2,
         "HELLO.ASC",
         "plain @1E@yellow on blue@4F@W\r\n",
         640,
         400,
         {{0, 0, kBlack}, {6, 0, kBlue}, {20, 0, kRed}}},
        {"pcboard_colours",
         5,
         "HELLO.ASC",
         "@X1FA@x40B\r\n",
         640,
         400,
         {{0, 0, kBlue}, {1, 0, kRed}}},
        {"renegade_pipes",
         3,
         "HELLO.ASC",
         "|12|17A|20B|04C\r\n",
         640,
         400,
         {{0, 0, kBlue}, {1, 0, kRed}, {2, 0, kRed}}},
        {"telegard_backticks",
         3,
         "HELLO.ASC",
         "`1EA`40B\r\n",
         640,
         400,
         {{0, 0, kBlue}, {1, 0, kRed}, {2, 0, kBlack}}},
        {"synchronet_colours",
         7,
         "HELLO.ASC",
         "\x01"
         "4\x01Y\x01HA\x01NB\x01"
         "1\x01IC\r\n",
         640,
         400,
         {{0, 0, kBlue}, {1, 0, kBlack}, {2, 0, kRed}}},
        {"mystic_pipes",
         8,
         "HELLO.ASC",
         "|14|17A|28B|07|16C\r\n",
         640,
         400,
         {{0, 0, kBlue}, {1, 0, kRed}, {2, 0, kBlack}}},
        {"wwiv_hearts",
         9,
         "HELLO.ASC",
         "\x03"
         "4A\x03"
         "6B\x03"
         "0C\r\n",
         640,
         400,
         {{0, 0, kBlue}, {1, 0, kBlack}, {2, 0, kBlack}}},
        // The board clears the caller's screen itself; the file only resets the colours.
        {"own_clear_reset",
         10,
         "HELLO.ASC",
         "|12|17A\x1b[41mB\r\n",
         640,
         400,
         {{0, 0, kBlue}, {1, 0, kRed}}},
        // Avatar: an attribute, a repeat, a move to row 3 column 5, another attribute.
        {"avatar_codes",
         11,
         "HELLO.ASC",
         "\x16\x01\x1f"
         "A\x19-\x03\x16\x08\x03\x05"
         "B\x16\x01\x40"
         "C\r\n",
         640,
         400,
         {{0, 0, kBlue}, {3, 0, kBlue}, {4, 0, kBlack}, {4, 2, kBlue}, {5, 2, kRed}}},
        // Another package's codes are drawn as they stand.
        {"codes_of_another",
         6,
         "HELLO.ASC",
         "@X1F|17@1E@%CL@CLS@\r\n",
         640,
         400,
         {{0, 0, kBlack}, {3, 0, kBlack}}},
        // CP437 glyphs, and the ANSI flavour's reset (bold: bright) after the clear code.
        {"glyphs",
         2,
         "HELLO.ANS",
         "\xdb\xb0\xb1\xb2\xc9\xcd\xbb\x03 \x82\r\n",
         640,
         400,
         {{0, 0, kBrightWhite}, {1, 0, kBlack}, {4, 0, kBlack}, {7, 0, kBlack}}},
        // Cursor moves: absolute, then back up and to the right.
        {"cursor_moves",
         4,
         "HELLO.ANS",
         "A\x1b[5;10HB\x1b[2A\x1b[3CC\r\n",
         640,
         400,
         {{0, 0, kBlack}, {9, 4, kBlack}, {13, 2, kBlack}, {1, 0, kBlack}}},
        // Wrap at column 80: the 81st character begins the next row.
        {"wrap_at_80",
         1,
         "HELLO.ANS",
         eighty + "X\r\n",
         640,
         400,
         {{79, 0, kBlack}, {0, 1, kBlack}, {1, 1, kBlack}}},
        // Blink: a plain red background, with the SAUCE record's iCE flag a bright one.
        {"blink", 1, "HELLO.ANS", "\x1b[5;41mB\x1b[0m\r\n", 640, 400, {{0, 0, kRed}}},
        {"ice_colours",
         1,
         "HELLO.ANS",
         "\x1b[5;41mB\x1b[0m\r\n" + Sauce(80, 0x01),
         640,
         400,
         {{0, 0, kBrightRed}}},
        // SAUCE: 9 pixels a letter (the box line runs through the ninth), 40 columns.
        {"sauce_nine_pixels",
         1,
         "HELLO.ANS",
         "\xc4\xc4\xc4\r\n" + Sauce(80, 0x04),
         720,
         400,
         {{0, 0, kBlack}, {1, 0, kBlack}}},
        {"sauce_forty_columns",
         1,
         "HELLO.ANS",
         std::string(41, 'F') + "\r\n" + Sauce(40, 0),
         320,
         400,
         {{39, 0, kBlack}, {0, 1, kBlack}}},
        // The end-of-file byte ends the screen: nothing after it is drawn.
        {"end_of_file",
         1,
         "HELLO.ANS",
         "A\x1a\x1b[41mAFTER\r\nMORE\r\n",
         640,
         400,
         {{0, 0, kBlack}, {1, 0, kBlack}, {0, 1, kBlack}}},
        // Taller than a screen: as many rows as it has.
        {"thirty_rows",
         1,
         "HELLO.ANS",
         [] {
             std::string s;
             for (int n = 1; n <= 30; ++n) s += std::to_string(n) + "\r\n";
             return s;
         }(),
         640,
         480,
         {{0, 29, kBlack}, {0, 0, kBlack}}},
    };
    const bool write = std::getenv("JUBILO_WRITE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        std::string png;
        std::string error;
        ASSERT_EQ(ScreenPicture(c.screen, c.name, BoardOf(c.package), png, error),
                  platform::PictureResult::Drawn)
            << error;
        const std::string path =
            std::string(JUBILO_SOURCE_DIR) + "/tests/swapper/pictures/" + c.golden + ".png";
        if (write) std::ofstream(path, std::ios::binary) << png;
        testpng::Picture picture;
        testpng::Picture golden;
        ASSERT_TRUE(testpng::Decode(png, picture));
        ASSERT_TRUE(testpng::Decode(ReadWhole(path), golden)) << path;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        ASSERT_EQ(golden.width, picture.width);
        ASSERT_EQ(golden.height, picture.height);
        const int cellWidth = c.width == 720 ? 9 : 8;
        for (const Cell& cell : c.cells) {
            const int x0 = cell.column * cellWidth;
            const int y0 = cell.row * kPictureRowPixels;
            EXPECT_EQ(picture.At(x0, y0), cell.background)
                << "cell " << cell.column << "," << cell.row;
            int differing = 0;
            for (int y = y0; y < y0 + kPictureRowPixels; ++y) {
                for (int x = x0; x < x0 + cellWidth; ++x) {
                    differing += picture.At(x, y) != golden.At(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0) << "cell " << cell.column << "," << cell.row
                                    << ": pixels unlike the golden picture";
        }
        // Then the whole picture: the first pixel unlike the golden, and how many are.
        int differing = 0;
        int first = -1;
        for (size_t n = 0; n < picture.pixels.size(); ++n) {
            if (picture.pixels[n] == golden.pixels[n]) continue;
            if (first < 0) first = static_cast<int>(n);
            ++differing;
        }
        EXPECT_EQ(differing, 0) << "pixels unlike the golden picture, the first at x "
                                << first % picture.width << ", y " << first / picture.width
                                << " (cell " << first % picture.width / cellWidth << ","
                                << first / picture.width / kPictureRowPixels << ")";
    }
}

TEST(SwapperPicture, SauceRecordRead) {
    const std::string text = "ART\r\n";
    const SauceInfo plain = ReadSauce(text);
    EXPECT_FALSE(plain.present);
    EXPECT_EQ(plain.textEnd, text.size());
    const SauceInfo ice = ReadSauce(text + Sauce(132, 0x05, "IBM VGA 850"));
    EXPECT_TRUE(ice.present);
    EXPECT_EQ(ice.textEnd, text.size() + 1);  // the end-of-file byte stays, the record goes
    EXPECT_EQ(ice.columns, 132);
    EXPECT_TRUE(ice.iceColours);
    EXPECT_EQ(ice.bits, 9);
    EXPECT_NE(ice.font, 0);
    // A comment block before the record is no part of the screen either.
    std::string withComment = Sauce(80, 0);
    withComment[1 + 104] = 1;
    withComment = text + "\x1a" + "COMNT" + std::string(64, 'c') + withComment.substr(1);
    EXPECT_EQ(ReadSauce(withComment).textEnd, text.size() + 1);
    // A font of no code page the library has, and data that is no character screen.
    EXPECT_EQ(ReadSauce(text + Sauce(80, 0, "Amiga Topaz 1")).font, 0);
    std::string binary = text + Sauce(160, 0x01);
    binary[binary.size() - 128 + 94] = 5;
    EXPECT_EQ(ReadSauce(binary).columns, 0);
    EXPECT_FALSE(ReadSauce(binary).iceColours);
    // Shorter than a record: none.
    EXPECT_FALSE(ReadSauce("SAUCE00").present);
    // Its texts without the blanks and NULs that pad them, whatever the data type.
    std::string credits = binary;
    const size_t at = credits.size() - 128;
    std::string title = "Caf\x82 <Night>";
    title.resize(35, ' ');
    credits.replace(at + 7, 35, title);
    credits.replace(at + 42, 20, std::string("A. Artist") + std::string(11, '\0'));
    credits.replace(at + 82, 8, "19940615");
    const SauceText said = ReadSauce(credits).text;
    EXPECT_EQ(said.title, "Caf\x82 <Night>");
    EXPECT_EQ(said.author, "A. Artist");
    EXPECT_EQ(said.group, "");
    EXPECT_EQ(said.date, "19940615");
}

TEST(SwapperPicture, EmptyScreenIsABlankScreen) {
    // Empty, or holding nothing the library draws (and not dressed).
    const std::pair<const char*, uint8_t> screens[] = {{"", 2}, {"\x1b]0;title\x07\x1b[?25l", 1}};
    for (const auto& [screen, package] : screens) {
        std::string png;
        std::string error;
        ASSERT_EQ(ScreenPicture(screen, "HELLO.ANS", BoardOf(package), png, error),
                  platform::PictureResult::Drawn)
            << error;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(platform::PngSize(png, width, height));
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 400);
    }
}

TEST(SwapperPicture, TooLargeIsSaidSo) {
    std::string png;
    std::string error;
    EXPECT_EQ(ScreenPicture("top\r\n\x1b[57000Bbottom\r\n", "HELLO.ANS", BoardOf(2), png, error),
              platform::PictureResult::TooLarge);
    EXPECT_EQ(error, "too large: more than 2000 rows");
    EXPECT_TRUE(png.empty());
}

TEST(SwapperPicture, NumberedFileNames) {
    EXPECT_EQ(NumberedFileName("welcome.png", 2), "welcome-2.png");
    EXPECT_EQ(NumberedFileName("out/a.b/shot", 1), "out/a.b/shot-1");
    EXPECT_EQ(NumberedFileName("out/.hidden", 3), "out/.hidden-3");
    EXPECT_EQ(NumberedFileName("x.tar.png", 10), "x.tar-10.png");
}

}  // namespace
