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
    struct Case {
        std::string a, b;
        bool equal, less;
    };
    const Case cases[] = {
        {"PKUNZIP.Exe", "pkunzip.EXE", true, false},
        {"WELCOME1", "welcome1", true, false},
        {"", "", true, false},
        {"ABC", "abcd", false, true},
        {"abcd", "ABC", false, false},
        {"Apple", "banana", false, true},  // case does not decide the order
        {"apple", "BANANA", false, true},
        {"@", "`", false, true},  // one bit apart, but no letters
        {"[", "{", false, true},
        {"\x80", "\x87", false, true},  // code page 437 letters keep their case
        {"Z", "\x80", false, true},     // bytes above 0x7F sort after ASCII
        {"ABC", "ABD", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(platform::EqualIgnoringCase(c.b, c.a), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(platform::LessIgnoringCase(c.a, c.b), c.less) << c.a << " " << c.b;
        if (c.equal) {
            EXPECT_FALSE(platform::LessIgnoringCase(c.b, c.a)) << c.a << " " << c.b;
        }
    }
    EXPECT_TRUE(platform::EndsWithIgnoringCase("PKUNZIP.Exe", ".EXE"));
    EXPECT_TRUE(platform::EndsWithIgnoringCase(".exe", ".EXE"));
    EXPECT_FALSE(platform::EndsWithIgnoringCase("exe", ".exe"));
    EXPECT_FALSE(platform::EndsWithIgnoringCase("PKUNZIP.COM", ".exe"));
}

}  // namespace
