// The pieces of a screen's text, as a VT-style parser cuts them.
#include "platform/ansiscan.h"

#include <cstdint>

namespace platform {
namespace {

constexpr uint8_t kBel = 0x07;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1a;
constexpr uint8_t kEsc = 0x1b;
constexpr uint8_t kStringTerminator = 0x9c;

// Plain char may be signed, and 0x9C would then be negative and never match the constants above.
uint8_t At(std::string_view text, size_t i) {
    return static_cast<uint8_t>(text[i]);
}

bool Between(uint8_t c, uint8_t low, uint8_t high) {
    return c >= low && c <= high;
}

// The end of the control string whose opening ESC and letter (Opener) are at At.
size_t StringEnd(std::string_view text, size_t at, char opener) {
    for (size_t i = at + 2; i < text.size(); ++i) {
        const uint8_t c = At(text, i);
        if (c == kEsc) return i + 1 < text.size() && text[i + 1] == '\\' ? i + 2 : i;
        if (c == kStringTerminator || c == kCan || (c == kBel && opener == ']')) return i + 1;
        if (c == kSub) return i;
    }
    return text.size();
}

}  // namespace

// Every path sets an end beyond At, so a caller that goes on from each piece's end reaches the end
// of the text.
AnsiPiece ScanAnsiPiece(std::string_view text, size_t at) {
    AnsiPiece piece;
    if (At(text, at) != kEsc) {
        const size_t next = text.find(static_cast<char>(kEsc), at);
        piece.end = next == std::string_view::npos ? text.size() : next;
        return piece;
    }
    // Broken holds until a final byte is found, so a sequence cut short needs no case of its own.
    piece.kind = AnsiPieceKind::Broken;
    if (at + 1 >= text.size()) {
        piece.end = text.size();
        return piece;
    }
    const char opener = text[at + 1];
    const uint8_t second = static_cast<uint8_t>(opener);
    if (opener == '[') {
        size_t i = at + 2;
        while (i < text.size() && Between(At(text, i), 0x20, 0x3f)) ++i;
        piece.end = i;
        if (i < text.size() && Between(At(text, i), 0x40, 0x7e)) {
            piece.kind = AnsiPieceKind::ControlSequence;
            // For ESC [ 1 ; 3 1 m at 0, i stops at 6: the parameters are "1;31" and the end is 7.
            piece.parameters = text.substr(at + 2, i - at - 2);
            piece.final = text[i];
            piece.end = i + 1;
        }
        return piece;
    }
    // Tested before the general escapes, whose final bytes include these five letters and would
    // end the piece after two bytes, leaving the string's content as text.
    if (opener == ']' || opener == 'P' || opener == 'X' || opener == '^' || opener == '_') {
        piece.kind = AnsiPieceKind::ControlString;
        piece.end = StringEnd(text, at, opener);
        return piece;
    }
    if (Between(second, 0x20, 0x7e)) {
        // Starts at the second byte, which may itself be the final one: ESC 7 ends at 2, ESC ( B
        // at 3.
        size_t i = at + 1;
        while (i < text.size() && Between(At(text, i), 0x20, 0x2f)) ++i;
        piece.end = i;
        if (i < text.size() && Between(At(text, i), 0x30, 0x7e)) {
            piece.kind = AnsiPieceKind::Escape;
            piece.final = text[i];
            piece.end = i + 1;
        }
        return piece;
    }
    piece.end = at + 1;  // a lone ESC: the byte after it is read anew
    return piece;
}

// Empty parameters count as plain, as in ESC [ m.
bool PlainParameters(std::string_view parameters) {
    for (char c : parameters) {
        if ((c < '0' || c > '9') && c != ';') return false;
    }
    return true;
}

}  // namespace platform
