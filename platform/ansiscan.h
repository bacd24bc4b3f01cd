// A screen's text cut into the pieces an ANSI terminal parses it into: runs of text, control
// sequences (ESC [ ...), other escape sequences, and control strings (OSC, DCS, SOS, PM and
// APC), so that a program can keep what it means to send and drop the rest. Pure: the
// text is code page 437, in which the bytes 0x80 to 0x9F are letters, not C1 controls; only
// a control string's end is also seen in 0x9C (the 8-bit string terminator).
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

enum class AnsiPieceKind {
    Text,             // bytes up to the next ESC (none of them an ESC)
    ControlSequence,  // ESC [, parameter bytes 0x30-0x3F, intermediates 0x20-0x2F, a final
                      // byte 0x40-0x7E
    Escape,           // ESC, intermediates 0x20-0x2F and a final byte 0x30-0x7E
    ControlString,    // ESC ] (OSC), ESC P (DCS), ESC X (SOS), ESC ^ (PM) or ESC _ (APC), its
                      // content and its end: ESC \ or 0x9C, for OSC also BEL; CAN ends it too
                      // (and is part of it), as do SUB and an ESC that begins something else
                      // (not part of it), and so does the end of the text
    Broken,           // an ESC (and what follows it up to a byte that cannot belong to it, or
                      // the end of the text) that begins no whole sequence
};

struct AnsiPiece {
    AnsiPieceKind kind = AnsiPieceKind::Text;
    size_t end = 0;               // one past the piece's last byte
    std::string_view parameters;  // of a control sequence: the bytes between ESC [ and the
                                  // final byte (intermediates included)
    char final = '\0';            // of a control sequence or an escape sequence
};

// The piece of Text that begins at At (less than the text's size).
AnsiPiece ScanAnsiPiece(std::string_view text, size_t at);

// Whether a control sequence's Parameters are plain numbers: digits and ';' alone, without
// the private markers and the intermediates that make it another sequence.
bool PlainParameters(std::string_view parameters);

}  // namespace platform
