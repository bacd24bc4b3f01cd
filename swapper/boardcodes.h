// The board packages' own codes in a screen, as the board expands them before the caller
// sees the screen: the clear-screen code of the package and the colour codes its screens
// carry, turned into the ANSI sequences a caller's terminal receives. Pure, so that it is
// tested and fuzzed on its own; the pictures of the screens are drawn from its output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The clear-screen code of a board package and the colour reset put behind it in plain-text
// screens: the codes the run dresses display files with.
struct ClearCodes {
    std::string Clear;
    std::string ColourReset;
};

// The codes of ClearScreenType Type (JUBILO.INI's numbering), the one rule of a package's
// codes: a board's (Board::codes) are these; 0 and any value above 6 give "@CLS@" alone.
ClearCodes ClearCodesFor(uint8_t type);

// Screen with the codes of package ClearScreenType (JUBILO.INI's numbering) in ANSI:
//   every package's clear-screen code (as ClearCodesFor gives it) -> ESC "[2J" ESC "[H";
//   2 Wildcat-style "@bf@" and 4, 5 "@Xbf" (X in either case): background b and foreground
//     f in hex -> ESC "[0;...m" (f of 8 and more bold, b of 8 and more blink);
//   3 Renegade-style "|00".."|15" foreground, "|16".."|23" background, "|24".."|31" the
//     background with blink -> ESC "[0;...m" of the colours then in force.
// ANSI colour sequences of the screen are followed, so that a pipe code changes only its
// half of the colours. Everything else, other packages' codes too, passes as it stands.
std::string BoardCodesToAnsi(std::string_view screen, uint8_t clearScreenType);
