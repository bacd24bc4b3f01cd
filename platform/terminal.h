// What a program may ask of the terminal before the library starts: what standard input and
// output are, and whether the screen is drawn or written as plain text at the end. The
// terminal backend itself (raw mode, the renderer, signals) stays inside platform/.
#pragma once

#include <string>

namespace platform {

struct TerminalInfo {
    bool outputIsTerminal;
    bool inputIsTerminal;
    int columns;  // 0 when unknown
    int rows;
    // Output a terminal whose description says it can place the cursor (TERM=dumb cannot).
    bool placesCursor = true;
    std::string term{};  // TERM, where output is a terminal
};

// Whether standard output is a terminal.
bool StandardOutputIsTerminal();

// What standard input and output are, without starting the backend.
TerminalInfo QueryTerminal();

// Before the backend starts: draw nothing while running and write the final screen as
// plain text at the end, even when standard output is a terminal.
void UsePlainOutput();

// UsePlainOutput when standard output is a terminal of known size smaller than 80 x 25, or one
// that cannot place the cursor: what the converters do, which nobody would see on such a
// terminal.
void UsePlainOutputWhenSmall();

}  // namespace platform
