// The field editor driven by queued keys and mouse events through the test backend.
#include "tui/fieldedit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "codec/records.h"
#include "codec/text.h"
#include "platform/bios.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tui/screen.h"
#include "tui/startup.h"

namespace {

// Drives EditField and KeyEditField with queued input and checks the stored variable, the key that
// ended the edit, the refusal clicks and the screen. A test queues its keys and mouse events first
// and then calls the editor, which takes them from the test backend until one ends the edit. Most
// checks go through the fixture's helpers, which choose the editor and the typed overload, so one
// table can serve both editors. The backend collects tones from edit to edit, so tests that count
// clicks clear them before the edit.
constexpr uint16_t kTab = 0x0F09;
// A key is a BIOS word with the scan code in the high byte and the character in the low byte.
// These two have character 0, which sets them apart from kKeyLeft and kKeyUp although the scan
// code can be the same.
constexpr uint16_t kKeypadLeft = 0x4B00;
constexpr uint16_t kKeypadUp = 0x4800;

class FieldEditTest : public ::testing::Test {
protected:
    // Exit actions are cleared before the library starts and again after the test, so that none
    // are carried from one test into another.
    void SetUp() override {
        platform::ClearExitActions();
        StartLibrary(true);
    }
    void TearDown() override { platform::ClearExitActions(); }

    // Nothing more is queued while the editor runs, so the list must include a key that ends the
    // edit.
    void Push(const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys) backend.PushKey(k);
    }
    // Counts the tones of 355 Hz, which the tests take as the sign of a refused key. Other tones
    // are passed over, and the count covers all edits since the tones were last cleared.
    int Clicks() const {
        int n = 0;
        for (const auto& t : backend.tones) n += t.hz == 355 ? 1 : 0;
        return n;
    }
    // Runs one editor on Target at (10, 5).
    template <class T>
    void Edit(bool withMouse, T& target, uint8_t width, KeyCode& key, bool upperOnly = false,
              const ByteSet& scans = {}, const ByteSet& chars = {}) {
        // Both editors get the same arguments, so a difference in the result comes from the
        // editor. Column and row count from 1: the tests find the field's first cell at index 9 of
        // Row(5).
        if (withMouse) {
            EditField(target, 10, 5, width, upperOnly, scans, chars, 0x1F, key);
        } else {
            KeyEditField(target, 10, 5, width, upperOnly, scans, chars, 0x1F, key);
        }
    }
    template <class T>
    int64_t EditAs(bool withMouse, int64_t start, uint8_t width, KeyCode& key, const ByteSet& scans,
                   const ByteSet& chars) {
        // The cast makes a variable of exactly type T, which selects the overload under test.
        // Returning it as int64_t keeps sign and value, so -128 from an int8_t compares as -128.
        T v = static_cast<T>(start);
        Edit(withMouse, v, width, key, false, scans, chars);
        return v;
    }
    // Edits a variable of the integer type Kind stands for.
    int64_t EditNumber(bool withMouse, DataType kind, int64_t start, uint8_t width, KeyCode& key,
                       const ByteSet& scans = {}, const ByteSet& chars = {}) {
        switch (kind) {
            case kByte: return EditAs<uint8_t>(withMouse, start, width, key, scans, chars);
            case kShortInt: return EditAs<int8_t>(withMouse, start, width, key, scans, chars);
            case kInteger: return EditAs<int16_t>(withMouse, start, width, key, scans, chars);
            case kWord: return EditAs<uint16_t>(withMouse, start, width, key, scans, chars);
            // Any kind not named above is edited as a 32-bit integer; the tables use this for
            // kLongInt.
            default: return EditAs<int32_t>(withMouse, start, width, key, scans, chars);
        }
    }

    platform::TestBackend backend;
};

struct NumberCase {
    const char* what;
    DataType kind;
    // Wide enough for the values of each kind in the table, from -2147483648 to 65535 and beyond.
    int64_t start;
    uint8_t width;
    std::vector<uint16_t> keys;
    // What the variable holds after the edit, which for a refused digit is the number as it stood
    // before that digit.
    int64_t stored;
    KeyCode end;
    // One click is expected for each key the editor refuses; a key it merely ignores makes none.
    int clicks;
};

TEST_F(FieldEditTest, NumbersByKind) {
    // A character typed first replaces the whole number, while a cursor or editing key first keeps
    // it: '2' on 1995 stores 2, but Right and then '0' store 1095. The range is checked at each
    // key, not at Enter: on a Byte '3', '0', '0' stops at 30 with one click. Deletions are checked
    // too, since -128 without its minus would be 128, which a ShortInt cannot hold.
    const std::vector<NumberCase> cases = {
        {"first key replaces", kWord, 1995, 4, {'2', kKeyEnter}, 2, kKeyEnter, 0},
        {"overwrite in place", kWord, 1995, 4, {kKeyRight, '0', kKeyEnter}, 1095, kKeyEnter, 0},
        {"delete as first key edits", kWord, 1995, 4, {kKeyDelete, kKeyEnter}, 995, kKeyEnter, 0},
        {"keypad Left is no cursor key", kWord, 1995, 4, {kKeypadLeft, '5', kKeyEnter}, 5995,
         kKeyEnter, 0},
        {"Esc restores", kWord, 1995, 4, {'1', '2', kKeyEsc}, 1995, kKeyEsc, 0},
        {"Ctrl-Enter accepts", kLongInt, 0, 11, {'1', '2', kKeyCtrlEnter}, 12, kKeyCtrlEnter, 0},
        {"letters refused", kWord, 12, 4, {'x', kKeyEnter}, 12, kKeyEnter, 1},
        {"Byte refuses minus", kByte, 200, 3, {'-', kKeyEnter}, 200, kKeyEnter, 1},
        {"Integer takes minus", kInteger, 0, 6, {'-', '5', kKeyEnter}, -5, kKeyEnter, 0},
        {"lone minus stores 0", kInteger, 77, 6, {'-', kKeyEnter}, 0, kKeyEnter, 0},
        {"zero shows as 0", kWord, 0, 4, {kKeyEnd, '7', kKeyEnter}, 7, kKeyEnter, 0},
        {"Byte 255", kByte, 0, 3, {'2', '5', '5', kKeyEnter}, 255, kKeyEnter, 0},
        {"Byte 300 refused", kByte, 0, 3, {'3', '0', '0', kKeyEnter}, 30, kKeyEnter, 1},
        {"Byte insert overflow", kByte, 25, 3, {kKeyEnd, kKeyInsert, '6', kKeyEnter}, 25,
         kKeyEnter, 1},
        {"Byte overwrite overflow", kByte, 99, 3, {kKeyEnd, '9', kKeyEnter}, 99, kKeyEnter, 1},
        {"ShortInt -128", kShortInt, 0, 4, {'-', '1', '2', '8', kKeyEnter}, -128, kKeyEnter, 0},
        {"ShortInt 128 refused", kShortInt, 0, 4, {'1', '2', '8', kKeyEnter}, 12, kKeyEnter, 1},
        {"ShortInt -129 refused", kShortInt, 0, 4, {'-', '1', '2', '9', kKeyEnter}, -12,
         kKeyEnter, 1},
        {"deleting the minus refused", kShortInt, -128, 4, {kKeyHome, kKeyDelete, kKeyEnter},
         -128, kKeyEnter, 1},
        {"backspacing the minus refused", kShortInt, -128, 4,
         {kKeyRight, kKeyBackspace, kKeyEnter}, -128, kKeyEnter, 1},
        {"Integer 32768 refused", kInteger, 0, 6, {'3', '2', '7', '6', '8', kKeyEnter}, 3276,
         kKeyEnter, 1},
        {"Integer -32768", kInteger, 0, 6, {'-', '3', '2', '7', '6', '8', kKeyEnter}, -32768,
         kKeyEnter, 0},
        {"Word 65535", kWord, 0, 5, {'6', '5', '5', '3', '5', kKeyEnter}, 65535, kKeyEnter, 0},
        {"Word 65536 refused", kWord, 0, 5, {'6', '5', '5', '3', '6', kKeyEnter}, 6553,
         kKeyEnter, 1},
        {"LongInt 2147483648 refused", kLongInt, 0, 11,
         {'2', '1', '4', '7', '4', '8', '3', '6', '4', '8', kKeyEnter}, 214748364, kKeyEnter, 1},
        {"LongInt -2147483648", kLongInt, 0, 11,
         {'-', '2', '1', '4', '7', '4', '8', '3', '6', '4', '8', kKeyEnter}, -2147483648LL,
         kKeyEnter, 0},
    };
    for (bool withMouse : {false, true}) {
        for (const auto& c : cases) {
            // Tones pile up in the backend, so without this the clicks of earlier rows would be
            // counted again.
            backend.tones.clear();
            Push(c.keys);
            // Starts as a value no row expects, so an editor that failed to report its last key
            // would be noticed.
            KeyCode key = 0;
            EXPECT_EQ(EditNumber(withMouse, c.kind, c.start, c.width, key), c.stored)
                << c.what << " mouse " << withMouse;
            EXPECT_EQ(key, c.end) << c.what;
            EXPECT_EQ(Clicks(), c.clicks) << c.what;
        }
    }
}

struct TextCase {
    const char* what;
    DataType kind;
    // For a kChar row the first character alone is used, so it must not be empty.
    std::string start;
    uint8_t width;
    bool upperOnly;
    std::vector<uint16_t> keys;
    std::string stored;
    KeyCode end;
    int clicks;
};

TEST_F(FieldEditTest, StringsAndCharsWithTheEditingKeys) {
    // Rows that edit in place press a cursor or editing key first, because a character typed first
    // would replace the text. Cells between the text and a later insertion become blanks: "AB",
    // End, two Rights, Insert, 'X', 'Y' give "AB  XY". Enter stores what the field holds, so ten
    // characters in a field of four are cut to "ABCD", while Esc gives back all ten. Both trim
    // blanks at the ends.
    const std::vector<TextCase> cases = {
        {"first key replaces", kString, "AB", 8, false, {'Z', kKeyEnter}, "Z", kKeyEnter, 0},
        {"insert at home", kString, "AB", 8, false,
         {kKeyEnd, kKeyInsert, kKeyHome, 'X', kKeyEnter}, "XAB", kKeyEnter, 0},
        {"insert into a full field", kString, "ABCD", 4, false, {kKeyInsert, 'X', kKeyEnter},
         "ABCD", kKeyEnter, 1},
        {"overwrite past the end", kString, "AB", 8, false, {kKeyEnd, 'C', 'D', kKeyEnter},
         "ABCD", kKeyEnter, 0},
        {"backspace at the end", kString, "ABC", 8, false, {kKeyEnd, kKeyBackspace, kKeyEnter},
         "AB", kKeyEnter, 0},
        {"backspace at home", kString, "ABC", 8, false, {kKeyBackspace, kKeyEnter}, "ABC",
         kKeyEnter, 1},
        {"delete at home", kString, "ABC", 8, false, {kKeyDelete, kKeyEnter}, "BC", kKeyEnter, 0},
        {"delete past the end", kString, "AB", 8, false, {kKeyEnd, kKeyDelete, kKeyEnter}, "AB",
         kKeyEnter, 0},
        {"delete inside", kString, "ABC", 8, false, {kKeyRight, kKeyDelete, kKeyEnter}, "AC",
         kKeyEnter, 0},
        {"left at home", kString, "ABC", 8, false, {kKeyLeft, kKeyEnter}, "ABC", kKeyEnter, 1},
        {"right at the last cell", kString, "AB", 2, false, {kKeyRight, kKeyRight, kKeyEnter},
         "AB", kKeyEnter, 1},
        {"left then overwrite", kString, "ABC", 8, false,
         {kKeyEnd, kKeyLeft, kKeyLeft, 'X', kKeyEnter}, "AXC", kKeyEnter, 0},
        {"right past the end leaves insert", kString, "ABC", 8, false,
         {kKeyInsert, kKeyEnd, kKeyRight, kKeyHome, 'X', kKeyEnter}, "XBC", kKeyEnter, 0},
        {"insert toggled twice overwrites", kString, "ABC", 8, false,
         {kKeyInsert, kKeyInsert, 'X', kKeyEnter}, "XBC", kKeyEnter, 0},
        {"insert past the end keeps the blanks", kString, "A", 8, false,
         {kKeyRight, kKeyRight, kKeyInsert, 'X', kKeyEnter}, "A X", kKeyEnter, 0},
        {"insert far past the end keeps the characters", kString, "AB", 8, false,
         {kKeyEnd, kKeyRight, kKeyRight, kKeyInsert, 'X', 'Y', kKeyEnter}, "AB  XY", kKeyEnter,
         0},
        {"upper only", kString, "", 8, true, {'b', '1', '-', 'z', kKeyEnter}, "B1-Z", kKeyEnter,
         0},
        {"Esc trims the start text", kString, "  AB", 8, false, {'Q', kKeyEsc}, "AB", kKeyEsc, 0},
        {"Enter trims", kString, "", 8, false, {' ', 'A', ' ', kKeyEnter}, "A", kKeyEnter, 0},
        {"long start text cut by Enter", kString, "ABCDEFGHIJ", 4, false, {kKeyEnter}, "ABCD",
         kKeyEnter, 0},
        {"long start text kept by Esc", kString, "ABCDEFGHIJ", 4, false, {kKeyEsc},
         "ABCDEFGHIJ", kKeyEsc, 0},
        {"char typed", kChar, "a", 1, false, {'q', kKeyEnter}, "q", kKeyEnter, 0},
        {"char upper only", kChar, "a", 1, true, {'q', kKeyEnter}, "Q", kKeyEnter, 0},
        {"char deleted is a blank", kChar, "a", 1, false, {kKeyDelete, kKeyEnter}, " ",
         kKeyEnter, 0},
        {"char Esc", kChar, "a", 1, false, {'q', kKeyEsc}, "a", kKeyEsc, 0},
    };
    for (bool withMouse : {false, true}) {
        for (const auto& c : cases) {
            backend.tones.clear();
            Push(c.keys);
            KeyCode key = 0;
            std::string stored;
            // The variable is made anew from the start text for each editor, so the second does
            // not begin with what the first one stored.
            if (c.kind == kString) {
                stored = c.start;
                Edit(withMouse, stored, c.width, key, c.upperOnly);
            } else {
                char ch = c.start[0];
                Edit(withMouse, ch, c.width, key, c.upperOnly);
                // Made a string again so that both kinds share the checks below.
                stored = std::string(1, ch);
            }
            EXPECT_EQ(stored, c.stored) << c.what << " mouse " << withMouse;
            EXPECT_EQ(key, c.end) << c.what;
            EXPECT_EQ(Clicks(), c.clicks) << c.what;
        }
    }
}

TEST_F(FieldEditTest, ExitScansAndExitCharsEndTheEditAccepted) {
    // Exit scans are compared with the scan code alone, so 0x48 ends the edit for kKeyUp and
    // kKeypadUp alike. Exit characters are compared with the character, which is how Tab and '+'
    // match.
    const ByteSet scans{0x48, 0x50};
    const ByteSet chars{0x09, '+'};
    struct Case {
        std::vector<uint16_t> keys;
        // Whether the two sets are handed to the editor; without them the same keys have to leave
        // the edit running.
        bool sets;
        int64_t stored;
        KeyCode end;
    };
    // '+' ends the edit before it is looked at as input, so the number field stores 7. Page Up is
    // in neither set and is ignored, and the edit goes on to Enter.
    const Case cases[] = {
        {{'7', kKeyUp}, true, 7, kKeyUp},
        {{'7', kKeypadUp}, true, 7, kKeypadUp},
        {{'7', kKeyDown}, true, 7, kKeyDown},
        {{'7', kTab}, true, 7, kTab},
        {{'7', '+'}, true, 7, '+'},
        {{'7', kKeyUp, kTab, kKeypadUp, kKeyEnter}, false, 7, kKeyEnter},  // ignored without sets
        {{'7', kKeyPageUp, kKeyEnter}, true, 7, kKeyEnter},
    };
    for (const auto& c : cases) {
        Push(c.keys);
        KeyCode key = 0;
        const int64_t v = c.sets ? EditNumber(false, kWord, 1995, 4, key, scans, chars)
                                 : EditNumber(false, kWord, 1995, 4, key);
        EXPECT_EQ(v, c.stored) << std::hex << c.end;
        EXPECT_EQ(key, c.end);
    }
}

TEST_F(FieldEditTest, RealsEditAsTextWithTwoDecimals) {
    // A Real48 has its exponent in the first byte, biased by 129, and its sign in the top bit of
    // the last. 0x81 is 2 to the power 0, and 0x40 adds one half to the implied 1.
    Real48 real{{0x81, 0, 0, 0, 0, 0x40}};  // 1.5
    KeyCode key = 0;
    Push({'2', '.', '2', '5', kKeyEnter});
    KeyEditField(real, 10, 5, 8, false, {}, {}, 0x1F, key);
    EXPECT_EQ(Num2Str(&real, kReal), "2.25");

    real = {};
    Push({'-', '1', '.', '5', kKeyEnter});
    KeyEditField(real, 10, 5, 8, false, {}, {}, 0x1F, key);
    // The same bytes as 1.5 but for the sign: 0x40 with 0x80 added is 0xC0.
    EXPECT_EQ(real.bytes, (std::array<uint8_t, 6>{0x81, 0, 0, 0, 0, 0xC0}));

    backend.tones.clear();
    // End comes first so that 'x' is an edit of the text and not a replacement of it.
    Push({kKeyEnd, 'x', kKeyEnter});  // "-1.50" kept, the letter refused
    KeyEditField(real, 10, 5, 8, false, {}, {}, 0x1F, key);
    EXPECT_EQ(Num2Str(&real, kReal), "-1.50");
    EXPECT_EQ(Clicks(), 1);
}

// The variable between two guard runs, so that a store of the wrong width shows.
template <class T>
struct Guarded {
    // Eight bytes keep the value aligned without a gap before it, and a byte array needs no
    // alignment, so the first byte stored too far lands in the guard behind.
    std::array<uint8_t, 8> before;
    T value;
    std::array<uint8_t, 8> after;
};

// Each overload shows its variable, takes what its type holds and stores exactly its type.
TEST_F(FieldEditTest, EachTypedOverloadEditsItsType) {
    // A pattern other than zero, so that a stray zero byte, as a store of a small number in too
    // wide a type would leave, is seen as well.
    constexpr std::array<uint8_t, 8> kGuard = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
    for (bool withMouse : {false, true}) {
        SCOPED_TRACE(withMouse ? "EditField" : "KeyEditField");
        // Types Keys into a field of Width over a guarded variable holding Start; gives the
        // variable afterwards and the text the field showed first.
        auto typed = [&](auto start, uint8_t width, const std::string& keys) {
            Guarded<decltype(start)> g{kGuard, start, kGuard};
            std::string shown;
            // The hook runs at each key read, and the test for an empty string keeps the first
            // view, before any typed key has changed the field. Start values must therefore show
            // some text.
            backend.onKeyRead = [&] {
                if (shown.empty()) shown = TrimRight(backend.Row(5).substr(9, width));
            };
            for (char c : keys) backend.PushChar(c);
            backend.PushKey(kKeyEnter);
            KeyCode key = 0;
            Edit(withMouse, g.value, width, key);
            // The hook refers to locals of this call, so it has to go before they do.
            backend.onKeyRead = nullptr;
            EXPECT_EQ(key, kKeyEnter);
            EXPECT_EQ(g.before, kGuard) << shown;
            EXPECT_EQ(g.after, kGuard) << shown;
            return std::make_pair(g.value, shown);
        };
        // Each number is refused at the digit that would take it out of its type.
        EXPECT_EQ(typed(uint8_t{7}, 3, "300"), std::make_pair(uint8_t{30}, std::string("7")));
        EXPECT_EQ(typed(char{'a'}, 1, "Z"), std::make_pair('Z', std::string("a")));
        EXPECT_EQ(typed(int8_t{-5}, 4, "-100"), std::make_pair(int8_t{-100}, std::string("-5")));
        EXPECT_EQ(typed(int16_t{0}, 6, "-12345"),
                  std::make_pair(int16_t{-12345}, std::string("0")));
        // 6553 still fits a Word and 65536 does not, so the last digit is refused and 6553 is
        // stored.
        EXPECT_EQ(typed(uint16_t{1995}, 5, "65536"),
                  std::make_pair(uint16_t{6553}, std::string("1995")));
        // The minus is typed first, which lets the last 8 in; without it the same digits would be
        // one above the largest value.
        EXPECT_EQ(typed(int32_t{-1}, 11, "-2147483648"),
                  std::make_pair(int32_t{INT32_MIN}, std::string("-1")));
        Real48 real;
        real.Assign(1.5);
        const auto [edited, shown] = typed(real, 8, "-0.1");
        EXPECT_EQ(shown, "1.50");
        // 0.1 is 1.6 times 2 to the power -4, so the exponent byte is 129 - 4 = 125, or 0x7D. The
        // 0.6 repeats without end in binary, so the lowest byte is rounded up to 0xCD, and the
        // sign bit makes the top byte 0xCC instead of 0x4C.
        EXPECT_EQ(edited.bytes, (std::array<uint8_t, 6>{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}));
        EXPECT_EQ(typed(std::string("Old"), 8, "New"),
                  std::make_pair(std::string("New"), std::string("Old")));
    }
}

// A short string of a record is edited as a string and stored cut to its capacity, keeping
// the record's bytes behind the new length.
TEST_F(FieldEditTest, ShortStringFieldsStoreUpToTheirCapacity) {
    for (bool withMouse : {false, true}) {
        Guarded<ShortString<5>> g{{}, {}, {}};
        g.after.fill(0xA5);
        g.value.Assign("ABCDE");
        // Seven characters fit the field of eight cells but not the string of five, so the cut has
        // to come from the store and not from the typing.
        backend.PushText("Jubilee");
        backend.PushKey(kKeyEnter);
        KeyCode key = 0;
        if (withMouse) {
            EditField(g.value, 10, 5, 8, false, {}, {}, 0x1F, key);
        } else {
            KeyEditField(g.value, 10, 5, 8, false, {}, {}, 0x1F, key);
        }
        EXPECT_EQ(g.value.Text(), "Jubil");
        // This is the byte right behind the capacity, where a sixth character would land.
        EXPECT_EQ(g.after[0], 0xA5);

        backend.PushText("XY");
        backend.PushKey(kKeyEnter);
        if (withMouse) {
            EditField(g.value, 10, 5, 8, false, {}, {}, 0x1F, key);
        } else {
            KeyEditField(g.value, 10, 5, 8, false, {}, {}, 0x1F, key);
        }
        // The length byte becomes 2 and 'X' and 'Y' cover "Ju"; "bil" stays from "Jubil" because
        // the store leaves the bytes behind the new length alone.
        EXPECT_EQ(g.value.bytes, (std::array<uint8_t, 6>{2, 'X', 'Y', 'b', 'i', 'l'}));
    }
}

TEST_F(FieldEditTest, TheFieldAndTheCursorOnTheScreen) {
    struct Seen {
        std::string cells;
        uint8_t column, startLine;
    };
    std::vector<Seen> seen;
    // One view is taken as each key is read, before that key acts: seen[0] is the untouched field,
    // seen[1] follows the '2', seen[2] follows Insert and seen[3] follows the '3'.
    backend.onKeyRead = [&] {
        seen.push_back({backend.Row(5).substr(9, 6), platform::Cursor().column,
                        platform::Cursor().startLine});
    };
    Push({'2', kKeyInsert, '3', kKeyEnter});
    uint16_t year = 1995;
    KeyCode key = 0;
    KeyEditField(year, 10, 5, 6, false, {}, {}, 0x1F, key);
    backend.onKeyRead = nullptr;
    // Stops the test here if views are missing, since the lines below index all four.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].cells, "1995  ");
    EXPECT_EQ(seen[0].column, 9);      // cursor on the first cell (0-based column)
    EXPECT_EQ(seen[0].startLine, 6);   // visible underline (colour display)
    EXPECT_EQ(seen[1].cells, "2     ");
    EXPECT_EQ(seen[1].column, 10);
    EXPECT_EQ(seen[2].startLine, 5);   // insert mode: the big cursor
    EXPECT_EQ(seen[3].cells, "23    ");
    EXPECT_EQ(year, 23);
    EXPECT_EQ(backend.AttrAt(10, 5), 0x1F);
    EXPECT_EQ(backend.AttrAt(15, 5), 0x1F);
    // The field is six cells wide, columns 10 to 15, so column 16 keeps the screen's normal
    // colour.
    EXPECT_EQ(backend.AttrAt(16, 5), 0x07);
    EXPECT_EQ(backend.Row(5).substr(9, 6), "23    ");  // the cells keep the edited text
    // Bit 0x20 of the start line hides the cursor and the low five bits hold its shape, so the two
    // are checked apart.
    EXPECT_TRUE(platform::Cursor().startLine & 0x20);   // hidden again
    EXPECT_EQ(platform::Cursor().startLine & 0x1F, 6);  // the underline shape, not the big one
}

TEST_F(FieldEditTest, AFieldStopsShortOfTheLastColumn) {
    std::string s;
    KeyCode key = 0;
    Push({'A', 'B', 'C', kKeyEnter});
    KeyEditField(s, 78, 3, 10, false, {}, {}, 0x1F, key);
    // The cursor stays on the last cell once it gets there, so 'B' goes into column 79 and 'C'
    // overwrites it. Column 80 is never part of the field, even though the width of 10 asks for
    // it.
    EXPECT_EQ(s, "AC");  // two cells: 78 and 79
    EXPECT_EQ(backend.AttrAt(80, 3), 0x07);
}

// A queued input: a key, or a press and release of a mouse button on a cell.
struct Step {
    // Two values are not keys: 0 stands for a press and its release, 0xFFFF for a press whose
    // release never comes. Any other value is queued as a key.
    uint16_t key;
    uint16_t buttons = 0;
    uint16_t column = 0;
    uint16_t row = 0;
};
Step Press(uint16_t buttons, uint16_t column, uint16_t row) { return {0, buttons, column, row}; }

TEST_F(FieldEditTest, MouseClicksInAndOutsideTheField) {
    struct Case {
        const char* what;
        std::string start;
        uint8_t width;
        std::vector<Step> steps;
        std::string stored;
        KeyCode end;
    };
    // The field is at (10, 5).
    const std::vector<Case> cases = {
        {"click on the first column is Home", "ABC", 8,
         {{kKeyEnd}, Press(1, 10, 5), {'X'}, {kKeyEnter}}, "XBC", kKeyEnter},
        {"click right of the text is End", "ABC", 8, {Press(1, 16, 5), {'D'}, {kKeyEnter}},
         "ABCD", kKeyEnter},
        {"click inside puts the cursor", "ABC", 8, {Press(1, 11, 5), {'X'}, {kKeyEnter}}, "AXC",
         kKeyEnter},
        {"right button too", "ABC", 8, {Press(2, 12, 5), {'X'}, {kKeyEnter}}, "ABX", kKeyEnter},
        {"press without release is no click", "ABC", 8,
         {{0xFFFF, 1, 12, 5}, {'X'}, {kKeyEnter}}, "XBC", kKeyEnter},
        {"just past a full field is End", "ABCD", 4, {Press(1, 14, 5), {'X'}, {kKeyEnter}},
         "ABCX", kKeyEnter},
        {"beyond the field is outside", "ABCD", 4, {{'Z'}, Press(1, 15, 5)}, "Z",
         kKeyClickedOutside},
        {"another row is outside", "ABC", 8, {{'Z'}, Press(1, 11, 6)}, "Z", kKeyClickedOutside},
    };
    // A click inside sets the cursor and counts as the first input, so the next character
    // overwrites one cell: column 11 turns "ABC" into "AXC". A press alone does not move the
    // cursor, but it too keeps the text from being replaced. With four cells, 10 to 13, column 14
    // still counts as End and column 15 is outside. A click outside ends the edit and keeps what
    // was typed.
    for (const auto& c : cases) {
        for (const Step& s : c.steps) {
            if (s.key == 0) {
                backend.PushMouse(s.buttons, s.column, s.row);
                backend.PushMouse(0, s.column, s.row);
            } else if (s.key == 0xFFFF) {
                backend.PushMouse(s.buttons, s.column, s.row);
            } else {
                backend.PushKey(s.key);
            }
        }
        std::string stored = c.start;
        KeyCode key = 0;
        EditField(stored, 10, 5, c.width, false, {}, {}, 0x1F, key);
        EXPECT_EQ(stored, c.stored) << c.what;
        EXPECT_EQ(key, c.end) << c.what;
        if (c.end == kKeyClickedOutside) {
            // The click that ended the edit must still be in the input state, so that the caller
            // can act on the cell it hit.
            EXPECT_TRUE(TheInput().CurrentMouseEvent.leftClick) << c.what;  // left for the caller
            EXPECT_EQ(TheInput().CurrentMouseEvent.column, c.steps.back().column) << c.what;
            EXPECT_EQ(TheInput().CurrentMouseEvent.row, c.steps.back().row) << c.what;
        }
    }
}

TEST_F(FieldEditTest, KeyEditFieldPaysNoHeedToTheMouse) {
    // The click lies outside the field and would end EditField. Here the edit goes on to Enter,
    // and '7' still replaces the whole number, so the click does not count as the first input
    // either.
    backend.PushLeftClick(10, 8);
    Push({'7', kKeyEnter});
    uint16_t v = 1995;
    KeyCode key = 0;
    KeyEditField(v, 10, 5, 4, false, {}, {}, 0x1F, key);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(key, kKeyEnter);
}

}  // namespace
