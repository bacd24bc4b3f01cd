// The code page 437 table: every character's UTF-8 form and the way back from Unicode.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using platform::Cp437ToUtf8;
using platform::UnicodeToCp437;

// The code point of S when S is exactly one well-formed UTF-8 character, else U+FFFFFFFF.
char32_t SingleCodePoint(std::string_view s) {
    // Lies above U+10FFFF, the last Unicode code point, so it can't be mistaken for a decoded
    // character.
    constexpr char32_t kBad = 0xFFFFFFFF;
    if (s.empty()) return kBad;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // The lead byte sets the length; 0x80 to 0xC1 give 0, being continuation bytes or leads of
    // overlong forms.
    size_t length = b(0) < 0x80 ? 1 : b(0) >= 0xF0 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC2 ? 2 : 0;
    // An exact size match refuses a second character and keeps b(i) in bounds below.
    if (length == 0 || s.size() != length) return kBad;
    // The mask drops the length bits: for C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 gives
    // U+00E9.
    char32_t cp = length == 1 ? b(0) : b(0) & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80) return kBad;
        cp = cp << 6 | (b(i) & 0x3F);
    }
    return cp;
}

TEST(Cp437, EveryCharacterIsOneDistinctGlyphAndMapsBack) {
    std::set<char32_t> seen;
    // Starts at 1 because character 0 is also a space and would repeat the glyph of 0x20.
    for (unsigned c = 1; c < 256; ++c) {
        const char32_t cp = SingleCodePoint(Cp437ToUtf8(static_cast<uint8_t>(c)));
        ASSERT_NE(cp, 0xFFFFFFFFu) << "character " << c;
        EXPECT_TRUE(seen.insert(cp).second) << "character " << c << " repeats a glyph";
        uint8_t back = 0;
        ASSERT_TRUE(UnicodeToCp437(cp, back)) << "character " << c;
        EXPECT_EQ(back, c);
    }
}

// Two characters share the space, so the way back has to settle on 0x20.
TEST(Cp437, ZeroIsABlankAndTheBlankStaysASpace) {
    EXPECT_EQ(Cp437ToUtf8(0), " ");
    uint8_t ch = 0;
    ASSERT_TRUE(UnicodeToCp437(U' ', ch));
    EXPECT_EQ(ch, 0x20);
}

// The round trip above would still pass with two glyphs swapped in both directions; fixed pairs
// catch that.
TEST(Cp437, Glyphs) {
    struct Case {
        uint8_t ch;
        const char* utf8;
    };
    // clang-format off
    const Case cases[] = {
        {0x01, "☺"}, {0x04, "♦"}, {0x0D, "♪"}, {0x1F, "▼"}, {0x41, "A"}, {0x5C, "\\"},
        {0x7F, "⌂"}, {0x80, "Ç"}, {0x82, "é"}, {0x9E, "₧"}, {0xB0, "░"}, {0xB1, "▒"},
        {0xB2, "▓"}, {0xB3, "│"}, {0xBA, "║"}, {0xC4, "─"}, {0xC5, "┼"}, {0xC9, "╔"},
        {0xCD, "═"}, {0xCE, "╬"}, {0xD9, "┘"}, {0xDA, "┌"}, {0xDB, "█"}, {0xDC, "▄"},
        {0xDD, "▌"}, {0xDE, "▐"}, {0xDF, "▀"}, {0xE1, "ß"}, {0xE6, "µ"}, {0xF9, "∙"},
        {0xFA, "·"}, {0xFB, "√"}, {0xFE, "■"}, {0xFF, "\u00A0"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Cp437ToUtf8(c.ch), c.utf8) << int{c.ch};
}

// The way back accepts more than the glyphs: control codes such as U+000D map to their own number,
// and U+03B2 shares 0xE1 with ß.
TEST(Cp437, UnicodeLookups) {
    struct Case {
        char32_t codePoint;
        bool found;
        uint8_t ch;
    };
    // clang-format off
    const Case cases[] = {
        {U'a', true, 'a'},         {U'\x7F', true, 0x7F},     {U'\x0D', true, 0x0D},
        {U'\u2302', true, 0x7F},   {U'\u2554', true, 0xC9},   {U'\u00A0', true, 0xFF},
        {U'\u03B2', true, 0xE1},   {U'\u03BC', true, 0xE6},   {U'\u20AC', false, 0},
        {U'\u0100', false, 0},     {U'\u0080', false, 0},     {U'\U0001F600', false, 0},
        {U'\u25A1', false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // No row expects 0xAA, so a look-up that reports success without storing a result fails.
        uint8_t ch = 0xAA;
        EXPECT_EQ(UnicodeToCp437(c.codePoint, ch), c.found) << std::hex << uint32_t{c.codePoint};
        // After a failed look-up only the return value is checked; the row's 0 is a filler.
        if (c.found) {
            EXPECT_EQ(ch, c.ch) << std::hex << uint32_t{c.codePoint};
        }
    }
}

}  // namespace
