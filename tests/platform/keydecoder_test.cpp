// The terminal input decoder fed raw terminal bytes: keys, the Esc timeout, dropped input,
// mouse reports and UTF-8 text.
#include "platform/keydecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using platform::DecodedInput;
using platform::DecodeInput;
using platform::DecodeStep;

DecodeStep Decode(const std::string& bytes, bool timedOut = false, bool reporting = false) {
    return DecodeInput(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        timedOut, reporting);
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

constexpr uint16_t kDropped = 0;  // the bytes are taken and give nothing

struct KeyCase {
    std::string bytes;
    size_t consumed;
    uint16_t key;  // kDropped: kind kNothing
    bool timedOut = false;
};

void Check(const KeyCase& c, bool reporting = false) {
    const DecodeStep step = Decode(c.bytes, c.timedOut, reporting);
    SCOPED_TRACE(Hex(c.bytes) + (c.timedOut ? "(timed out)" : ""));
    EXPECT_EQ(step.consumed, c.consumed);
    if (c.key == kDropped) {
        EXPECT_EQ(step.input.kind, DecodedInput::kNothing);
    } else {
        EXPECT_EQ(step.input.kind, DecodedInput::kKey);
        EXPECT_EQ(step.input.key, c.key) << std::hex << step.input.key;
    }
}

// Every key the system compares against, in every form terminals send it. Complete sequences
// decode at once, without waiting for the timeout.
TEST(KeyDecoder, Keys) {
    // clang-format off
    const std::vector<KeyCase> cases = {
        // Characters.
        {"a", 1, 0x0061}, {"Z", 1, 0x005A}, {" ", 1, 0x0020}, {"~", 1, 0x007E}, {"[", 1, 0x005B},
        // Enter, Ctrl-Enter in its three forms, Backspace in both, Tab, Shift-Tab.
        {"\r", 1, 0x1C0D}, {"\n", 1, 0x1C0A}, {"\x1b[13;5u", 7, 0x1C0A},
        {"\x1b[27;5;13~", 10, 0x1C0A}, {"\x1b[13u", 5, 0x1C0D}, {"\x7f", 1, 0x0E08},
        {"\b", 1, 0x0E08}, {"\t", 1, 0x0F09}, {"\x1b[Z", 3, 0x0F00},
        // Ctrl-letters with their letter's scan code; the other control bytes.
        {"\x01", 1, 0x1E01}, {"\x03", 1, 0x2E03}, {"\x11", 1, 0x1011}, {"\x19", 1, 0x1519},
        {"\x1a", 1, 0x2C1A}, {std::string(1, '\0'), 1, 0x0300}, {"\x1c", 1, 0x2B1C},
        {"\x1f", 1, 0x0C1F},
        // The cursor block in CSI and SS3 forms, 0xE0 words only.
        {"\x1b[A", 3, 0x48E0}, {"\x1b[B", 3, 0x50E0}, {"\x1b[C", 3, 0x4DE0}, {"\x1b[D", 3, 0x4BE0},
        {"\x1bOA", 3, 0x48E0}, {"\x1bOB", 3, 0x50E0}, {"\x1bOC", 3, 0x4DE0}, {"\x1bOD", 3, 0x4BE0},
        {"\x1b[H", 3, 0x47E0}, {"\x1b[1~", 4, 0x47E0}, {"\x1b[7~", 4, 0x47E0}, {"\x1bOH", 3, 0x47E0},
        {"\x1b[F", 3, 0x4FE0}, {"\x1b[4~", 4, 0x4FE0}, {"\x1b[8~", 4, 0x4FE0}, {"\x1bOF", 3, 0x4FE0},
        {"\x1b[2~", 4, 0x52E0}, {"\x1b[3~", 4, 0x53E0}, {"\x1b[5~", 4, 0x49E0}, {"\x1b[6~", 4, 0x51E0},
        // Modifiers: Ctrl gives the BIOS Ctrl forms, Shift the plain key, Alt nothing.
        {"\x1b[1;5A", 6, 0x8DE0}, {"\x1b[1;5B", 6, 0x91E0}, {"\x1b[1;5D", 6, 0x73E0},
        {"\x1b[1;5C", 6, 0x74E0}, {"\x1b[1;5H", 6, 0x77E0}, {"\x1b[1;5F", 6, 0x75E0},
        {"\x1b[5;5~", 6, 0x84E0}, {"\x1b[6;5~", 6, 0x76E0}, {"\x1b[3;5~", 6, 0x93E0},
        {"\x1b[1;6A", 6, 0x8DE0}, {"\x1b[1;2A", 6, 0x48E0}, {"\x1b[2;2~", 6, 0x52E0},
        {"\x1b[1;3A", 6, kDropped}, {"\x1b[3;3~", 6, kDropped}, {"\x1b[1;9C", 6, kDropped},
        // F1-F10 (and F11, F12) in the xterm, VT220 and Linux console forms.
        {"\x1bOP", 3, 0x3B00}, {"\x1bOQ", 3, 0x3C00}, {"\x1bOR", 3, 0x3D00}, {"\x1bOS", 3, 0x3E00},
        {"\x1b[11~", 5, 0x3B00}, {"\x1b[12~", 5, 0x3C00}, {"\x1b[13~", 5, 0x3D00},
        {"\x1b[14~", 5, 0x3E00}, {"\x1b[15~", 5, 0x3F00}, {"\x1b[17~", 5, 0x4000},
        {"\x1b[18~", 5, 0x4100}, {"\x1b[19~", 5, 0x4200}, {"\x1b[20~", 5, 0x4300},
        {"\x1b[21~", 5, 0x4400}, {"\x1b[23~", 5, 0x8500}, {"\x1b[24~", 5, 0x8600},
        {"\x1b[[A", 4, 0x3B00}, {"\x1b[[B", 4, 0x3C00}, {"\x1b[[C", 4, 0x3D00},
        {"\x1b[[D", 4, 0x3E00}, {"\x1b[[E", 4, 0x3F00},
        {"\x1b[1;2P", 6, 0x5400}, {"\x1b[1;5P", 6, 0x5E00}, {"\x1b[15;5~", 7, 0x6200},
        {"\x1b[21;2~", 7, 0x5D00}, {"\x1b[1;3P", 6, kDropped},
        // Keys in the coded forms decode like their plain bytes.
        {"\x1b[106;5u", 8, 0x1C0A}, {"\x1b[97;5u", 7, 0x1E01}, {"\x1b[27;5;106~", 11, 0x1C0A},
        {"\x1b[9;2u", 6, 0x0F00}, {"\x1b[27u", 5, 0x011B}, {"\x1b[97;3u", 7, kDropped},
        {"\x1b[233u", 6, 0x0082},
        // Esc: waits for the timeout, then is Esc; Esc Esc is a first Esc at once.
        {"\x1b", 0, kDropped}, {"\x1b", 1, 0x011B, true}, {"\x1b\x1b", 1, 0x011B},
        // Alt+key is dropped whole, a UTF-8 character included.
        {"\x1bx", 2, kDropped}, {"\x1b\r", 2, kDropped}, {"\x1b\xc3\xa9", 3, kDropped},
        {"\x1bP", 2, kDropped},
        // Unknown sequences are dropped whole.
        {"\x1b[I", 3, kDropped}, {"\x1b[200~", 6, kDropped}, {"\x1b[?1;2c", 7, kDropped},
        {"\x1b[99;99X", 8, kDropped}, {"\x1b[1;2;3;4;5A", 12, kDropped}, {"\x1b[1$y", 5, kDropped},
        {"\x1bOz", 3, kDropped}, {"\x1b[[Z", 4, kDropped}, {"\x1b[M", 3, kDropped},
        {"\x1b]0;title\a", 10, kDropped}, {"\x1b]0;t\x1b\\", 7, kDropped},
        // A byte no sequence holds breaks it off; it is decoded next.
        {"\x1b[1\r", 3, kDropped}, {"\x1b[1;\x1b[A", 4, kDropped}, {"\x1bO\r", 2, kDropped},
        // Unfinished sequences wait, then are dropped as they stand.
        {"\x1b[", 0, kDropped}, {"\x1b[", 2, kDropped, true}, {"\x1b[1;5", 0, kDropped},
        {"\x1b[1;5", 5, kDropped, true}, {"\x1bO", 0, kDropped}, {"\x1bO", 2, kDropped, true},
        {"\x1b[[", 0, kDropped}, {"\x1b[[", 3, kDropped, true}, {"\x1b]0;ti", 0, kDropped},
        {"\x1b]0;ti", 2, kDropped, true}, {"\x1b\xc3", 0, kDropped}, {"\x1b\xc3", 2, kDropped, true},
        // UTF-8 text through code page 437.
        {"\xc3\xa9", 2, 0x0082}, {"\xe2\x96\x91", 3, 0x00B0}, {"\xe2\x96\xa0", 3, 0x00FE},
        {"\xc2\xa0", 2, 0x00FF}, {"\xe2\x8c\x82", 3, 0x007F}, {"\xe2\x82\xac", 3, kDropped},
        {"\xf0\x9f\x98\x80", 4, kDropped}, {"\xe2\x99\xaa", 3, kDropped},
        {"\xc3", 0, kDropped}, {"\xc3", 1, kDropped, true}, {"\xe2\x82", 0, kDropped},
        {"\xe2\x82", 2, kDropped, true}, {"\xff", 1, kDropped}, {"\x80", 1, kDropped},
        {"\xc3(", 1, kDropped}, {"\xc0\xaf", 1, kDropped}, {"\xed\xa0\x80", 1, kDropped},
        {"\xf4\x90\x80\x80", 1, kDropped},
    };
    // clang-format on
    for (const KeyCase& c : cases) Check(c);
}

// Every character of the upper half typed as UTF-8 comes back as itself.
TEST(KeyDecoder, TypedUpperHalfGivesItsCharacter) {
    for (unsigned ch = 0x80; ch < 0x100; ++ch) {
        const std::string utf8(platform::Cp437ToUtf8(static_cast<uint8_t>(ch)));
        Check({utf8, utf8.size(), static_cast<uint16_t>(ch)});
    }
}

struct MouseCase {
    std::string bytes;
    bool reporting;
    uint8_t button;
    bool press;
    bool motion;
    uint16_t column;
    uint16_t row;
};

TEST(KeyDecoder, MouseReports) {
    const std::vector<MouseCase> cases = {
        {"\x1b[<0;10;5M", false, 0, true, false, 10, 5},
        {"\x1b[<0;10;5m", true, 0, false, false, 10, 5},
        {"\x1b[<2;1;1M", true, 2, true, false, 1, 1},
        {"\x1b[<1;80;25m", true, 1, false, false, 80, 25},
        {"\x1b[<32;11;5M", true, 0, true, true, 11, 5},
        {"\x1b[<18;3;4M", true, 2, true, false, 3, 4},  // Ctrl held
        {"\x1b[<64;3;4M", true, 64, true, false, 3, 4},
        {"\x1b[<65;3;4M", true, 65, true, false, 3, 4},
        {"\x1b[<0;300;70000M", true, 0, true, false, 300, 65535},
        {"\x1b[M !!", true, 0, true, false, 1, 1},
        {"\x1b[M\"p9", true, 2, true, false, 80, 25},
        {"\x1b[M#!!", true, 3, false, false, 1, 1},
        {"\x1b[M@+&", true, 0, true, true, 11, 6},
        {"\x1b[M`!!", true, 64, true, false, 1, 1},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        const DecodeStep step = Decode(c.bytes, false, c.reporting);
        EXPECT_EQ(step.consumed, c.bytes.size());
        ASSERT_EQ(step.input.kind, DecodedInput::kMouse);
        EXPECT_EQ(step.input.mouse.button, c.button);
        EXPECT_EQ(step.input.mouse.press, c.press);
        EXPECT_EQ(step.input.mouse.motion, c.motion);
        EXPECT_EQ(step.input.mouse.column, c.column);
        EXPECT_EQ(step.input.mouse.row, c.row);
    }
}

TEST(KeyDecoder, X10MouseOnlyWhileReporting) {
    // Without reporting "ESC [ M" is a sequence of its own; the three bytes after it are keys.
    Check({"\x1b[M !!", 3, kDropped});
    Check({" !!", 1, 0x0020});
    // With reporting a report waits for its three bytes, and is dropped if they never come.
    Check({"\x1b[M !", 0, kDropped}, true);
    Check({"\x1b[M !", 5, kDropped, true}, true);
    // Malformed SGR reports are unknown sequences.
    Check({"\x1b[<0;1M", 7, kDropped}, true);
    Check({"\x1b[<0;1;1X", 9, kDropped}, true);
}

// What a caller sees decoding a buffer to its end, the way the terminal backend does.
std::vector<DecodedInput> DecodeAll(const std::string& bytes, bool timedOut, size_t& left) {
    std::vector<DecodedInput> out;
    size_t at = 0;
    while (at < bytes.size()) {
        const DecodeStep step = Decode(bytes.substr(at), timedOut, true);
        if (step.consumed == 0) break;
        at += step.consumed;
        if (step.input.kind != DecodedInput::kNothing) out.push_back(step.input);
    }
    left = bytes.size() - at;
    return out;
}

TEST(KeyDecoder, OneReadHoldingSeveralEvents) {
    const std::string bytes =
        "\x1b[Aa\x1bOB\x1b[99;99X\r\xc3\xa9\x1b[<0;2;3M\x1bx\x1b[6~\x1b[M !!\n\x1b";
    size_t left = 0;
    std::vector<DecodedInput> got = DecodeAll(bytes, false, left);
    EXPECT_EQ(left, 1u);  // the final Esc waits for the timeout
    const std::vector<uint16_t> keys = {0x48E0, 0x0061, 0x50E0, 0x1C0D, 0x0082,
                                        0,      0x51E0, 0,      0x1C0A};
    ASSERT_EQ(got.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        if (keys[i] == 0) {
            EXPECT_EQ(got[i].kind, DecodedInput::kMouse);
        } else {
            EXPECT_EQ(got[i].kind, DecodedInput::kKey);
            EXPECT_EQ(got[i].key, keys[i]);
        }
    }
    got = DecodeAll(bytes, true, left);
    EXPECT_EQ(left, 0u);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().key, 0x011B);
}

// Bytes cut anywhere inside a sequence: before the timeout the decoder waits for the rest (and
// never decodes a part as something else); after it, it takes at least one byte and never
// more than it was given.
TEST(KeyDecoder, CutSequencesWaitThenGoWithoutOverreaching) {
    // clang-format off
    const std::vector<std::string> sequences = {
        "\x1b[1;5A",    "\x1b[27;5;13~", "\x1b[13;5u", "\x1bOP",       "\x1b[[A",
        "\x1b[<0;10;5M", "\x1b[M !!",    "\xf0\x9f\x98\x80", "\xe2\x96\x91", "\x1b]0;t\a",
        "\x1b[200~",
    };
    // clang-format on
    for (const std::string& s : sequences) {
        for (size_t n = 1; n < s.size(); ++n) {
            const std::string cut = s.substr(0, n);
            SCOPED_TRACE(Hex(cut));
            EXPECT_EQ(Decode(cut, false, true).consumed, 0u);
            const DecodeStep late = Decode(cut, true, true);
            EXPECT_GE(late.consumed, 1u);
            EXPECT_LE(late.consumed, n);
        }
    }
}

// The key reader's clock: a lone Esc is not yet Esc 49 ms after it came, and is Esc at 50 ms.
// The timeout runs from the last byte, so a sequence typed slowly still holds together.
std::vector<uint16_t> KeysAt(platform::KeyReader& reader, uint64_t nowMs, bool closed = false) {
    std::vector<DecodedInput> got;
    reader.Decode(nowMs, closed, false, got);
    std::vector<uint16_t> keys;
    for (const DecodedInput& input : got) keys.push_back(input.key);
    return keys;
}

void Add(platform::KeyReader& reader, const std::string& bytes, uint64_t nowMs) {
    reader.Add(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        nowMs);
}

TEST(KeyReader, LoneEscTimesOutAtFiftyMilliseconds) {
    platform::KeyReader reader;
    EXPECT_EQ(reader.WaitMs(1000), -1);
    Add(reader, "\x1b", 1000);
    EXPECT_TRUE(KeysAt(reader, 1000).empty());
    EXPECT_EQ(reader.WaitMs(1000), 50);
    EXPECT_TRUE(KeysAt(reader, 1049).empty());
    EXPECT_EQ(reader.WaitMs(1049), 1);
    EXPECT_EQ(KeysAt(reader, 1050), std::vector<uint16_t>{0x011B});
    EXPECT_TRUE(reader.Empty());
    EXPECT_EQ(reader.WaitMs(1050), -1);
}

TEST(KeyReader, TheTimeoutRunsFromTheLastByte) {
    platform::KeyReader reader;
    Add(reader, "\x1b", 0);
    EXPECT_TRUE(KeysAt(reader, 40).empty());
    Add(reader, "[1;5", 40);
    EXPECT_TRUE(KeysAt(reader, 89).empty());
    Add(reader, "A", 89);
    EXPECT_EQ(KeysAt(reader, 89), std::vector<uint16_t>{0x8DE0});  // Ctrl-Up, not Esc + text
    // Esc and a letter in one read are Alt+letter, dropped: nothing waits for the clock.
    Add(reader, "\x1bxq", 500);
    EXPECT_EQ(KeysAt(reader, 500), std::vector<uint16_t>{0x0071});
    // Input that has ended waits for nothing.
    Add(reader, "\x1b", 600);
    EXPECT_EQ(KeysAt(reader, 600, true), std::vector<uint16_t>{0x011B});
}

}  // namespace
