// Unit tests of the 5.1-to-5.2 swap list converter's record rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/convert52_rules.h"
#include "data/swaplist.h"

namespace {

using convert52::kSwapList51Size;
using convert52::kSwapTarget51Size;

using Bytes = std::vector<uint8_t>;

// A stored field: the length byte, then the characters.
Bytes Field(uint8_t length, const std::string& characters) {
    // The vector first holds the length in all its places, and the loop then overwrites all but
    // the first. The length need not match the characters, which lets tests store 200 in front of
    // eight letters.
    Bytes b(characters.size() + 1, length);
    for (size_t i = 0; i < characters.size(); ++i) b[1 + i] = static_cast<uint8_t>(characters[i]);
    return b;
}

// A 5.1 target whose every byte is 0xEE (the filler stands for bytes no one may carry over).
std::array<uint8_t, kSwapTarget51Size> Target51() {
    std::array<uint8_t, kSwapTarget51Size> t{};
    t.fill(0xEE);
    return t;
}

// Adds no padding, so bytes behind a short field keep what they held, such as the 0xEE filler. The
// caller must leave room for all the bytes.
void Put(uint8_t* at, const Bytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) at[i] = bytes[i];
}

// Counts entries from 0. Each takes 13 bytes, a length and 12 characters.
uint8_t* Screen51(std::array<uint8_t, kSwapTarget51Size>& t, size_t j) {
    return t.data() + convert52::swap51_layout::kScreens + j * 13;
}

// Comparing the encoded form checks the whole target at once, so a stray byte carried over
// anywhere fails the test.
std::array<uint8_t, kSwapTargetSize> Encoded(const SwapTarget& target) {
    std::array<uint8_t, kSwapTargetSize> bytes{};
    EncodeSwapTarget(target, bytes.data());
    return bytes;
}

// The expected 1544 bytes of a converted target: all zero but what the test puts in.
struct Expected {
    std::array<uint8_t, kSwapTargetSize> bytes{};
    // The length is the size of the text and the bytes behind it stay zero: unlike the converter
    // to 5.1, this one must not keep old characters there.
    Expected& Name(const std::string& text) {
        Put(bytes.data(), Field(static_cast<uint8_t>(text.size()), text));
        return *this;
    }
    // Screens start at byte 64 in the new target, so entry 19 begins at 64 + 19 * 13 = 311.
    Expected& Screen(size_t j, const std::string& text) {
        Put(bytes.data() + 64 + j * 13, Field(static_cast<uint8_t>(text.size()), text));
        return *this;
    }
    // The four flags move from bytes 9 to 12 of the old target to bytes 60 to 63 of the new one.
    Expected& Flags(uint8_t holiday, uint8_t on, uint8_t sequence, uint8_t last) {
        Put(bytes.data() + 60, {holiday, on, sequence, last});
        return *this;
    }
};

TEST(Convert52Texts, TrimmedUpperCasedWithinTheirField) {
    struct Case {
        const char* what;
        Bytes old;            // the 5.1 field as stored, before the 0xEE filler runs on
        std::string cleaned;  // the text of the new field
    };
    // A length above 8 counts as 8. With a stored 9 the ninth character would be the first flag
    // byte, so the cut has to come before the trimming.
    const Case names[] = {
        {"blank in front, small letters", Field(5, " menu"), "MENU"},
        {"trailing blanks", Field(8, "Welc    "), "WELC"},
        {"length above capacity", Field(200, "abcdefgh"), "ABCDEFGH"},
        {"length above capacity, blanks", Field(9, "  ab    "), "AB"},
        {"only blanks", Field(3, "   "), ""},
        {"empty with old characters", Field(0, "junkjunk"), ""},
    };
    for (const Case& c : names) {
        auto old = Target51();
        Put(old.data(), c.old);
        // An all-blank screen list, so only the name shows.
        for (size_t j = 0; j < 20; ++j) Put(Screen51(old, j), Field(0, ""));
        // The flags are copied as they stand, so the filler would otherwise show up in the result.
        Put(old.data() + 9, {0, 0, 0, 0});
        Expected want;
        want.Name(c.cleaned);
        EXPECT_EQ(Encoded(convert52::ConvertSwapTarget(old.data())), want.bytes) << c.what;
    }
    const Case screens[] = {
        {"small letters", Field(5, "a.bbs"), "A.BBS"},
        {"blanks around", Field(12, "  x.ans     "), "X.ANS"},
        {"length above capacity", Field(255, "welcome1.ans"), "WELCOME1.ANS"},
        {"length 13", Field(13, "menu.bbs  ab"), "MENU.BBS  AB"},
        {"empty with old characters", Field(0, "OLD.BBS     "), ""},
    };
    for (const Case& c : screens) {
        // The first entry has another entry behind it and the last has the unread filler, so
        // reading past the 12 characters would pick up different bytes in each.
        for (size_t j : {size_t{0}, size_t{19}}) {
            auto old = Target51();
            Put(old.data(), Field(0, ""));
            for (size_t k = 0; k < 20; ++k) Put(Screen51(old, k), Field(0, ""));
            // Has to follow the loop, which would otherwise blank this entry again.
            Put(Screen51(old, j), c.old);
            Put(old.data() + 9, {0, 0, 0, 0});
            Expected want;
            want.Screen(j, c.cleaned);
            EXPECT_EQ(Encoded(convert52::ConvertSwapTarget(old.data())), want.bytes)
                << c.what << ", entry " << j + 1;
        }
    }
}

TEST(Convert52Target, CopiesFlagsKeepsGapsAndZeroesTheRest) {
    auto old = Target51();  // filler behind every length and in the 62 unread bytes
    Put(old.data(), Field(7, "Welcome"));
    Put(old.data() + 9, {2, 0xFF, 7, 250});  // copied as they are, even out of range
    for (size_t j = 0; j < 20; ++j) Put(Screen51(old, j), Field(0, ""));
    Put(Screen51(old, 0), Field(5, "a.bbs"));
    Put(Screen51(old, 2), Field(8, "last.scr"));
    Put(Screen51(old, 19), Field(3, "Z.A"));
    // Entries 1 and 3 to 18 are expected empty in their places: the converter does not move later
    // screens up to close a gap.
    Expected want;
    want.Name("WELCOME")
        .Flags(2, 0xFF, 7, 250)
        .Screen(0, "A.BBS")
        .Screen(2, "LAST.SCR")
        .Screen(19, "Z.A");
    EXPECT_EQ(Encoded(convert52::ConvertSwapTarget(old.data())), want.bytes);
}

TEST(Convert52List, OldTargetsKeepTheirNumbersNewOnesAreFree) {
    std::vector<uint8_t> old(kSwapList51Size, 0xEE);
    for (size_t n = 0; n < 10; ++n) {
        uint8_t* t = old.data() + n * kSwapTarget51Size;
        Put(t, Field(2, "t" + std::to_string(n)));
        // The last flag carries the target's index, so targets that changed places would be
        // noticed.
        Put(t + 9, {0, 1, 0, static_cast<uint8_t>(n)});
        for (size_t j = 0; j < 20; ++j) Put(t + 13 + j * 13, Field(0, ""));
    }
    // Target 2 as a 5.1 manager left it: " menu" with a.bbs and WELCOME.ANS.
    uint8_t* t2 = old.data() + kSwapTarget51Size;
    Put(t2, Field(5, " menu"));
    Put(t2 + 9, {1, 1, 1, 2});
    Put(t2 + 13, Field(5, "a.bbs"));
    Put(t2 + 26, Field(11, "WELCOME.ANS"));

    SwapList list;
    // Index 14 lies beyond the ten old targets, so only clearing the new ones can remove this
    // value.
    list[14].OnOffSwitch = 1;  // whatever the buffer held before is overwritten
    convert52::BuildSwapList(old.data(), list);
    std::vector<uint8_t> bytes(kSwapListSize);
    EncodeSwapList(list, bytes.data());

    for (size_t n = 0; n < 20; ++n) {
        // From index 10 on nothing is added, so those targets must encode to zeros throughout.
        Expected want;
        if (n == 1) {
            want.Name("MENU").Flags(1, 1, 1, 2).Screen(0, "A.BBS").Screen(1, "WELCOME.ANS");
        } else if (n < 10) {
            want.Name("T" + std::to_string(n)).Flags(0, 1, 0, static_cast<uint8_t>(n));
        }
        const std::array<uint8_t, kSwapTargetSize>& expected = want.bytes;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                               bytes.begin() + static_cast<long>(n * kSwapTargetSize)))
            << "target " << n + 1;
    }
}

TEST(Convert52CurrentSize, WholeBlocksOnly) {
    // A list is 20 * 1544 = 30880 bytes, and a size is current when it is a multiple of that,
    // which includes 0. The 5.1 list of 10 * 335 = 3350 bytes is not, nor is a size one byte off.
    const struct {
        uint32_t size;
        bool current;
    } cases[] = {{0, true},      {30880, true},  {61760, true}, {3350, false},
                 {30879, false}, {30881, false}, {1, false},    {335, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(convert52::IsCurrentSize(c.size), c.current) << c.size;
    }
}

}  // namespace
