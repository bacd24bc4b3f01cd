// The screen for a terminal.
#include "swapper/show/terminal_screen.h"

#include <cstring>

#include "platform/ansiscan.h"

// Cuts the screen into consecutive pieces with ScanAnsiPiece and copies the kept ones unchanged,
// in order, so the result is never longer than the input.
std::string TerminalScreen(std::string_view screen) {
    static constexpr char kKept[] = "mABCDEFGHfdsuJKX";
    std::string out;
    out.reserve(screen.size());
    for (size_t at = 0; at < screen.size();) {
        const platform::AnsiPiece piece = platform::ScanAnsiPiece(screen, at);
        // Both tests must hold: ESC [ 2 J passes, while ESC [ ? 2 J ends in a listed letter but
        // fails on its parameters.
        const bool kept =
            piece.kind == platform::AnsiPieceKind::Text ||
            (piece.kind == platform::AnsiPieceKind::ControlSequence &&
             std::strchr(kKept, piece.final) != nullptr && platform::PlainParameters(piece.parameters));
        if (kept) out.append(screen.substr(at, piece.end - at));
        // Dropped pieces are stepped over whole, so their inner bytes never come out as text.
        at = piece.end;
    }
    return out;
}
