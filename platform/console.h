// The console stream of an unattended program: its progress lines written one after another
// below a title, scrolling in a terminal, and as clean text lines in a log without one.
#pragma once

#include <string>

namespace platform {

// Before the backend starts: the program writes console lines. The terminal is left in its
// own (cooked) mode, no key or mouse input is read, and at the end nothing is redrawn: what
// the lines left on the terminal stays. Without a terminal no final screen is written. A
// closed standard output (SIGPIPE) does not end the program.
void UseConsoleStream();
bool ConsoleStreamOn();

// Whether console lines go to a terminal (else to a log: stamped, no escape codes).
bool ConsoleToTerminal();

// Without a terminal every console line and the title begin with Stamp (the run's date and
// time, so that each line of a log says which run wrote it).
void SetConsoleStamp(const std::string& stamp);

// Shows the title once, before the first console line. In a terminal: the screen is cleared
// and the rows of video memory above the cursor (the title box the program drew there) are
// shown, and the lines follow from the cursor row. Without a terminal: Text as one line.
// Outside console mode nothing happens: the title is on the screen already.
void ShowConsoleTitle(const std::string& text);

// Writes one console line (code page 437 text) followed by a line break: in console mode on
// standard output as UTF-8, control characters shown as their glyphs, so that no byte of the
// text can act as a terminal code; otherwise into video memory at the cursor as the BIOS
// teletype writes, scrolling the screen when the bottom row is passed.
void WriteConsoleLine(const std::string& text);

// Tests: every console line goes to Sink instead (nullptr: the normal way again).
using ConsoleSink = void (*)(const std::string& line);
void SetConsoleSink(ConsoleSink sink);

}  // namespace platform
