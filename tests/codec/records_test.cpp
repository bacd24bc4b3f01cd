// The record codec: little-endian fields, short strings and the 6-byte real.
#include "codec/records.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::array<uint8_t, kReal48Size>;

Bytes Encoded(double value) {
    Bytes b{};
    b.fill(0xAA);  // every byte must be written
    EncodeReal48(value, b.data());
    return b;
}

// Comparing this text instead of the arrays makes a failure show the bytes as hex pairs.
std::string Hex(const Bytes& b) {
    std::string text;
    // Two digits, a blank and the closing zero that snprintf writes just fill the four bytes.
    char part[4];
    for (uint8_t byte : b) {
        std::snprintf(part, sizeof part, "%02X ", byte);
        text += part;
    }
    return text;
}

}  // namespace

TEST(Records, LittleEndianFieldsAtTheirBytes) {
    uint8_t b[4] = {};
    PutU16(b, 0x1234);
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(b[1], 0x12);
    // -2 is 0xFFFE in two's complement, so reading the same bytes as unsigned must give that
    // number.
    PutI16(b, -2);
    EXPECT_EQ(GetU16(b), 0xFFFE);
    EXPECT_EQ(GetI16(b), -2);
    // The top bit is set, so the signed reading below must come out negative rather than be
    // widened or cut.
    PutU32(b, 0x89ABCDEF);
    EXPECT_EQ(b[0], 0xEF);
    EXPECT_EQ(b[3], 0x89);
    EXPECT_EQ(GetU32(b), 0x89ABCDEFu);
    EXPECT_EQ(GetI32(b), static_cast<int32_t>(0x89ABCDEF));
}

TEST(Records, ShortStringReadsNeverPastItsCapacity) {
    struct Case {
        uint8_t lengthByte;
        std::string expected;
    };
    // Capacity 3, characters "ABC" and then a byte that must never be read.
    for (const Case& c :
         {Case{0, ""}, Case{2, "AB"}, Case{3, "ABC"}, Case{4, "ABC"}, Case{255, "ABC"}}) {
        // The length byte isn't to be believed beyond the capacity: 4 and 255 both give the three
        // characters "ABC", and an "X" in the result would mean a read past the field.
        uint8_t field[5] = {c.lengthByte, 'A', 'B', 'C', 'X'};
        EXPECT_EQ(GetShortString(field, 3), c.expected) << int(c.lengthByte);
    }
}

TEST(Records, ShortStringStoreKeepsTheBytesBehindTheLength) {
    uint8_t field[6] = {5, 'H', 'E', 'L', 'L', 'O'};
    // Only the length and two characters are written, so the "LLO" of "HELLO" stays behind them.
    // Records rely on this to keep their old bytes.
    PutShortString(field, 5, "AB");
    EXPECT_EQ(std::string(field + 1, field + 6), "ABLLO");
    EXPECT_EQ(field[0], 2);
    // Eight characters don't fit into five; the text is cut to "TOO L" and the length byte says 5,
    // not 8.
    PutShortString(field, 5, "TOO LONG");
    EXPECT_EQ(field[0], 5);
    EXPECT_EQ(std::string(field + 1, field + 6), "TOO L");
}

// Values the real holds exactly, with their bytes: each encodes to its bytes and decodes
// back to itself.
TEST(Real48, ExactValuesRoundTrip) {
    struct Case {
        const char* what;
        double value;
        Bytes bytes;
    };
    // Byte 0 is the exponent plus 129, and 0 there means zero. Bytes 1 to 5 hold the 39 fraction
    // bits, lowest byte first, with the sign in the top bit of byte 5. 1995 is 1024 * 1.9482...,
    // so byte 0 is 129 + 10 = 0x8B; the fraction 971/1024 times 128 is 121.375, which gives 0x79
    // in byte 5 and 0.375 * 256 = 0x60 in byte 4.
    const Case cases[] = {
        {"zero", 0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"one", 1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"minus one", -1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
        {"one and a half", 1.5, {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}},
        {"minus 2.25", -2.25, {0x82, 0x00, 0x00, 0x00, 0x00, 0x90}},
        {"1995", 1995.0, {0x8B, 0x00, 0x00, 0x00, 0x60, 0x79}},
        {"lowest mantissa bit", 1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"smallest", std::ldexp(1.0, -128), {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"minus smallest", -std::ldexp(1.0, -128), {0x01, 0x00, 0x00, 0x00, 0x00, 0x80}},
        {"largest",
         std::ldexp(2.0 - std::ldexp(1.0, -39), 126),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"minus largest",
         -std::ldexp(2.0 - std::ldexp(1.0, -39), 126),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"full mantissa at the smallest exponent",
         std::ldexp(2.0 - std::ldexp(1.0, -39), -128),
         {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(Encoded(c.value)), Hex(c.bytes)) << c.what;
        EXPECT_EQ(DecodeReal48(c.bytes.data()), c.value) << c.what;
    }
    // The codec's published limits must agree with the patterns tested above, exponent bytes 0x01
    // and 0xFF.
    EXPECT_EQ(kReal48Smallest, std::ldexp(1.0, -128));
    EXPECT_EQ(kReal48Largest, std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
}

// Values between two reals go to the nearer one (halves away from zero); values past the
// ends go to zero, the smallest or the largest.
TEST(Real48, InexactValuesRound) {
    struct Case {
        const char* what;
        double value;
        Bytes bytes;
    };
    const double smallest = std::ldexp(1.0, -128);
    // Next to 1.0 the step is 2^-39, so 2^-41 is a quarter step and drops out, while 2^-40 is half
    // a step and rounds away from zero. 2 - 2^-41 rounds up past a full fraction, which must carry
    // into the exponent: 0x81 becomes 0x82 with a zero fraction. At the low end, half the smallest
    // still rounds up to it and 0.49 of it gives zero. Minus zero and not-a-number both become six
    // zero bytes, without a sign bit.
    const Case cases[] = {
        {"0.1", 0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
        {"-0.1", -0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
        {"below half a step", 1.0 + std::ldexp(1.0, -41), {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"half a step, away from zero",
         1.0 + std::ldexp(1.0, -40),
         {0x81, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"minus half a step", -1.0 - std::ldexp(1.0, -40), {0x81, 0x01, 0x00, 0x00, 0x00, 0x80}},
        {"rounds up into the next exponent",
         2.0 - std::ldexp(1.0, -41),
         {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"just under the smallest rounds to it",
         smallest * (1 - std::ldexp(1.0, -45)),
         {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"three quarters of the smallest", 0.75 * smallest, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"half the smallest", 0.5 * smallest, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"minus three quarters of the smallest",
         -0.75 * smallest,
         {0x01, 0x00, 0x00, 0x00, 0x00, 0x80}},
        {"under half the smallest", 0.49 * smallest, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"a double denormal",
         std::numeric_limits<double>::denorm_min(),
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"minus zero", -0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"past the largest", 1e39, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"the largest double",
         std::numeric_limits<double>::max(),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"infinity", std::numeric_limits<double>::infinity(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"minus infinity",
         -std::numeric_limits<double>::infinity(),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"not a number",
         std::numeric_limits<double>::quiet_NaN(),
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Encoded(c.value)), Hex(c.bytes)) << c.what;
    // The nearest real to 0.1 is within half a step of it.
    const Bytes tenth = Encoded(0.1);
    // 0.1 is 1.6 * 2^-4, so its step is 2^-4 * 2^-39 = 2^-43, and half of that is the 2^-44
    // allowed here.
    EXPECT_LE(std::fabs(DecodeReal48(tenth.data()) - 0.1), std::ldexp(1.0, -44));
}

// Every pattern of bytes is a number: with the exponent byte 0 it is zero whatever the rest
// holds, otherwise decoding and encoding give back the very bytes.
TEST(Real48, EveryPatternDecodesAndEncodesBack) {
    for (uint8_t junk : {0x01, 0x80, 0xFF}) {
        const Bytes zeroExponent{0x00, junk, junk, junk, junk, junk};
        EXPECT_EQ(DecodeReal48(zeroExponent.data()), 0.0) << int(junk);
        // The junk doesn't survive a round trip: a decoded zero encodes as six zero bytes.
        EXPECT_EQ(Hex(Encoded(DecodeReal48(zeroExponent.data()))), Hex(Bytes{}));
    }
    // Fractions of 39 bits: none set, only the lowest, alternating, only the highest, all set, and
    // one with a different value in each byte to expose a wrong byte order.
    const std::vector<uint64_t> mantissas = {
        0, 1, 0x5555555555, 0x4000000000, 0x7FFFFFFFFF, 0x0123456789};
    for (int exponent : {1, 2, 127, 128, 129, 130, 200, 254, 255}) {
        for (uint64_t mantissa : mantissas) {
            for (bool negative : {false, true}) {
                Bytes b{};
                b[0] = static_cast<uint8_t>(exponent);
                // The lowest eight bits go to b[1]: 0x0123456789 is stored as 89 67 45 23 01. b[5]
                // gets only seven bits, which leaves its top bit free for the sign.
                for (int i = 1; i <= 5; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * (i - 1)));
                if (negative) b[5] |= 0x80;
                EXPECT_EQ(Hex(Encoded(DecodeReal48(b.data()))), Hex(b));
            }
        }
    }
}

TEST(Real48, FieldHoldsItsBytes) {
    Real48 r;
    r.Assign(-1.5);
    // 1.5 has 0x40 in the last byte, and the sign bit 0x80 makes it 0xC0.
    EXPECT_EQ(Hex(r.bytes), Hex(Bytes{0x81, 0x00, 0x00, 0x00, 0x00, 0xC0}));
    EXPECT_EQ(r.Value(), -1.5);
}
