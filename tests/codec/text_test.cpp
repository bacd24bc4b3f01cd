// Text helpers and number-to-text.
#include "codec/text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Calls the text helpers on literal inputs and compares the exact strings they return. Number
// formatting is driven by a table of raw bytes, and the file lookup runs in a temporary directory
// that its test makes and removes. The tests share no state.
TEST(TextHelpers, TrimmingTouchesOnlyBlanks) {
    EXPECT_EQ(Trim("     "), "");
    EXPECT_EQ(TrimLeft("  ab  "), "ab  ");
    EXPECT_EQ(TrimRight("  ab  "), "  ab");
    EXPECT_EQ(Trim("\tab\t"), "\tab\t");
}

TEST(TextHelpers, FixedWidths) {
    EXPECT_EQ(PadRight("ABCDEF", 3), "ABC");
    EXPECT_EQ(PadRight("AB", 4, '.'), "AB..");
    EXPECT_EQ(PadLeft("7", 3, '0'), "007");
    // Padding on the left still cuts at the end: the first three characters stay, not the last
    // three digits.
    EXPECT_EQ(PadLeft("12345", 3, '0'), "123");
    // Of three fillers one goes left and two go right, so the odd one falls behind the text.
    EXPECT_EQ(Center("AB", 5, '*'), "*AB**");
    EXPECT_EQ(Center("ABCDEF", 4, '*'), "ABCD");
    EXPECT_EQ(RepeatChar('x', 0), "");
    EXPECT_EQ(RepeatChar('x', 3), "xxx");
}

TEST(TextHelpers, UpperCaseOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("abz{\x82}AZ1"), "ABZ{\x82}AZ1");
    const std::string longText(255, 'q');
    EXPECT_EQ(UpperCase(longText), std::string(255, 'Q'));
}

TEST(TextHelpers, StripCharsRemovesEveryOccurrenceWithin80) {
    EXPECT_EQ(StripChars("a b\\c/d e", " \\/"), "abcde");
    EXPECT_EQ(StripChars(std::string(100, 'x'), "y").size(), 80u);
}

struct NumCase {
    std::vector<uint8_t> bytes;
    DataType kind;
    std::string text;
};

TEST(TextHelpers, Num2StrByDataType) {
    // Bytes stand low first: DC 05 is 0x05DC, 1500. In the -2.25 row, 0x82 is exponent 130, a
    // factor of 2, and 0x90 is the sign bit plus 0.125, so -1.125 times 2.
    const std::vector<NumCase> cases = {
        {{0, 0}, kWord, ""},
        {{0xDC, 0x05}, kWord, "1500"},
        {{0xFB, 0xFF}, kInteger, "-5"},
        {{0xFF, 0xFF}, kWord, "65535"},
        {{0}, kBoolean, "False"},
        {{1}, kBoolean, "True"},
        {{2}, kBoolean, "2 Bad Boolean"},
        {{200}, kByte, "200"},
        {{0x80}, kShortInt, "-128"},
        {{0x00, 0x00, 0x00, 0x80}, kLongInt, "-2147483648"},
        {{0x40, 0x42, 0x0F, 0x00}, kLongInt, "1000000"},
        {{}, kString, "Invalid DataType for"},
        {{}, kChar, "Invalid DataType for"},
        // 6-byte reals: 0, 1.5 (exponent 129, mantissa .1), -2.25.
        {{0, 0, 0, 0, 0, 0}, kReal, "0.00"},
        {{0x81, 0, 0, 0, 0, 0x40}, kReal, "1.50"},
        {{0x82, 0, 0, 0, 0, 0x90}, kMoney, "$-2.25"},
        {{0, 0, 0, 0, 0, 0}, kMoney, "$0.00"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> value = c.bytes;
        // Num2Str gets no length, so short and empty cases are padded to eight readable bytes.
        value.resize(8, 0);
        EXPECT_EQ(Num2Str(value.data(), c.kind), c.text) << "kind " << int(c.kind);
    }
}

TEST(TextHelpers, FileExistsFollowsTheErrorRule) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name into this array, so it cannot be a literal.
    char pattern[] = "/tmp/jubilo-text-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    // The temporary stream is closed at the end of this statement, before the lookups.
    std::ofstream(dir / "Here.Txt") << "x";
    fs::create_directory(dir / "Folder");
    EXPECT_TRUE(FileExists((dir / "HERE.TXT").string()));
    EXPECT_TRUE(FileExists((dir / "Folder").string()));
    EXPECT_FALSE(FileExists((dir / "missing.txt").string()));
    EXPECT_FALSE(FileExists((dir / "nofolder" / "x.txt").string()));
    fs::remove_all(dir);
}

}  // namespace
