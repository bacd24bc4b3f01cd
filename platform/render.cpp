// The diff renderer of the 80 x 25 image: runs of changed cells per row, SGR only when the
// attribute changes, the cursor placed and shaped last.
#include "platform/render.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/pc_text.h"
#include "platform/terminal_internal.h"

namespace platform {
namespace {

// Unchanged cells shorter than this between two changed ones are sent again rather than
// jumped over: a cursor move costs about as much.
constexpr int kJoinGap = 4;

// Row and column count from 0 here, while the terminal's cursor addressing counts from 1, so row
// 0, column 9 becomes ESC[1;10H.
void AppendMove(std::string& out, int row, int column) {
    out += "\x1b[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(column + 1);
    out += 'H';
}

// The ASCII stand-ins of the control range (its glyphs) and of the upper half, 16 a row.
constexpr char kAsciiControl[] =
    " oo******oo????*"
    "><|!PS-|^v><L-^v";
// Indexed by the character less 0x80, so each line covers sixteen codes: 0xC4 is index 68, the
// fifth character of the fifth line, '-'. The backslash in the third line keeps two question marks
// and the '!' from being read as a trigraph by compilers that still honour them.
constexpr char kAsciiUpper[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>"
    ".:#|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#-||-"
    "asGpSsutFOOd?fen"
    "=+><||/~o..vn2# ";
static_assert(sizeof kAsciiControl == 33 && sizeof kAsciiUpper == 129);

// The shape counts only while the cursor is visible: two hidden cursors at the same position are
// equal whatever their scan lines.
bool SameCursor(const CursorState& a, const CursorState& b) {
    return a.row == b.row && a.column == b.column && CursorHidden(a) == CursorHidden(b) &&
           (CursorHidden(a) || CursorBig(a) == CursorBig(b));
}

}  // namespace

// Two strings have a fallback: a terminal without sgr0 gets the plain ESC[m reset, and one without
// reverse video shows its highlights in bold instead.
Rendition MakeRendition(const TerminalCaps& caps, const std::string& codeset, bool monochrome) {
    Rendition r;
    r.monochrome = monochrome;
    r.sgr0 = caps.sgr0.empty() ? "\x1b[m" : caps.sgr0;
    r.bold = caps.bold;
    r.rev = caps.rev.empty() ? caps.bold : caps.rev;
    r.smul = caps.smul;
    r.blink = caps.blink;
    r.glyphs = TerminalGlyphs(codeset, caps);
    return r;
}

// Starts from a reset because the strings only switch renditions on, and the previous cell's would
// otherwise persist. Underline is left out on a reversed cell. For example 0x1F gives reset, bold
// and reverse, while 0x09 gives reset, bold and underline.
std::string MonochromeSgr(uint8_t attr, const Rendition& rendition) {
    const uint8_t fg = attr & 0x0F;
    const uint8_t bg = (attr >> 4) & 0x07;
    const bool reverse = bg != 0;
    std::string s = rendition.sgr0;
    if (fg & 0x08) s += rendition.bold;
    if (reverse) s += rendition.rev;
    if (!reverse && (fg & 0x07) == 1) s += rendition.smul;
    if (attr & 0x80) s += rendition.blink;
    return s;
}

// Bit 7 is blink, so the background has only three bits and stays in 0..7. The leading 0 clears
// the previous attribute. With colour digits 7 and 0, attribute 0x8F becomes ESC[0;5;97;40m, or
// ESC[0;5;1;37;40m on the Linux console.
std::string AttributeSgr(uint8_t attr, bool linuxConsole) {
    const uint8_t fg = attr & 0x0F;
    const uint8_t bg = (attr >> 4) & 0x07;
    std::string s = "\x1b[0";
    if (attr & 0x80) s += ";5";
    if (fg >= 8) {
        s += linuxConsole ? ";1;3" : ";9";
    } else {
        s += ";3";
    }
    s += static_cast<char>('0' + AnsiColourOfPc(fg));
    s += ";4";
    s += static_cast<char>('0' + AnsiColourOfPc(bg));
    s += 'm';
    return s;
}

void RenderScreen(const uint8_t* video, const CursorState& cursor, RenderState& state,
                  std::string& out) {
    bool wrote = false;
    const Rendition* r = state.rendition;
    // The screen is cleared and the attribute forgotten, so the first cell sends its SGR again.
    // The valid flag stays false until all rows are done, which makes every cell count as changed.
    if (!state.valid) {
        out += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
        if (r != nullptr) out += r->glyphs.rmacs;  // whatever a stop or a signal left on
        state.attr = -1;
        state.lineDrawing = false;
        wrote = true;
    }
    for (int row = 0; row < kScreenRows; ++row) {
        const uint8_t* next = video + row * kScreenColumns * 2;
        uint8_t* shown = state.shown + row * kScreenColumns * 2;
        int column = 0;
        while (column < kScreenColumns) {
            auto differs = [&](int c) {
                return !state.valid || std::memcmp(next + c * 2, shown + c * 2, 2) != 0;
            };
            if (!differs(column)) {
                ++column;
                continue;
            }
            // A run of changed cells, joining short gaps of unchanged ones.
            int end = column + 1;
            // Stops at the row's end or after kJoinGap unchanged cells, which the loop below then
            // trims off. With changes at columns 10 and 14 the three cells between are sent again
            // in one run; with changes at 10 and 15 there are two runs, each with its own move.
            for (int gap = 0; end < kScreenColumns && gap < kJoinGap; ++end) {
                gap = differs(end) ? 0 : gap + 1;
            }
            while (end > column + 1 && !differs(end - 1)) --end;
            if (!wrote) out += "\x1b[?25l";
            wrote = true;
            AppendMove(out, row, column);
            for (int c = column; c < end; ++c) {
                const uint8_t attr = next[c * 2 + 1];
                if (attr != state.attr) {
                    if (r != nullptr && r->monochrome) {
                        out += MonochromeSgr(attr, *r);
                        // A reset that also leaves the line-drawing set (vt100's sgr0).
                        if (!r->glyphs.rmacs.empty() &&
                            r->sgr0.find(r->glyphs.rmacs) != std::string::npos) {
                            // Recording the set as off makes the check further down send smacs
                            // again if this cell is a line-drawing one; hence the attribute goes
                            // out before the set is chosen.
                            state.lineDrawing = false;
                        }
                    } else {
                        out += AttributeSgr(attr, state.linuxConsole);
                    }
                    state.attr = attr;
                }
                const uint8_t ch = next[c * 2];
                if (r == nullptr) {
                    out += Cp437ToUtf8(ch);
                    continue;
                }
                const char line = r->glyphs.line[ch];
                if ((line != 0) != state.lineDrawing) {
                    state.lineDrawing = line != 0;
                    out += state.lineDrawing ? r->glyphs.smacs : r->glyphs.rmacs;
                }
                if (line != 0) {
                    out += line;
                } else {
                    out += r->glyphs.text[ch];
                }
            }
            // The copy is updated before the bytes reach the terminal, so a failed write must
            // invalidate the state, as SendRendered does.
            std::memcpy(shown + column * 2, next + column * 2,
                        static_cast<size_t>(end - column) * 2);
            column = end;
        }
    }
    state.valid = true;
    // Drawing cells moves the terminal's cursor and hides it, so after any output it has to be
    // placed again even if the wanted cursor is the same.
    if (wrote || !SameCursor(cursor, state.cursor)) {
        if (CursorHidden(cursor)) {
            if (!wrote) out += "\x1b[?25l";
        } else {
            AppendMove(out, cursor.row, cursor.column);
            out += CursorBig(cursor) ? "\x1b[2 q" : "\x1b[4 q";
            out += "\x1b[?25h";
        }
        state.cursor = cursor;
    }
}

// The buffer is emptied on failure too: part of it may already have gone out, so a full redraw
// replaces resending it.
bool SendRendered(int fd, std::string& out, RenderState& state) {
    const bool sent = WriteAll(fd, out.data(), out.size());
    if (!sent) state.valid = false;
    out.clear();
    return sent;
}

char Cp437ToAscii(uint8_t ch) {
    if (ch < 0x20) return kAsciiControl[ch];
    if (ch < 0x7F) return static_cast<char>(ch);
    if (ch == 0x7F) return '?';
    return kAsciiUpper[ch - 0x80];
}

// NUL and 0xFF count as blanks like the space. Lengths are in bytes, not columns, since a glyph
// may take several in UTF-8. Empty rows between filled ones stay as bare newlines: "A", an empty
// row and "B" give "A\n\nB\n", and a blank screen gives an empty string.
std::string ScreenAsText(const uint8_t* video, const Glyphs& glyphs) {
    std::string text;
    size_t keep = 0;  // length of text up to the last non-empty row
    for (int row = 0; row < kScreenRows; ++row) {
        std::string line;
        size_t used = 0;
        for (int c = 0; c < kScreenColumns; ++c) {
            const uint8_t ch = video[(row * kScreenColumns + c) * 2];
            line += glyphs.text[ch];
            if (ch != ' ' && ch != 0 && ch != 0xFF) used = line.size();
        }
        line.resize(used);
        text += line;
        if (!line.empty()) keep = text.size();
        text += '\n';
    }
    text.resize(keep);
    if (keep) text += '\n';
    return text;
}

std::string ScreenAsText(const uint8_t* video, TextCharset charset) {
    Glyphs glyphs;
    for (int ch = 0; ch < 256; ++ch) {
        const auto byte = static_cast<uint8_t>(ch);
        glyphs.text[byte] = charset == TextCharset::kUtf8 ? std::string(Cp437ToUtf8(byte))
                                                          : std::string(1, Cp437ToAscii(byte));
    }
    return ScreenAsText(video, glyphs);
}

}  // namespace platform
