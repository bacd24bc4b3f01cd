// Two conventions of the PC's text that the screens, the terminal renderer and the pictures
// share: the DOS end-of-file mark, and the PC's numbering of the eight colours.
#pragma once

#include <cstdint>

namespace platform {

// The DOS end-of-file mark (Ctrl-Z, SUB): a text file ends at the first one, whatever follows
// (a SAUCE record, padding).
inline constexpr char kDosEndOfFile = '\x1a';

// The PC numbers the colours 0 to 7 blue first (1 blue, 4 red), ANSI red first (1 red,
// 4 blue): the ANSI number of a PC colour is its bits 0 and 2 swapped, and so the PC number of
// an ANSI colour is the same table's entry.
inline constexpr uint8_t kAnsiColourOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI colour of PC colour Colour (the low three bits), and the PC colour of ANSI colour
// Colour (0 to 7).
constexpr int AnsiColourOfPc(int colour) {
    return kAnsiColourOfPc[colour & 7];
}
constexpr int PcColourOfAnsi(int colour) {
    return kAnsiColourOfPc[colour & 7];
}

}  // namespace platform
