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
    int columns = 80;         // where the text wraps
    int bits = 8;             // pixels per character cell across: 8, or 9 (VGA letter spacing)
    bool iceColours = false;  // blink shown as a bright background
    uint8_t font = 1;         // the library's font number (1: code page 437, 16 pixels high)
};

enum class PictureResult {
    Drawn,
    NoLibrary,  // the library cannot be loaded: Error names it and its package
    Failed,     // the library refused the text: Error says why
};

// Whether the library can be loaded; when not, Error is the line to show.
bool PictureLibraryLoads(std::string& error);

// Draws Ansi into Png. The text ends at the DOS end-of-file byte (0x1A); the picture is as
// many rows high as the text reaches (an empty text gives none: Failed).
PictureResult DrawAnsiPicture(std::string_view ansi, const PictureOptions& options,
                              std::string& png, std::string& error);

// The width and height of a PNG picture, from its header. False when Png is no PNG.
bool PngSize(std::string_view png, int& width, int& height);

}  // namespace platform
