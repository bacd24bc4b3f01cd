// The holiday menu's orders: the keys, the stability of the insertion sort, the notice and
// the sort menu.
#include "manager/holiday_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/manager/holiday_fixture.h"
#include "tui/screen.h"

namespace {

using holidaytest::Holiday;

PickItem Line(const std::string& text, int32_t record) {
    PickItem line{};
    SetItemText(line, text);
    SetItemSpare(line, record);
    return line;
}

// Lines of 2026 in file order: names that begin alike, capitals and small letters, the same
// name off and on, Default holidays, a Friday-the-13th holiday with its three lines.
std::vector<PickItem> Sample() {
    const std::vector<HolidayRecord> records = {
        Holiday("apple day", "APPLE", {.month = 12, .day = 31}),
        Holiday("Christmas Eve", "XMASEVE", {.month = 12, .day = 24}),
        Holiday("Friday", "JB3074", {.type = kHolidayInternal}),
        Holiday("Christmas", "XMAS", {.month = 12, .day = 24}),
        Holiday("Zulu", "ZULU", {.type = kHolidayDefault}),
        Holiday("Zulu", "ZULU2", {.month = 1, .day = 1, .on = 0}),
        Holiday("New Year", "NEWYEAR", {.month = 1, .day = 1}),
        Holiday("Birthday", "BIRTH", {.type = kHolidayDefault}),
    };
    return holidaytest::LinesOf(records, 2026);
}

TEST(HolidaySort, ByNameByDateAndBackToFileOrder) {
    std::vector<PickItem> lines = Sample();
    const std::vector<std::string> fileOrder = holidaytest::Texts(lines);
    const std::vector<int32_t> fileRecords = {1, 2, 3, 3, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(holidaytest::Records(lines), fileRecords);

    SortHolidayLines(lines, kSortByName);
    // Blanks after a name sort before letters (Christmas before Christmas Eve); capitals before
    // small letters (Zulu before apple); Off before On; the Friday lines keep their order.
    EXPECT_EQ(holidaytest::Records(lines), (std::vector<int32_t>{8, 4, 2, 3, 3, 3, 7, 6, 5, 1}));
    EXPECT_EQ(ItemText(lines[3]).substr(0, 5), "03/13");
    EXPECT_EQ(ItemText(lines[4]).substr(0, 5), "11/13");
    EXPECT_EQ(ItemText(lines[5]).substr(0, 5), "02/13");

    SortHolidayLines(lines, kNoSort);
    EXPECT_EQ(holidaytest::Texts(lines), fileOrder);

    SortHolidayLines(lines, kSortByDate);
    // Default holidays first (by name), then 01/01 ... 12/31; one date by name.
    EXPECT_EQ(holidaytest::Records(lines), (std::vector<int32_t>{8, 5, 7, 6, 3, 3, 3, 4, 2, 1}));
    std::vector<std::string> dates;
    for (const PickItem& line : lines) dates.push_back(ItemText(line).substr(0, 5));
    EXPECT_EQ(dates, (std::vector<std::string>{"     ", "     ", "01/01", "01/01", "02/13", "03/13",
                                               "11/13", "12/24", "12/24", "12/31"}));

    // Back in record order; the lines of one record keep the order the date sort gave them
    // (the editor builds the lines anew before it sorts again).
    SortHolidayLines(lines, kNoSort);
    EXPECT_EQ(holidaytest::Records(lines), fileRecords);
    EXPECT_EQ(ItemText(lines[2]).substr(0, 5), "02/13");
    EXPECT_EQ(ItemText(lines[4]).substr(0, 5), "11/13");
}

TEST(HolidaySort, KeysCompareAsShortStrings) {
    struct Case {
        std::string a, b;
        uint8_t mode;
        bool less;
    };
    const std::vector<Case> cases = {
        {"01/01 Abc", "01/01 Abd", kSortByName, true},
        {"12/31 Abc", "01/01 Abd", kSortByName, true},  // the date does not count by name
        {"01/01 Abd", "12/31 Abc", kSortByDate, true},  // it comes first by date
        {"01/01 Ab", "01/01 Ab ", kSortByName, true},   // the beginning of a longer text first
        {"01/01 Ab ", "01/01 Ab", kSortByName, false},
        {"01/01 Ab", "01/01 Ab", kSortByName, false},   // equal keys: not less
        {"01/01 Z", "01/01 a", kSortByName, true},      // capitals before small letters
        {"01/01 \xE9", "01/01 z", kSortByName, false},  // codes above 127 after letters
        {"01/01 ", "01/01", kSortByName, false},        // an empty key is the least
        {"01/01", "01/01 ", kSortByName, false},
        {"     X", "01/01X", kSortByDate, true},  // five blanks before a date
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HolidayLineLess(Line(c.a, 1), Line(c.b, 1), c.mode), c.less)
            << "[" << c.a << "] [" << c.b << "] " << int(c.mode);
    }
    // Line records compare as signed numbers, in every mode but 1 and 2.
    for (uint8_t mode : {uint8_t{0}, uint8_t{3}, uint8_t{255}}) {
        EXPECT_TRUE(HolidayLineLess(Line("b", -5), Line("a", 2), mode));
        EXPECT_FALSE(HolidayLineLess(Line("a", 2), Line("b", -5), mode));
    }
}

TEST(HolidaySort, OrdersAsAStableSortOfWholeItems) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> letter(0, 5);
    const char letters[] = {' ', 'A', 'B', 'a', 'b', '\xC4'};
    for (uint8_t mode :
         {uint8_t{kNoSort}, uint8_t{kSortByName}, uint8_t{kSortByDate}, uint8_t{7}}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<PickItem> lines;
            const int n = 1 + round * 7;
            for (int i = 0; i < n; ++i) {
                std::string text;
                const int length = letter(random) * 2;
                for (int k = 0; k < length; ++k) text += letters[letter(random)];
                PickItem line = Line(text, letter(random) - 2);
                SetItemChecked(line, i % 3 == 0);  // the whole item moves
                lines.push_back(line);
            }
            std::vector<PickItem> expected = lines;
            std::stable_sort(expected.begin(), expected.end(),
                             [mode](const PickItem& a, const PickItem& b) {
                                 return HolidayLineLess(a, b, mode);
                             });
            SortHolidayLines(lines, mode);
            ASSERT_EQ(lines.size(), expected.size());
            for (size_t i = 0; i < lines.size(); ++i) {
                ASSERT_EQ(std::memcmp(&lines[i], &expected[i], sizeof(PickItem)), 0)
                    << "mode " << int(mode) << " round " << round << " line " << i;
            }
        }
    }
}

class SortScreenTest : public holidaytest::HolidayEditorTest {};

TEST_F(SortScreenTest, TheNoticeBlinksInItsBoxAndTheScreenComesBack) {
    TheScreen().Colours = ColourScheme{};
    FillRect(1, 1, 80, 25, 0xB0, 0x07);
    for (uint8_t mode : {uint8_t{kSortByName}, uint8_t{kSortByDate}, uint8_t{kNoSort}}) {
        ScreenImage before;
        SaveScreen(before);
        DrawSortNotice(mode);
        const bool sorting = mode != kNoSort;
        const std::string text = sorting ? "Sorting Please Wait!" : "Unsorting Please Wait!";
        const int x = sorting ? 30 : 29;
        EXPECT_EQ(backend->RawRow(7).substr(x - 1, text.size()), text);
        EXPECT_EQ(backend->AttrAt(x, 7), TheScreen().Colours.ColourRole3 | 0x80);
        EXPECT_EQ(backend->AttrAt(x + static_cast<int>(text.size()) - 1, 7),
                  TheScreen().Colours.ColourRole3 | 0x80);
        EXPECT_EQ(backend->CharAt(27, 6), 0xC9);  // frame style 0: double lines
        EXPECT_EQ(backend->CharAt(52, 8), 0xBC);
        EXPECT_EQ(backend->AttrAt(27, 6), TheScreen().Colours.ColourRole1);
        RestoreScreen(before);

        state.HolidayMenu = Sample();
        SortHolidayMenu(state.HolidayMenu, mode);
        ScreenImage after;
        SaveScreen(after);
        EXPECT_EQ(std::memcmp(before.bytes, after.bytes, sizeof before.bytes), 0);
    }
}

TEST_F(SortScreenTest, TheMenuSetsTheModeOnlyOnEnter) {
    struct Case {
        std::vector<uint16_t> keys;
        uint8_t mode;
    };
    const std::vector<Case> cases = {
        {{kKeyEnter}, kNoSort},
        {{kKeyDown, kKeyEnter}, kSortByName},
        {{kKeyEnd, kKeyEnter}, kSortByDate},
        {{kKeyEnd, kKeyEsc}, kSortByName},  // kept from before
    };
    for (const Case& c : cases) {
        state.HolidayMenu = Sample();
        state.SortMode = kSortByName;
        for (uint16_t k : c.keys) backend->PushKey(k);
        screens.clear();
        ChooseSortMethod(state);
        EXPECT_EQ(state.SortMode, c.mode);
        std::vector<PickItem> expected = Sample();
        if (c.keys.back() == kKeyEnter) SortHolidayLines(expected, c.mode);
        EXPECT_EQ(holidaytest::Texts(state.HolidayMenu), holidaytest::Texts(expected));
        EXPECT_GE(Seen("Select Method To Sort"), 1);
        // The menu opens on its first item whatever the mode was.
        ASSERT_FALSE(screens.empty());
        EXPECT_NE(screens[0].find("No Sort"), std::string::npos);
    }
    HolidayAllocationFails = [](HolidayBlock block) { return block == HolidayBlock::SortMenu; };
    state.SortMode = kSortByDate;
    screens.clear();
    ChooseSortMethod(state);
    EXPECT_EQ(Seen("Unable to get enough memory for sort menu!"), 1);
    EXPECT_EQ(Seen("Select Method To Sort"), 0);
    EXPECT_EQ(state.SortMode, kSortByDate);
}

}  // namespace
