// A board screen as a picture: the screen as the caller receives it (dressed by the daily
// run, the board package's codes expanded) drawn as the caller's ANSI terminal shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/picture.h"
#include "platform/safefile.h"
#include "swapper/board.h"

// The picture's rows: never fewer than a screen's.
constexpr int kPictureMinRows = 25;
constexpr int kPictureRowPixels = 16;

// The texts of a SAUCE record, in code page 437 as the record holds them, without the blanks
// and NULs that pad its fields: empty where it says nothing.
struct SauceText {
    std::string title;   // 35 bytes
    std::string author;  // 20 bytes
    std::string group;   // 20 bytes
    std::string date;    // 8 bytes, "CCYYMMDD" when the record keeps its form
};

// What a screen's SAUCE record (the 128 bytes at its end that begin "SAUCE00", after its
// comment block, if any) says about it and about drawing it.
struct SauceInfo {
    bool present = false;
    SauceText text;
    size_t textEnd = 0;       // the screen's own bytes end here (the whole screen without one)
    int columns = 0;          // its width (0: not said)
    bool iceColours = false;  // blink means a bright background
    int bits = 0;             // 9: VGA letter spacing; 8: eight pixels; 0: not said
    uint8_t font = 0;         // the library's number of the font it names (0: not one of them)
};

SauceInfo ReadSauce(std::string_view screen);

// The text and the drawing options of screen Bytes, named Name on Board: the
// SAUCE record taken off and followed (a width of 1 to 255 columns, iCE colours, the letter
// spacing, an "IBM VGA" font of a code page), the daily run's dressing of its flavour put on
// with the board's codes (ending the text at the end-of-file byte) and the package's codes
// in ANSI. Bytes are
// taken over and let go once dressed, so that a large screen is not held three times.
struct ScreenDrawing {
    std::string ansi;
    platform::PictureOptions options;
};
ScreenDrawing DrawingOf(std::string bytes, const std::string& name, const Board& board);

// The PNG picture of screen Bytes, named Name on Board: DrawingOf drawn, at least
// kPictureMinRows rows high.
platform::PictureResult ScreenPicture(std::string bytes, const std::string& name,
                                      const Board& board, std::string& png,
                                      std::string& error);

// Writes Bytes as the output file at host path Host, as platform::WriteNamedOutput does: "-"
// is standard output, a device, FIFO or socket (or a link to one) is written into, a file is
// replaced whole (or stays as it was). Way receives how. Empty, or the line that says why not.
std::string WriteOutputFile(const std::string& host, std::string_view bytes,
                            platform::OutputWay* way = nullptr);

// The file name of picture Number (1 on) of a random target's pictures: Number put in front
// of File's extension ("welcome.png" -> "welcome-2.png"; "shot" -> "shot-2").
std::string NumberedFileName(const std::string& file, int number);
