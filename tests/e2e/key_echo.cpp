// A test-only program that shows each keystroke word the library reads, so the end-to-end
// tests can check what a real terminal's keys become. Not shipped.
//
// The whole 80 x 25 picture is drawn: a title bar on row 1, its process id on row 2, dots, and
// "bottom row" on row 25; row 3 shows the last keystroke word in hexadecimal and how many were
// read. The cursor sits on the title bar. Keys that act: q ends the program (exit code 0), r ends
// it with a fatal I/O error (5), a ends it by abort() and s by SIGSEGV. A mouse press shows on
// row 4.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bios.h"
#include "platform/runtime.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/startup.h"

namespace {

std::string Hex(uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", word);
    return text;
}

}  // namespace

int main() {
    StartLibrary(true);
    FillRect(1, 1, 80, 25, '.', 0x07);
    WriteAt(1, 1, 80, "key echo", 0x70);
    WriteAt(1, 25, 80, "bottom row", 0x07);
    WriteAt(1, 2, 80, "pid " + std::to_string(getpid()), 0x07);
    WriteAt(1, 3, 80, "last key none", 0x07);
    PlaceCursor(1, 1);
    unsigned count = 0;
    for (;;) {
        while (!platform::BiosKeystrokeWaiting()) {
            platform::WaitForActivity();
            while (TakeMouseEvent()) {
                WriteAt(1, 4, 80,
                        "mouse at " + std::to_string(TheInput().CurrentMouseEvent.column) + "," +
                            std::to_string(TheInput().CurrentMouseEvent.row),
                        0x07);
            }
        }
        const uint16_t key = platform::BiosReadKeystroke();
        ++count;
        WriteAt(1, 3, 80, "last key " + Hex(key) + " keys " + std::to_string(count), 0x07);
        switch (key & 0xFF) {
            case 'q':
                platform::ProgramExit(0);
            case 'r':
                platform::RuntimeError(5);
            case 'a':
                std::abort();
            case 's':
                std::raise(SIGSEGV);
                break;
            default:
                break;
        }
    }
}
