// What the terminal we draw on can do, read from its terminfo description (libtinfo), and how
// code page 437 is written for it and for the locale's character set. Inside platform/ only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/keydecoder.h"

namespace platform {

// The capabilities the backend uses. Strings are as the description gives them, padding
// ("$<5>") left out; an empty string is a capability the terminal lacks.
struct TerminalCaps {
    std::string term;                 // TERM ("" when unset)
    bool described = false;           // the terminfo database has an entry for TERM
    bool placesCursor = true;         // cup
    int colours = 0;                  // colors; 0 when the description has none
    std::string smacs, rmacs, enacs;  // line-drawing set on, off, enabled
    std::string sgr0, bold, rev, smul, blink;
    // The vt100 line-drawing letters (acsc): for each of them the character that the terminal
    // shows the line with while smacs is on; 0 where it has none.
    std::array<char, 128> acs{};
    std::vector<KeyString> keys;  // the terminal's own Esc-led key strings
};

// The description of Term from the terminfo database. A TERM without an entry (or none at
// all) is drawn as for xterm: that description, with Described false.
TerminalCaps ReadTerminalCaps(const char* term);

// The description of the environment's TERM, read once. A TERM without an entry is named in
// one line on standard error the first time this is asked with Announce.
const TerminalCaps& CurrentTerminalCaps(bool announce);

// How each code page 437 character reaches the terminal or a text stream.
struct Glyphs {
    // The character in the output's character set: the UTF-8 table, or the locale's own
    // character (iconv), or a close ASCII stand-in.
    std::array<std::string, 256> text;
    // Box and line characters drawn from the terminal's line-drawing set: the character to
    // send between smacs and rmacs; 0 where Text is used.
    std::array<char, 256> line{};
    std::string smacs, rmacs;
};

// The glyphs for a stream in Codeset (nl_langinfo's name) without line drawing: UTF-8 as the
// code page table, any other set through iconv, else the ASCII stand-ins.
Glyphs TextGlyphs(const std::string& codeset);
// The glyphs for drawing on a terminal: TextGlyphs, with the box and line characters from
// the terminal's line-drawing set outside UTF-8 (ASCII + - | where it has none).
Glyphs TerminalGlyphs(const std::string& codeset, const TerminalCaps& caps);

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG).
std::string LocaleCodeset();
// The glyphs of the environment's locale for text streams (no line drawing), built once.
const Glyphs& LocaleTextGlyphs();

// Appends Text (code page 437) to Out as Glyphs says, the terminal's line-drawing set switched
// on around the runs of box characters that it draws, and off again at the end.
void AppendGlyphs(std::string& out, const std::string& text, const Glyphs& glyphs);

}  // namespace platform
