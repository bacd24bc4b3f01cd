// The terminal's description from the terminfo database, and code page 437 for the terminal
// and the locale: the UTF-8 table, the locale's own character set through iconv, the
// terminal's line-drawing set, or ASCII stand-ins.
#include "platform/terminfo.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/render.h"

// Last: the terminfo header defines a macro for every capability name.
#include <term.h>

namespace platform {
namespace {

// The capability Name without its padding ("$<2>", "$<5/>"); "" when the terminal lacks it.
std::string StringCap(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
    std::string out;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

void SetAcs(TerminalCaps& caps, std::string_view acsc) {
    caps.acs.fill(0);
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(acsc[i]);
        const auto shown = static_cast<unsigned char>(acsc[i + 1]);
        // Only a printable ASCII character can be sent as it is, whatever the locale.
        if (letter < 128 && shown >= 0x20 && shown < 0x7F)
            caps.acs[letter] = static_cast<char>(shown);
    }
}

// What is drawn for a TERM that the database lacks: xterm, as the backend always drew.
TerminalCaps XtermCaps(const char* term) {
    TerminalCaps caps;
    caps.term = term != nullptr ? term : "";
    caps.described = false;
    caps.placesCursor = true;
    caps.colours = 8;
    caps.smacs = "\x1b(0";
    caps.rmacs = "\x1b(B";
    caps.sgr0 = "\x1b[m";
    caps.bold = "\x1b[1m";
    caps.rev = "\x1b[7m";
    caps.smul = "\x1b[4m";
    caps.blink = "\x1b[5m";
    SetAcs(caps, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    return caps;
}

// Code page 437 box and line characters 0xB3 to 0xDA as the vt100 line-drawing letters of
// their shape (double and mixed lines drawn single): x q for the lines, l k m j for the
// corners, t u w v for the tees, n for the cross.
constexpr char kLineLetters[] = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(sizeof kLineLetters - 1 == 0xDA - 0xB3 + 1);

bool IsUtf8(const std::string& codeset) {
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

}  // namespace

TerminalCaps ReadTerminalCaps(const char* term) {
    if (term == nullptr || *term == '\0') return XtermCaps(term);
    int error = 0;
    TERMINAL* previous = cur_term;
    // The descriptor only matters for the size, which the backend asks the terminal itself.
    if (setupterm(term, STDOUT_FILENO, &error) != 0) {
        set_curterm(previous);
        return XtermCaps(term);
    }
    TerminalCaps caps;
    caps.term = term;
    caps.described = true;
    caps.placesCursor = !StringCap("cup").empty();
    const int colours = tigetnum(const_cast<char*>("colors"));
    caps.colours = colours > 0 ? colours : 0;
    caps.smacs = StringCap("smacs");
    caps.rmacs = StringCap("rmacs");
    caps.enacs = StringCap("enacs");
    caps.sgr0 = StringCap("sgr0");
    caps.bold = StringCap("bold");
    caps.rev = StringCap("rev");
    caps.smul = StringCap("smul");
    caps.blink = StringCap("blink");
    if (!caps.smacs.empty()) SetAcs(caps, StringCap("acsc"));
    for (std::string_view name : KeyCapabilityNames()) {
        const std::string bytes = StringCap(std::string(name).c_str());
        if (bytes.size() >= 2 && bytes[0] == '\x1b') {
            caps.keys.push_back({bytes, KeyCapabilityWord(name)});
        }
    }
    TERMINAL* read = set_curterm(previous);
    del_curterm(read);
    return caps;
}

const TerminalCaps& CurrentTerminalCaps(bool announce) {
    static const TerminalCaps caps = ReadTerminalCaps(std::getenv("TERM"));
    static bool announced = false;
    if (announce && !announced && !caps.described) {
        announced = true;
        if (caps.term.empty()) {
            std::fprintf(stderr, "%s: TERM is not set: drawing as for xterm\n",
                         CommandName());
        } else {
            std::fprintf(stderr, "%s: no terminfo entry for TERM=%s: drawing as for xterm\n",
                         CommandName(), caps.term.c_str());
        }
    }
    return caps;
}

Glyphs TextGlyphs(const std::string& codeset) {
    Glyphs g;
    if (IsUtf8(codeset)) {
        for (unsigned c = 0; c < 256; ++c) g.text[c] = Cp437ToUtf8(static_cast<uint8_t>(c));
        return g;
    }
    iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
    for (unsigned c = 0; c < 256; ++c) {
        const auto ch = static_cast<uint8_t>(c);
        g.text[c] = std::string(1, Cp437ToAscii(ch));
        if ((c >= 0x20 && c < 0x7F) || cd == reinterpret_cast<iconv_t>(-1)) continue;
        const std::string_view utf8 = Cp437ToUtf8(ch);
        char in[8];
        std::memcpy(in, utf8.data(), utf8.size());
        char outBytes[8];
        char* inp = in;
        char* outp = outBytes;
        size_t inLeft = utf8.size();
        size_t outLeft = sizeof outBytes;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // One byte, not a control byte: a character of a single-byte set, one column wide.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 &&
            outp - outBytes == 1 && static_cast<uint8_t>(outBytes[0]) >= 0xA0) {
            g.text[c] = std::string(outBytes, 1);
        }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return g;
}

Glyphs TerminalGlyphs(const std::string& codeset, const TerminalCaps& caps) {
    Glyphs g = TextGlyphs(codeset);
    if (IsUtf8(codeset) || caps.smacs.empty()) return g;
    g.smacs = caps.smacs;
    g.rmacs = caps.rmacs;
    for (unsigned c = 0xB3; c <= 0xDA; ++c) {
        g.line[c] = caps.acs[static_cast<unsigned char>(kLineLetters[c - 0xB3])];
    }
    return g;
}

std::string LocaleCodeset() {
    // Loaded once for the settings it comes from (LC_ALL, LC_CTYPE, LANG), again when one of
    // them changes.
    std::string settings;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        settings += value != nullptr ? value : "";
        settings += '\n';
    }
    static std::string s_settings;
    static std::string s_codeset;
    if (!s_codeset.empty() && settings == s_settings) return s_codeset;
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    std::string name = "ANSI_X3.4-1968";  // an unknown locale is C
    if (locale != static_cast<locale_t>(0)) {
        const char* codeset = nl_langinfo_l(CODESET, locale);
        if (codeset != nullptr) name = codeset;
        freelocale(locale);
    }
    s_settings = settings;
    s_codeset = name;
    return name;
}

const Glyphs& LocaleTextGlyphs() {
    static const Glyphs glyphs = TextGlyphs(LocaleCodeset());
    return glyphs;
}

std::string_view Cp437ToLocale(uint8_t ch) {
    return LocaleTextGlyphs().text[ch];
}

void AppendGlyphs(std::string& out, const std::string& text, const Glyphs& glyphs) {
    bool drawing = false;
    for (char c : text) {
        const auto ch = static_cast<uint8_t>(c);
        const char line = glyphs.line[ch];
        if ((line != 0) != drawing) {
            drawing = line != 0;
            out += drawing ? glyphs.smacs : glyphs.rmacs;
        }
        if (line != 0) {
            out += line;
        } else {
            out += glyphs.text[ch];
        }
    }
    if (drawing) out += glyphs.rmacs;
}

}  // namespace platform
