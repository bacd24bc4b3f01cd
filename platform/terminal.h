// The terminal backend: raw-mode input through the decoder, the diff renderer on standard
// output, the bell, mouse reporting, and the terminal restored on every way out. When
// standard output is not a terminal nothing is drawn and the final screen is written as text.
#pragma once

#include <cstddef>

namespace platform {

struct TerminalInfo {
    bool outputIsTerminal;
    bool inputIsTerminal;
    int columns;  // 0 when unknown
    int rows;
};

// What standard input and output are, without starting the backend.
TerminalInfo QueryTerminal();

// TERM names the Linux console, which shows bright foregrounds as bold.
bool LinuxConsoleTerm();

// Writes the whole buffer to Fd, through short writes and interrupts; a failing write ends it
// quietly. Async-signal-safe.
void WriteAll(int fd, const char* data, size_t size);

// Before the backend starts: draw nothing while running and write the final screen as
// plain text at the end, even when standard output is a terminal.
void UsePlainOutput();

// UsePlainOutput when standard output is a terminal of known size smaller than 80 x 25: what
// the converters do, which nobody would see on such a terminal.
void UsePlainOutputWhenSmall();

}  // namespace platform
