// What of a screen may be sent to a terminal: what a caller's ANSI terminal acts on for a
// screen (its text, colours, cursor moves and erasing) and nothing else, so that a screen
// shown to the sysop cannot set the terminal's title or clipboard, answer for it, load
// fonts or keys into it, or change its modes. Pure, so that it is tested on its own and
// composes with whatever makes the screen.
#pragma once

#include <string>
#include <string_view>

// Screen (code page 437 bytes, with ANSI escapes) with every escape sequence left out but
// the control sequences ESC [ with plain numeric parameters (digits and ';') that end in
//   m            colours (SGR);
//   A B C D E F G H f d s u
//                cursor moves, and saving and restoring the cursor;
//   J K X        erasing the screen, the line, characters.
// Control strings (OSC, DCS, SOS, PM, APC) go whole, to their end (ESC \, 0x9C, for OSC also
// BEL) or to the end of the text; other escape sequences, a broken or lone ESC and every
// other control sequence go too. All other bytes pass as they are.
std::string TerminalScreen(std::string_view screen);
