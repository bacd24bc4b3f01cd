// The terminal renderer: turns the 80 x 25 video image and the cursor into the bytes that
// bring a terminal from what it shows to what video memory holds, sending only changed cells.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bios.h"
#include "platform/terminfo.h"

namespace platform {

// How a terminal shows attributes and characters, from its description and the locale.
struct Rendition {
    // No colours (fewer than 8, or NO_COLOR): each attribute shown as normal, bold, reverse,
    // underline and blink, with the terminal's own strings for them.
    bool monochrome = false;
    std::string sgr0, bold, rev, smul, blink;
    Glyphs glyphs;
};

// The rendition of a terminal: Caps and the locale's Codeset; Monochrome as the backend chose.
Rendition MakeRendition(const TerminalCaps& caps, const std::string& codeset, bool monochrome);

struct RenderState {
    bool valid = false;                    // false: the next render redraws everything
    bool linuxConsole = false;             // bright foregrounds as bold (TERM=linux)
    const Rendition* rendition = nullptr;  // nullptr: colours and UTF-8
    uint8_t shown[kVideoBytes]{};          // what the terminal shows
    CursorState cursor{};                  // the cursor the terminal shows
    int attr = -1;                         // the attribute of the last SGR sent (-1: unknown)
    bool lineDrawing = false;              // the terminal's line-drawing set is on
};

// The SGR sequence for a DOS attribute byte.
std::string AttributeSgr(uint8_t attr, bool linuxConsole);
// The sequence of a DOS attribute byte on a terminal without colours: a monochrome display's
// rendition (background other than black reversed, bright foregrounds bold, blue on black
// underlined, blink as blink), so that a highlight bar stays visible.
std::string MonochromeSgr(uint8_t attr, const Rendition& rendition);

// Appends to Out what brings the terminal from State to Video and Cursor, and updates State.
// Appends nothing when nothing changed.
void RenderScreen(const uint8_t* video, const CursorState& cursor, RenderState& state,
                  std::string& out);

// True when the cursor shape means hidden (bit 5 of the start line).
inline bool CursorHidden(const CursorState& c) { return (c.startLine & 0x20) != 0; }
// True for the big (insert-mode) shape: three scan lines or more.
inline bool CursorBig(const CursorState& c) { return c.endLine >= c.startLine + 2; }

// Writes Out to Fd and empties it. When the write fails, State is marked invalid: no cell that
// may not have reached the terminal counts as shown, and the next render redraws everything.
bool SendRendered(int fd, std::string& out, RenderState& state);

// The character set of plain text: UTF-8, or ASCII where the locale's is not UTF-8.
enum class TextCharset { kUtf8, kAscii };

// The plain ASCII stand-in of a code page 437 character: printable ASCII as itself, line
// drawing as '-', '|' and '+', shades and blocks as '.', ':', '#', '-' and '|', letters with
// accents as the bare letter, other glyphs as a look-alike or '?'.
char Cp437ToAscii(uint8_t ch);

// The screen as plain text: rows of UTF-8 (or ASCII), trailing blanks trimmed, trailing empty
// rows dropped.
std::string ScreenAsText(const uint8_t* video, TextCharset charset = TextCharset::kUtf8);
// The same in the character set Glyphs writes (its line drawing unused).
std::string ScreenAsText(const uint8_t* video, const Glyphs& glyphs);

}  // namespace platform
