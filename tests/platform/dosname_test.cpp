// The case rule of DOS names: ASCII letters only.
#include "platform/dosname.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DosName, OnlyAsciiLettersHaveCase) {
    struct Case {
        char in, lower, upper;
    };
    const Case cases[] = {
        {'A', 'a', 'A'},          {'Z', 'z', 'Z'},          {'a', 'a', 'A'},
        {'z', 'z', 'Z'},          {'@', '@', '@'},          {'[', '[', '['},
        {'`', '`', '`'},          {'{', '{', '{'},          {'0', '0', '0'},
        {'.', '.', '.'},          {'_', '_', '_'},          {'\x80', '\x80', '\x80'},
        {'\x87', '\x87', '\x87'}, {'\xC1', '\xC1', '\xC1'}, {'\xE1', '\xE1', '\xE1'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::AsciiLower(c.in), c.lower) << int(static_cast<unsigned char>(c.in));
        EXPECT_EQ(platform::AsciiUpper(c.in), c.upper) << int(static_cast<unsigned char>(c.in));
    }
    EXPECT_EQ(platform::AsciiLower(std::string_view("PKUNZIP.Exe \x80\x9A")),
              "pkunzip.exe \x80\x9A");
}

TEST(DosName, Comparisons) {
    // Each pair in order: A before B, or the same name. Every pair is asked both ways.
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"PKUNZIP.Exe", "pkunzip.EXE", true},
        {"WELCOME1", "welcome1", true},
        {"", "", true},
        {"\x9APFEL", "\x9Apfel", true},
        {"ABC", "abcd", false},
        {"Apple", "banana", false},  // case does not decide the order
        {"apple", "BANANA", false},
        {"@", "`", false},  // one bit apart, but no letters
        {"[", "{", false},
        {"ABC", "ABD", false},
        // Code page 437 letters keep their case, and bytes above 0x7F sort after ASCII, as
        // unsigned bytes whichever side they are on.
        {"\x80", "\x87", false},  // upper case C cedilla before lower case c cedilla
        {"\x81", "\x9A", false},  // lower case u umlaut before upper case U umlaut
        {"Z", "\x80", false},
        {"z", "\x80", false},
        {"\x7F", "\x80", false},
        {"CAFE", "CAF\x82", false},
        {"caf\x82", "CAF\x90", false},
        {"\xE1", "\xFF", false},
        {"\x80", "\x80Z", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(platform::EqualIgnoringCase(c.b, c.a), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(platform::LessIgnoringCase(c.a, c.b), !c.equal) << c.a << " " << c.b;
        EXPECT_FALSE(platform::LessIgnoringCase(c.b, c.a)) << c.a << " " << c.b;
    }
    EXPECT_TRUE(platform::EndsWithIgnoringCase("PKUNZIP.Exe", ".EXE"));
    EXPECT_TRUE(platform::EndsWithIgnoringCase(".exe", ".EXE"));
    EXPECT_FALSE(platform::EndsWithIgnoringCase("exe", ".exe"));
    EXPECT_FALSE(platform::EndsWithIgnoringCase("PKUNZIP.COM", ".exe"));
}

}  // namespace
