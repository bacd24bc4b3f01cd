// ANSI text drawn as a PNG picture, as a PC's colour text screen shows it, by libansilove
// (the PC palette, its built-in code-page fonts 16 pixels high). The library and the
// dozen image libraries it brings are loaded only when a picture is first asked for: the
// daily run never maps them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The library's file name, and the Debian package that has it.
inline constexpr char kPictureLibraryName[] = "libansilove.so.1";
inline constexpr char kPictureLibraryPackage[] = "libansilove1";

struct PictureOptions {
    int columns = 80;         // where the text wraps: 1 to kPictureMaxColumns
    int bits = 8;             // pixels per character cell across: 8, or 9 (VGA letter spacing)
    bool iceColours = false;  // blink shown as a bright background
    uint8_t font = 1;         // the library's font number (1: code page 437, 16 pixels high)
};

enum class PictureResult {
    Drawn,
    NoLibrary,  // the library cannot be loaded: Error names it and its package
    Failed,     // the library refused the text: Error says why
    TooLarge,   // the picture would be beyond its bounds: Error says which ("too large: ...")
};

// The bounds of a picture, whatever the text: its rows of text, its width in columns, and
// the memory drawing it may take (the picture itself, the library's record of every
// character it draws, the text it is given and the PNG it makes).
inline constexpr int kPictureMaxRows = 2000;
inline constexpr int kPictureMaxColumns = 255;
inline constexpr uint64_t kPictureMaxBytes = 48 * 1024 * 1024;

// The text the library is given for Ansi, and what drawing it takes. The text is Ansi up to
// its end-of-file byte (0x1A) as a caller's ANSI terminal takes it: the control sequences of
// colours (m, and the 24-bit colours of t), of cursor moves (A B C D H f s u) and of erasing
// the screen (2J, which also starts the library's drawing anew) are kept, with their numbers
// clamped to the picture (a move down or to a row at most one row beyond its last, a column
// within its width, at least 1 each) and a long colour sequence cut into several the library
// takes whole; every other escape sequence and control string is left out. The rows are
// those the library draws, counted as it counts them (a character beyond the width begins
// the next row; a tab is 8 columns on); nothing is allocated by any number in the text.
struct PictureText {
    std::string text;       // what the library is given; empty when the picture is too large
    int rows = 0;           // the picture's rows of text
    uint64_t bytes = 0;     // the memory drawing it takes, at most
    std::string tooLarge;   // empty, or why it is too large ("more than 2000 rows")
};
PictureText PreparePictureText(std::string_view ansi, const PictureOptions& options);

// Whether the library can be loaded; when not, Error is the line to show.
bool PictureLibraryLoads(std::string& error);

// Draws Ansi into Png, as PreparePictureText gives it to the library: the picture is as many
// rows high as the text reaches (an empty text gives none: Failed), and one beyond the
// bounds is not drawn (TooLarge).
PictureResult DrawAnsiPicture(std::string_view ansi, const PictureOptions& options,
                              std::string& png, std::string& error);

// The library's font number of a SAUCE record's font name ("IBM VGA", the font of code page
// 437, or "IBM VGA" and a code page the library has: "IBM VGA 850"; trailing spaces and NULs
// of the record's field do not count); 0 for any other name.
uint8_t PictureFontNamed(std::string_view sauceFontName);

// The width and height of a PNG picture, from its header. False when Png is no PNG.
bool PngSize(std::string_view png, int& width, int& height);

}  // namespace platform
