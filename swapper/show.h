// swapper --show: the screen one target gets on a given day, drawn on the terminal as a
// caller sees it, read from the board without changing any of its files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A screen's bytes as terminal text: CP437 characters as UTF-8, control characters as their
// glyphs except ESC, CR, LF, BS and TAB. With KeepEscapes the ESC [ ... sequences pass as they
// are (the colours show); without, they are left out, CR LF becomes LF and BS and a lone ESC
// show as glyphs. The text ends at the DOS end-of-file mark (0x1A).
std::string ScreenText(std::string_view bytes, bool keepEscapes);

// The whole of "swapper --show TARGET [--date YYYY-MM-DD]"; Args are the words after
// "--show". The exit status.
int RunShow(const std::vector<std::string>& args);
