// The terminal as its description and the locale say: the bytes the backend sends to a
// pseudo-terminal for each TERM and locale, the glyphs of other character sets, and the
// terminal's own key strings.
#include "platform/terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/keydecoder.h"

namespace {

// The attributes a program picks for the display it is told of: the colour menu's item and
// bar, or the monochrome ones.
struct Palette {
    uint8_t item;
    uint8_t bar;
};

void PutText(int x, int y, const std::string& text, uint8_t attr) {
    uint8_t* video = platform::VideoMemory();
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t* cell = video + ((y - 1) * 80 + (x - 1 + static_cast<int>(i))) * 2;
        cell[0] = static_cast<uint8_t>(text[i]);
        cell[1] = attr;
    }
}

// In the child: a framed menu with one item highlighted, an accented letter and a shade,
// shown once and then the end of the program.
[[noreturn]] void DrawMenuAndEnd() {
    platform::SetBackend(nullptr);
    platform::Backend& backend = platform::ActiveBackend();
    const Palette p = backend.DisplayCode() == 7 ? Palette{0x07, 0x70} : Palette{0x1E, 0x5E};
    PutText(10, 5, "\xC9" + std::string(20, '\xCD') + "\xBB", p.item);
    PutText(10, 6, "\xBA Normal item       \xBA", p.item);
    PutText(10, 7, "\xBA", p.item);
    PutText(11, 7, " Highlighted item   ", p.bar);
    PutText(31, 7, "\xBA", p.item);
    PutText(10, 8, "\xC3" + std::string(20, '\xC4') + "\xB4", p.item);
    PutText(10, 9, "\xC8" + std::string(20, '\xCD') + "\xBC", p.item);
    PutText(10, 11, "Caf\x82 \xB1\xB1 end", 0x07);
    backend.Present();
    backend.Shutdown();
    _exit(0);
}

struct Output {
    std::string bytes;  // everything written to the terminal (standard output and error)
    int status = -1;
};

// Runs DrawMenuAndEnd on a new 80 x 25 pseudo-terminal with TERM, LC_ALL and NO_COLOR.
Output RunOnTerminal(const char* term, const char* locale, const char* noColor = nullptr) {
    Output run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    const std::string slaveName = ptsname(master);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int slave = open(slaveName.c_str(), O_RDWR);
        if (slave < 0) _exit(99);
        ioctl(slave, TIOCSCTTY, 0);
        ioctl(slave, TIOCSWINSZ, &size);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) close(slave);
        close(master);
        setenv("TERM", term, 1);
        setenv("LC_ALL", locale, 1);
        for (const char* name : {"NO_COLOR", "STY", "TMUX", "JUBILO_MOUSE"}) unsetenv(name);
        if (noColor != nullptr) setenv("NO_COLOR", noColor, 1);
        DrawMenuAndEnd();
    }
    char buffer[4096];
    for (;;) {
        pollfd pfd{master, POLLIN, 0};
        if (poll(&pfd, 1, 10000) <= 0) break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the child has gone
        run.bytes.append(buffer, static_cast<size_t>(n));
    }
    close(master);
    waitpid(pid, &run.status, 0);
    return run;
}

// Whether an SGR sequence in Bytes sets a colour (30-49, 90-107, or 38/48 forms).
bool SendsColour(const std::string& bytes) {
    for (size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        size_t end = at + 2;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) ||
                                      bytes[end] == ';')) {
            ++end;
        }
        if (end == bytes.size() || bytes[end] != 'm') continue;
        int n = 0;
        for (size_t k = at + 2; k <= end; ++k) {
            if (k == end || bytes[k] == ';') {
                if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
                n = 0;
            } else {
                n = n * 10 + (bytes[k] - '0');
            }
        }
    }
    return false;
}

bool AllAscii(const std::string& bytes) {
    for (unsigned char c : bytes) {
        if (c > 127) return false;
    }
    return true;
}

struct TermCase {
    const char* term;
    bool draws;        // the description can place the cursor
    bool colour;       // 8 colours or more
    const char* note;  // a line on standard error, or nullptr
};

// Every TERM in both locales: readable (the highlight marked, the box drawn) and no UTF-8
// where the locale is not UTF-8.
TEST(TerminalOutput, EachTermAndLocale) {
    const TermCase cases[] = {
        {"xterm-256color", true, true, nullptr},
        {"xterm", true, true, nullptr},
        {"screen", true, true, nullptr},
        {"screen.xterm-256color", true, true, nullptr},
        {"tmux-256color", true, true, nullptr},
        {"linux", true, true, nullptr},
        {"vt100", true, false, nullptr},
        {"dumb", false, false, nullptr},
        {"jubilo-no-such-term", true, true, "no terminfo entry for TERM=jubilo-no-such-term"},
    };
    for (const TermCase& c : cases) {
        const platform::TerminalCaps caps = platform::ReadTerminalCaps(c.term);
        for (const char* locale : {"C.UTF-8", "C"}) {
            SCOPED_TRACE(std::string(c.term) + " " + locale);
            const Output run = RunOnTerminal(c.term, locale);
            ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
            const std::string& out = run.bytes;
            const bool utf8 = std::strcmp(locale, "C.UTF-8") == 0;
            if (!utf8) {
                EXPECT_TRUE(AllAscii(out)) << out;
            }
            if (c.note != nullptr) {
                EXPECT_NE(out.find(c.note), std::string::npos) << out;
            } else {
                EXPECT_EQ(out.find("terminfo"), std::string::npos) << out;
            }
            if (!c.draws) {
                // Nothing drawn: the final screen as plain lines, not a single escape code.
                EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
                EXPECT_NE(out.find("Highlighted item"), std::string::npos);
                EXPECT_NE(out.find(utf8 ? "Caf\u00e9" : "Cafe"), std::string::npos) << out;
                continue;
            }
            EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
            if (utf8) {
                EXPECT_NE(out.find("\u2554\u2550\u2550"), std::string::npos) << out;
                EXPECT_NE(out.find("Caf\u00e9 \u2592\u2592"), std::string::npos) << out;
            } else {
                // The box from the terminal's line-drawing set: its corner, line and tee.
                ASSERT_FALSE(caps.smacs.empty());
                EXPECT_NE(out.find(caps.smacs + "lqqqq"), std::string::npos) << out;
                EXPECT_NE(out.find(caps.smacs + "tqqqq"), std::string::npos) << out;
                EXPECT_NE(out.find("Cafe ::"), std::string::npos) << out;
                if (!caps.enacs.empty()) {
                    EXPECT_NE(out.find(caps.enacs), std::string::npos);
                }
                // Line drawing is off again when the program ends.
                EXPECT_NE(out.rfind(caps.rmacs), std::string::npos);
                EXPECT_GT(out.rfind(caps.rmacs), out.rfind(caps.smacs));
            }
            if (c.colour) {
                EXPECT_TRUE(SendsColour(out)) << out;
            } else {
                EXPECT_FALSE(SendsColour(out)) << out;
                // The bar in reverse, the item next to it not.
                EXPECT_NE(out.find(caps.rev + " Highlighted item"), std::string::npos) << out;
                EXPECT_EQ(out.find(caps.rev + " Normal item"), std::string::npos) << out;
            }
        }
    }
}

// NO_COLOR on a colour terminal: no colour code either, the highlight still reversed.
TEST(TerminalOutput, NoColorOnAColourTerminal) {
    const Output run = RunOnTerminal("xterm-256color", "C.UTF-8", "1");
    EXPECT_FALSE(SendsColour(run.bytes)) << run.bytes;
    EXPECT_NE(run.bytes.find("\x1b[7m Highlighted item"), std::string::npos) << run.bytes;
}

struct GlyphCase {
    uint8_t ch;
    std::string latin1;  // in ISO-8859-1
    std::string ascii;   // in ASCII
};

// Outside UTF-8 a character the locale's set has comes as that set's byte; one it lacks as
// an ASCII stand-in; never a UTF-8 sequence.
TEST(TerminalOutput, GlyphsOfOtherCharacterSets) {
    const GlyphCase cases[] = {
        {0x82, "\xE9", "e"}, {0x9C, "\xA3", "L"}, {0xE1, "\xDF", "s"}, {0xF8, "\xB0", "o"},
        {0xB1, ":", ":"},    {0xDB, "#", "#"},    {0xC9, "+", "+"},    {0xCD, "-", "-"},
        {0xBA, "|", "|"},    {0x01, "o", "o"},    {'A', "A", "A"},     {0xFE, "#", "#"},
    };
    const platform::Glyphs latin1 = platform::TextGlyphs("ISO-8859-1");
    const platform::Glyphs ascii = platform::TextGlyphs("ANSI_X3.4-1968");
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(latin1.text[c.ch], c.latin1);
        EXPECT_EQ(ascii.text[c.ch], c.ascii);
    }
    for (unsigned ch = 0; ch < 256; ++ch) {
        ASSERT_EQ(ascii.text[ch].size(), 1u);
        EXPECT_LT(static_cast<unsigned char>(ascii.text[ch][0]), 128u) << ch;
        EXPECT_GE(static_cast<unsigned char>(ascii.text[ch][0]), 0x20u) << ch;
    }
}

// A console line outside UTF-8 on a terminal with line drawing: the box characters between
// smacs and rmacs, the rest in the locale's set.
TEST(TerminalOutput, LineDrawingAroundBoxRuns) {
    const platform::TerminalCaps caps = platform::ReadTerminalCaps("vt100");
    const platform::Glyphs g = platform::TerminalGlyphs("ANSI_X3.4-1968", caps);
    std::string out;
    platform::AppendGlyphs(out, "\xDA\xC4\xBF ok \x82\xB3", g);
    EXPECT_EQ(out, "\x0elqk\x0f ok e\x0ex\x0f");
    const platform::Glyphs utf8 = platform::TerminalGlyphs("UTF-8", caps);
    out.clear();
    platform::AppendGlyphs(out, "\xDA\xC4", utf8);
    EXPECT_EQ(out, "\u250c\u2500");
}

// The terminal's own key strings beside the xterm forms: F1 of a console that sends ESC [ M
// (which xterm would take for a mouse report) and the Linux console's F1 to F5.
TEST(TerminalOutput, KeyStringsFromTheDescription) {
    const auto decode = [](const std::string& bytes, const std::vector<platform::KeyString>& keys) {
        const platform::DecodeStep step = platform::DecodeInput(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            false, false, keys);
        return step.input.kind == platform::DecodedInput::kKey ? step.input.key : 0;
    };
    const platform::TerminalCaps cons25 = platform::ReadTerminalCaps("cons25");
    ASSERT_TRUE(cons25.described);
    EXPECT_EQ(decode("\x1b[M", cons25.keys), 0x3B00);
    EXPECT_EQ(decode("\x1b[M", {}), 0);
    EXPECT_EQ(decode("\x1b[A", cons25.keys), 0x48E0);  // the xterm forms still count
    const platform::TerminalCaps linuxCaps = platform::ReadTerminalCaps("linux");
    EXPECT_EQ(decode("\x1b[[A", linuxCaps.keys), 0x3B00);
    EXPECT_EQ(decode("\x1b[[E", linuxCaps.keys), 0x3F00);
    EXPECT_EQ(decode("\x1b[1~", linuxCaps.keys), 0x47E0);
    const platform::TerminalCaps screen = platform::ReadTerminalCaps("screen");
    EXPECT_EQ(decode("\x1b[1~", screen.keys), 0x47E0);
    EXPECT_EQ(decode("\x1b[4~", screen.keys), 0x4FE0);
}

}  // namespace
