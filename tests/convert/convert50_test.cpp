// Unit tests of the version 5.0 converter's record rules: holidays, configuration and swap list.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "codec/records.h"
#include "convert/convert50_rules.h"
#include "data/config.h"
#include "data/holidays.h"

namespace {

using namespace convert50;

// Fills a 5.0 text field, which has no length byte: the text starts at the first byte, blanks fill
// the rest, and anything beyond the width is cut off.
void PutChars(uint8_t* at, size_t width, const std::string& text) {
    for (size_t i = 0; i < width; ++i)
        at[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

// The explicit count keeps zero bytes in the string, so whole binary records can be compared.
std::string Bytes(const uint8_t* at, size_t count) {
    return std::string(reinterpret_cast<const char*>(at), count);
}

// A stored short string: the length byte, then the character bytes as they should be.
std::string Field(int length, const std::string& characters) {
    // The length is given apart from the characters because a converted field can hold old
    // characters behind its counted text.
    return std::string(1, static_cast<char>(length)) + characters;
}

// Only the values that the cases vary. The cases fill it by position, so the order lock, off,
// type, day must stay.
struct Holiday50 {
    uint8_t lock = 0;
    uint8_t off = 0;
    uint8_t type = 1;
    uint16_t day = 1;
};

std::array<uint8_t, kHolidayRecord50Size> MakeHoliday(const Holiday50& h) {
    std::array<uint8_t, kHolidayRecord50Size> r{};
    r.fill(0xEE);  // the bytes the converter never reads
    PutChars(r.data(), 30, "Some Day");
    PutChars(r.data() + 30, 12, "SOME.BBS");
    // The three flags stand two bytes apart with 0xEE between them. A converter that read a whole
    // word here would get 0xEE01 for a flag of 1 and fail the cases.
    r[42] = h.lock;
    r[44] = h.off;
    r[46] = h.type;
    PutU16(r.data() + 48, 3);
    PutU16(r.data() + 50, h.day);
    PutU16(r.data() + 52, 2);
    r[54] = 0;
    return r;
}

TEST(ConvertHolidayRecord, FlagsTypesAndWeekdays) {
    struct Case {
        Holiday50 in;
        uint8_t lock, on, type;
        uint16_t day;
    };
    // Each row gives the old values, then the expected lock, on switch, type and day. Weekdays 1
    // to 7 of a Variable holiday become (day + 4) mod 7, with Sunday as 0: Friday 1 gives 5,
    // Sunday 3 gives 0.
    const Case cases[] = {
        // Only an off switch of 1 turns a holiday off.
        {{0, 0, 1, 1}, 0, 1, 1, 1},
        {{0, 1, 1, 1}, 0, 0, 1, 1},
        {{0, 2, 1, 1}, 0, 1, 1, 1},
        {{0, 255, 1, 1}, 0, 1, 1, 1},
        // An author lock above 1 is dropped.
        {{1, 0, 1, 1}, 1, 1, 1, 1},
        {{2, 0, 1, 1}, 0, 1, 1, 1},
        // Unknown types become Constant and keep their day untranslated.
        {{0, 0, 0, 3}, 0, 1, 1, 3},
        {{0, 0, 4, 3}, 0, 1, 1, 3},
        {{0, 0, 3, 3}, 0, 1, 3, 3},
        // Variable: 5.0 counted Friday 1 .. Thursday 7; other numbers are kept.
        {{0, 0, 2, 0}, 0, 1, 2, 0},
        {{0, 0, 2, 1}, 0, 1, 2, 5},
        {{0, 0, 2, 2}, 0, 1, 2, 6},
        {{0, 0, 2, 3}, 0, 1, 2, 0},
        {{0, 0, 2, 4}, 0, 1, 2, 1},
        {{0, 0, 2, 5}, 0, 1, 2, 2},
        {{0, 0, 2, 6}, 0, 1, 2, 3},
        {{0, 0, 2, 7}, 0, 1, 2, 4},
        {{0, 0, 2, 8}, 0, 1, 2, 8},
    };
    for (const Case& c : cases) {
        // The casts make the byte values print as numbers instead of characters. The trace lasts
        // for one pass of the loop, so it names the case for each check below.
        SCOPED_TRACE(testing::Message() << "lock " << int(c.in.lock) << " off " << int(c.in.off)
                                        << " type " << int(c.in.type) << " day " << c.in.day);
        const HolidayRecord r = ConvertHolidayRecord(MakeHoliday(c.in).data());
        EXPECT_EQ(r.AuthorLock, c.lock);
        EXPECT_EQ(r.OnOffSwitch, c.on);
        EXPECT_EQ(r.HolidayType, c.type);
        EXPECT_EQ(r.Day, c.day);
        EXPECT_EQ(r.Month, 3);
        EXPECT_EQ(r.Week, 2);
    }
}

TEST(ConvertHolidayRecord, WholeRecordKeepsOldCharactersBehindTheTexts) {
    std::array<uint8_t, kHolidayRecord50Size> old{};
    old.fill(0xEE);
    PutChars(old.data(), 30, "  Easter");
    PutChars(old.data() + 30, 12, " newyear.bbs");
    old[42] = 1;
    old[44] = 0;
    old[46] = 1;
    PutU16(old.data() + 48, 0x010C);  // copied as it is, even out of range
    PutU16(old.data() + 50, 0x0203);
    PutU16(old.data() + 52, 0x0405);
    old[54] = 0xFF;

    std::array<uint8_t, kHolidayRecordSize> out{};
    EncodeHolidayRecord(ConvertHolidayRecord(old.data()), out.data());
    // Trimming moves the text to the front but leaves the tail of the old field in place. "
    // Easter" becomes "Easter" with length 6, and the old characters 7 and 8, "er", stay behind it
    // before the 22 blanks. The screen name is also upper-cased, but only within its length, so
    // the leftover "s" stays small.
    const std::string expected = Field(6,
                                       "Easter"
                                       "er" +
                                           std::string(22, ' ')) +
                                 Field(11,
                                       "NEWYEAR.BBS"
                                       "s") +
                                 std::string("\x01\x01\x01\x0c\x01\x03\x02\x05\x04\xff", 10) +
                                 std::string(10, '\0');
    EXPECT_EQ(Bytes(out.data(), out.size()), expected);
}

TEST(HolidayCount, IsTheHeaderWordLessOne) {
    const struct {
        uint16_t word;
        // The result has to be signed and wider than the word: 0 gives -1, and 0xFFFF gives 65534
        // instead of a negative count.
        int count;
    } cases[] = {{0, -1}, {1, 0}, {4, 3}, {0xFFFF, 65534}};
    for (const auto& c : cases) {
        std::array<uint8_t, kHolidayRecord50Size> header{};
        PutU16(header.data() + 48, c.word);
        EXPECT_EQ(HolidayCount(header.data()), c.count) << c.word;
    }
}

// The fields follow each other without gaps up to the word at 148. The samples differ on purpose:
// blanks in front of some texts, one path without its closing backslash and one with it, and one
// extension that is all blank.
std::array<uint8_t, kConfigRecord50Size> MakeConfig() {
    std::array<uint8_t, kConfigRecord50Size> c{};
    PutChars(c.data(), 30, "  Jane Sysop");
    PutChars(c.data() + 30, 30, "The Board");
    for (size_t i = 60; i < 67; ++i) c[i] = 'X';  // never read
    PutChars(c.data() + 67, 30, "c:\\screens");
    PutChars(c.data() + 97, 30, "D:\\BBS\\DISP\\");
    PutChars(c.data() + 127, 12, "holiscrn.zip");
    PutChars(c.data() + 139, 3, " an");
    PutChars(c.data() + 142, 3, "bbs");
    PutChars(c.data() + 145, 3, "   ");
    PutU16(c.data() + 148, 0x0101);
    return c;
}

TEST(ConvertConfigRecord, WholeRecord) {
    std::array<uint8_t, kConfigRecordSize> out{};
    // The 5 is not part of the old record. The caller passes it in, and it comes out as the last
    // byte before ReservedB.
    EncodeConfigRecord(ConvertConfigRecord(MakeConfig().data(), 5), out.data());
    std::string expected;
    expected += Field(10,
                      "Jane Sysop"
                      "op" +
                          std::string(18, ' '));
    expected += Field(9, "The Board" + std::string(21, ' '));
    expected += std::string(8, '\0');  // ReservedA
    // The added backslash takes the place of the first padding blank: 11 characters and 19 blanks
    // make up the old 30. The new field has room for 50, and the 20 characters beyond the old
    // width are zero.
    expected += Field(11, "C:\\SCREENS\\" + std::string(19, ' ') + std::string(20, '\0'));
    expected += Field(12, "D:\\BBS\\DISP\\" + std::string(18, ' ') + std::string(20, '\0'));
    expected += Field(12, "HOLISCRN.ZIP");
    expected += Field(2, "ANn");
    expected += Field(3, "BBS");
    expected += Field(0, "   ");
    expected += std::string("\x01\x01\x05", 3);  // GraphicSupport, ClearScreenType
    expected += std::string(100, '\0');          // ReservedB
    EXPECT_EQ(Bytes(out.data(), out.size()), expected);
}

TEST(ConvertConfigRecord, PathsAlwaysEndInOneBackslash) {
    const struct {
        std::string old;
        std::string path;
    } cases[] = {
        {"", "\\"},
        {"  c:\\x\\  ", "C:\\X\\"},
        {std::string(30, 'a'), std::string(30, 'A') + "\\"},  // 31 characters still fit
    };
    for (const auto& c : cases) {
        auto old = MakeConfig();
        PutChars(old.data() + 67, 30, c.old);
        EXPECT_EQ(ConvertConfigRecord(old.data(), 2).SourcePath.Text(), c.path) << c.old;
    }
}

TEST(ClearScreenTypeOf, KeepsOnlyThePackageNumbers) {
    // The whole word counts, not its low byte: 0x0101 gives 2, where its low byte alone would give
    // 1.
    const struct {
        uint16_t number;
        uint8_t type;
    } cases[] = {{0, 2}, {1, 1}, {3, 3}, {6, 6}, {7, 2}, {0x0101, 2}, {0xFFFF, 2}};
    for (const auto& c : cases) EXPECT_EQ(ClearScreenTypeOf(c.number), c.type) << c.number;
}

TEST(ConvertSwapList, TargetsBecome51Targets) {
    std::array<uint8_t, kSwapList50Size> old{};
    // Starts with blank targets: 8 characters of name, four flag words left at zero, 12 unread
    // bytes, then 20 screen names of 12 characters from byte 28.
    for (size_t n = 0; n < kSwapTargets50; ++n) {
        uint8_t* t = old.data() + n * kSwapTarget50Size;
        PutChars(t, 8, "");
        for (size_t i = 16; i < 28; ++i) t[i] = 'Z';  // never read
        for (size_t j = 0; j < 20; ++j) PutChars(t + 28 + j * 12, 12, "");
    }
    uint8_t* t2 = old.data() + kSwapTarget50Size;
    PutChars(t2, 8, " menu");
    // Only the low byte of each flag word is kept: 0x0101, 0x0001, 0x0100 and 0x0203 become 1, 1,
    // 0 and 3.
    PutU16(t2 + 8, 0x0101);
    PutU16(t2 + 10, 0x0001);
    PutU16(t2 + 12, 0x0100);
    PutU16(t2 + 14, 0x0203);
    PutChars(t2 + 28, 12, "a.bbs");
    PutChars(t2 + 28 + 19 * 12, 12, "  Last.scr");

    std::array<uint8_t, kSwapList51Size> out{};
    // A filler that is neither zero nor blank shows up in the comparisons wherever the converter
    // leaves a byte unwritten.
    out.fill(0x55);
    ConvertSwapList(old.data(), out.data());

    const uint8_t* n1 = out.data();
    EXPECT_EQ(Bytes(n1, 13), Field(0, std::string(8, ' ')) + std::string(4, '\0'));
    const uint8_t* n2 = out.data() + kSwapTarget51Size;
    // As in the holiday texts, the old "u" stays small behind the four counted letters. The count
    // of 4 is needed because the flag bytes include a zero, which would end a plain literal.
    EXPECT_EQ(Bytes(n2, 13), Field(4, "MENUu   ") + std::string("\x01\x01\x00\x03", 4));
    EXPECT_EQ(Bytes(n2 + 13, 13), Field(5, "A.BBS" + std::string(7, ' ')));
    EXPECT_EQ(Bytes(n2 + 26, 13), Field(0, std::string(12, ' ')));
    // Screen 20 starts at 13 + 19 * 13 = 260. Its name moved two places, so the old "cr" remains
    // behind the eight counted characters.
    EXPECT_EQ(Bytes(n2 + 13 + 19 * 13, 13), Field(8,
                                                  "LAST.SCR"
                                                  "cr  "));
    for (size_t n = 0; n < kSwapTargets50; ++n) {
        // The name, flags and 20 screens take 13 + 20 * 13 = 273 bytes. The 62 behind them must be
        // zero in each target, not the 0x55 filler.
        EXPECT_EQ(Bytes(out.data() + n * kSwapTarget51Size + 273, 62), std::string(62, '\0'))
            << "target " << n + 1;
    }
}

}  // namespace
