// Code page 437 as UTF-8: the literal table the screen is drawn from, and its reverse for input.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

namespace {

// Character 0 shows as a blank (a zero cell is an empty cell); the rest of the control range
// shows its classic glyphs, as the video card draws them.
// clang-format off
constexpr std::array<std::string_view, 256> kCp437 = {
    // 0x00
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    // 0x10
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    // 0x20
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    // 0x30
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    // 0x40
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    // 0x50
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    // 0x60
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    // 0x70
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    // 0x80
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    // 0x90
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    // 0xA0
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    // 0xB0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    // 0xC0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    // 0xD0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    // 0xE0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    // 0xF0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};
// clang-format on

// Look-alikes that keyboards and input methods produce for some of the Greek letters and
// symbols of the upper half; typed text with them still finds its character.
struct Alias {
    char32_t codePoint;
    uint8_t ch;
};
constexpr Alias kAliases[] = {
    {U'\u03B2', 0xE1},  // Greek beta for the sharp s
    {U'\u03BC', 0xE6},  // Greek mu for the micro sign
    {U'\u2126', 0xEA},  // ohm sign for omega
    {U'\u03D5', 0xED},  // the other phi
    {U'\u2208', 0xEE},  // element-of for epsilon
    {U'\u2205', 0xED},  // empty set, drawn as the phi
};

// The code point of a table entry (each entry is one well-formed UTF-8 character).
char32_t CodePointOf(std::string_view s) {
    const auto b = [&](size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(s[i]));
    };
    switch (s.size()) {
        case 1:
            return b(0);
        case 2:
            return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3:
            return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        default:
            return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

struct ReverseEntry {
    char32_t codePoint;
    uint8_t ch;
};

// The characters outside ASCII sorted by code point, built on first use.
using ReverseTable = std::array<ReverseEntry, 0x1F + 0x81 + std::size(kAliases)>;

const ReverseTable& Reverse() {
    static const ReverseTable table = [] {
        ReverseTable t{};
        size_t n = 0;
        // 0x00 is left out: its blank is the space's own glyph.
        for (unsigned c = 0x01; c < 0x20; ++c)
            t[n++] = {CodePointOf(kCp437[c]), static_cast<uint8_t>(c)};
        for (unsigned c = 0x7F; c < 0x100; ++c)
            t[n++] = {CodePointOf(kCp437[c]), static_cast<uint8_t>(c)};
        for (const Alias& a : kAliases) t[n++] = {a.codePoint, a.ch};
        std::sort(t.begin(), t.end(), [](const ReverseEntry& x, const ReverseEntry& y) {
            return x.codePoint < y.codePoint;
        });
        return t;
    }();
    return table;
}

}  // namespace

std::string_view Cp437ToUtf8(uint8_t ch) {
    return kCp437[ch];
}

// ASCII code points (controls and DEL included) are their own code; the glyphs of the control
// range and of 0x7F map to those codes too.
bool UnicodeToCp437(char32_t codePoint, uint8_t& ch) {
    if (codePoint < 0x80) {
        ch = static_cast<uint8_t>(codePoint);
        return true;
    }
    const ReverseTable& t = Reverse();
    const auto at =
        std::lower_bound(t.begin(), t.end(), codePoint,
                         [](const ReverseEntry& e, char32_t c) { return e.codePoint < c; });
    if (at == t.end() || at->codePoint != codePoint) return false;
    ch = at->ch;
    return true;
}

}  // namespace platform
