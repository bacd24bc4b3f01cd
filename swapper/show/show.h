// swapper --show: the screen one target gets on a given day, drawn on the terminal as a
// caller sees it, read from the board without changing any of its files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "swapper/board.h"
#include "swapper/options.h"

// A screen's bytes as terminal text: CP437 characters as UTF-8, control characters as their
// glyphs except ESC, CR, LF, BS and TAB. With KeepEscapes the ESC [ ... sequences pass as they
// are (the colours show); without, they are left out, CR LF becomes LF and BS and a lone ESC
// show as glyphs. The text ends at the DOS end-of-file mark (0x1A).
std::string ScreenText(std::string_view bytes, bool keepEscapes);

// Screen Bytes, named Name on Board, dressed exactly as the daily run writes it into its
// display file (ScreenDressing), or as it is when the run leaves it undressed.
std::string DressedForShow(std::string_view bytes, const std::string& name, const Board& board);

// A dressed screen as --show draws it: without the package's clear-screen code at its front
// (the screen is drawn below what the terminal holds), the package's colour codes as the
// ANSI sequences the caller's terminal receives; for a terminal only what it acts on for a
// screen (TerminalScreen), and then ScreenText (Terminal: KeepEscapes).
std::string ShownScreen(std::string_view dressed, const Board& board, bool terminal);

// swapper --show TARGET [--date YYYY-MM-DD] [--png FILE]: the exit status.
int RunShow(const SwapperCommand& command);
