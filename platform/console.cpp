// The console stream: the title shown once, then each line as it comes, on standard output.
#include "platform/console.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/bios.h"
#include "platform/render.h"
#include "platform/terminal_internal.h"
#include "platform/terminfo.h"

namespace platform {
namespace {

bool g_console = false;
bool g_toTerminal = false;  // console lines go to a terminal (found once, at the start)
ConsoleSink g_sink = nullptr;
std::string g_stamp;  // put in front of every line without a terminal

// A closed log must not stop the run: a failing write is passed over.
void WriteOut(const std::string& bytes) {
    WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

// How the lines are written: on a terminal as it draws (its line-drawing set outside UTF-8),
// in a log in the locale's character set.
const Glyphs& ConsoleGlyphs() {
    if (!g_toTerminal) return LocaleTextGlyphs();
    static const Glyphs glyphs = TerminalGlyphs(LocaleCodeset(), CurrentTerminalCaps(true));
    return glyphs;
}

// Text in the output's character set, every byte through the code page table (control bytes
// become glyphs or their stand-ins, so that none acts as a terminal code).
std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendGlyphs(out, text, ConsoleGlyphs());
    return out;
}

// The BIOS teletype: one character at the cursor, the cursor moved on, the screen scrolled
// up when the cursor passes the bottom row.
void Teletype(uint8_t ch) {
    const CursorState& c = Cursor();
    uint8_t row = c.row;
    uint8_t column = c.column;
    if (ch == '\r') {
        column = 0;
    } else if (ch == '\n') {
        ++row;
    } else {
        uint8_t* cell = VideoMemory() + (row * kScreenColumns + column) * 2;
        cell[0] = ch;
        if (++column == kScreenColumns) {
            column = 0;
            ++row;
        }
    }
    if (row == kScreenRows) {
        BiosScrollUp(1, 0x07, 0, 0, kScreenRows - 1, kScreenColumns - 1);
        row = kScreenRows - 1;
    }
    BiosSetCursorPosition(BiosData().activePage, row, column);
}

}  // namespace

void UseConsoleStream() {
    g_console = true;
    // A terminal that cannot place the cursor gets the lines as a log does.
    const TerminalInfo info = QueryTerminal();
    g_toTerminal = info.outputIsTerminal && info.placesCursor;
    // A log reader that goes away (a closed pipe) must not end the run half-way.
    signal(SIGPIPE, SIG_IGN);
}

bool ConsoleStreamOn() {
    return g_console;
}

void SetConsoleSink(ConsoleSink sink) {
    g_sink = sink;
}

bool ConsoleToTerminal() {
    return g_console && g_toTerminal && g_sink == nullptr;
}

void SetConsoleStamp(const std::string& stamp) {
    g_stamp = stamp;
}

void ShowConsoleTitle(const std::string& text) {
    if (!g_console || g_sink) return;
    if (!g_toTerminal) {
        WriteOut(g_stamp + Printable(text) + "\n");
        return;
    }
    const TerminalCaps& caps = CurrentTerminalCaps(true);
    const bool monochrome =
        MonochromeTerminal(std::getenv("NO_COLOR"), std::getenv("TERM"), caps.colours);
    static const Rendition rendition = MakeRendition(caps, LocaleCodeset(), monochrome);
    const bool linuxConsole = LinuxConsoleTerm();
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    const uint8_t* video = VideoMemory();
    for (int row = 0; row < Cursor().row && row < kScreenRows; ++row) {
        int attr = -1;
        std::string cells;
        for (int column = 0; column < kScreenColumns; ++column) {
            const uint8_t* cell = video + (row * kScreenColumns + column) * 2;
            if (cell[1] != attr) {
                AppendGlyphs(out, cells, ConsoleGlyphs());
                cells.clear();
                attr = cell[1];
                out += monochrome ? MonochromeSgr(cell[1], rendition)
                                  : AttributeSgr(cell[1], linuxConsole);
            }
            cells += static_cast<char>(cell[0]);
        }
        AppendGlyphs(out, cells, ConsoleGlyphs());
        out += "\x1b[0m\r\n";
    }
    WriteOut(out);
}

void WriteConsoleLine(const std::string& text) {
    if (g_sink) {
        g_sink(text);
        return;
    }
    if (g_console) {
        WriteOut(g_toTerminal ? Printable(text) + "\r\n" : g_stamp + Printable(text) + "\n");
        return;
    }
    for (char ch : text) Teletype(static_cast<uint8_t>(ch));
    Teletype('\r');
    Teletype('\n');
}

}  // namespace platform
