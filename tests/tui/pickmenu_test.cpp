// The pick-list menus driven through the test backend: layout, drawing, keys, mouse, check
// marks, drop-down start and the Yes/No questions.
#include "tui/pickmenu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "codec/text.h"
#include "platform/bios.h"
#include "platform/cp437.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tui/startup.h"

namespace {

using Snapshot = std::array<uint8_t, platform::kVideoBytes>;

// Copies characters and attributes alike, so comparing two snapshots with == also finds a cell
// where only the colour differs.
Snapshot TakeSnapshot() {
    Snapshot s;
    std::memcpy(s.data(), platform::VideoMemory(), s.size());
    return s;
}

// One queued input: a key, a full left or right click, or a left press alone.
struct Input {
    // The menus act on the release, so kPress, which queues none, serves to show that a press by
    // itself changes nothing.
    enum Kind { kKey, kLeft, kRight, kPress } kind;
    uint16_t key = 0;
    uint16_t column = 0, row = 0;
};
Input K(uint16_t key) {
    return Input{Input::kKey, key};
}
// Columns and rows are text cells counted from 1, the same as CharIn and AttrIn take, so a click
// can be aimed at a cell that a test also reads.
Input L(uint16_t column, uint16_t row) {
    return Input{Input::kLeft, 0, column, row};
}
Input R(uint16_t column, uint16_t row) {
    return Input{Input::kRight, 0, column, row};
}
Input P(uint16_t column, uint16_t row) {
    return Input{Input::kPress, 0, column, row};
}

std::vector<PickItem> MakeItems(const std::vector<std::string>& texts) {
    // The items start zeroed, which leaves them unchecked. A text beyond 80 characters is cut by
    // SetItemText.
    std::vector<PickItem> items(texts.size(), PickItem{});
    for (size_t i = 0; i < texts.size(); ++i) SetItemText(items[i], texts[i]);
    return items;
}

// "Line 001", "Line 002", ...: every text 8 characters, so the panel's width is fixed.
std::vector<PickItem> NumberedItems(int count) {
    std::vector<std::string> texts;
    for (int i = 1; i <= count; ++i) {
        char buf[16];
        // The padding keeps the width at 8 only up to 999. A list of 1000 would widen the panel
        // and move it off the columns that ReadList reads.
        std::snprintf(buf, sizeof buf, "Line %03d", i);
        texts.push_back(buf);
    }
    return MakeItems(texts);
}

// What the menu handed back through its two reference parameters: the key that ended it and the
// item number, counted from 1.
struct Result {
    KeyCode key;
    int16_t selected;
};

enum Menu { kPickMenu, kKeyPickMenu };
Menu Twin(bool keyMenu) {
    return keyMenu ? kKeyPickMenu : kPickMenu;
}

// Runs a menu from start to finish on input queued beforehand and keeps a picture of the screen
// from each key read. The tests then judge the pictures, the returned values and the tones. Screen
// colours belong to a shared object, so SetUp and TearDown both put them back.
class PickMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ClearExitActions();
        StartLibrary(true);
        // Saved after StartLibrary and restored in TearDown, because a test may apply another
        // colour scheme and the next one expects these roles.
        savedRoles_ = TheScreen().Colours;
        TheScreen().MenuColours = MenuColourSet{};
        // The picture is taken before the key acts. So snaps[0] is the menu as it opened and
        // snaps[n] shows it after n keys. Mouse events are not key reads and add no picture.
        backend.onKeyRead = [this] { snaps.push_back(TakeSnapshot()); };
    }
    void TearDown() override {
        TheScreen().Colours = savedRoles_;
        TheScreen().MenuColours = MenuColourSet{};
        platform::ClearExitActions();
    }

    void Push(const std::vector<Input>& inputs) {
        for (const Input& in : inputs) {
            switch (in.kind) {
                case Input::kKey:
                    backend.PushKey(in.key);
                    break;
                case Input::kLeft:
                    backend.PushLeftClick(in.column, in.row);
                    break;
                case Input::kRight:
                    // Mask 2 is the right button alone. The release with mask 0 completes the
                    // click.
                    backend.PushMouse(2, in.column, in.row);
                    backend.PushMouse(0, in.column, in.row);
                    break;
                case Input::kPress:
                    backend.PushMouse(1, in.column, in.row);
                    break;
            }
        }
    }

    // Queues all inputs, then calls the menu, which returns only when it is over. When the queue
    // runs dry the key read answers Esc, so a case need not push a closing key: it gets kKeyEsc
    // and, in Selected, the item the bar stood on. The count is passed as 16 bits.
    Result Run(std::vector<PickItem>& items, int16_t selected, const std::vector<Input>& inputs,
               const PickMenuSettings& settings = {.Title = "Lines"}, Menu menu = kPickMenu) {
        Push(inputs);
        PickItem* p = items.data();
        KeyCode key = 0;
        const uint16_t count = static_cast<uint16_t>(items.size());
        PickMenuSettings shown = settings;
        // The fixture's value overrides the one in the settings, so a test sets the row limit
        // through menuMaxRows. Setting MenuMaxRows in the settings it passes has no effect.
        shown.MenuMaxRows = menuMaxRows;
        if (menu == kKeyPickMenu) {
            KeyPickMenu(shown, p, count, selected, key);
        } else {
            PickMenu(shown, p, count, selected, key);
        }
        return Result{key, selected};
    }

    int Clicks() const {
        int n = 0;
        // Pitch and length must both match, which leaves out the beep of the message boxes. Each
        // match adds 1.
        for (const auto& t : backend.tones) n += t.hz == 355 && t.ms == 25;
        return n;
    }

    platform::TestBackend backend;
    std::vector<Snapshot> snaps;
    // Each test gets a new fixture object, so a limit set in one test is back at the default in
    // the next.
    uint16_t menuMaxRows = kDefaultMenuMaxRows;  // what Run's PickMenu is told to show
    ColourScheme savedRoles_;
};

// Cell accessors on a snapshot.
uint8_t CharIn(const Snapshot& s, int x, int y) {
    // A cell is two bytes, character first, and a row has 80 cells. Cell (34, 9) starts at (8 * 80
    // + 33) * 2 = 1346, and its attribute is at 1347.
    return s[((y - 1) * 80 + (x - 1)) * 2];
}
uint8_t AttrIn(const Snapshot& s, int x, int y) {
    return s[((y - 1) * 80 + (x - 1)) * 2 + 1];
}

// Columns X1..X2 of row Y as UTF-8.
std::string Span(const Snapshot& s, int y, int x1, int x2) {
    std::string text;
    // The result is UTF-8 so that it can be compared with panels drawn in the source. A frame
    // character takes three bytes there, so the string's size is not the number of columns.
    for (int x = x1; x <= x2; ++x) text += platform::Cp437ToUtf8(CharIn(s, x, y));
    return text;
}

// The bytes of item I of an array, as the caller's block holds them.
const uint8_t* BytesOf(const PickItem* items, size_t i) {
    // An item is 86 bytes: the length at 0, the text at 1 to 80, the check mark at 81 and the
    // spare number at 82 to 85.
    return reinterpret_cast<const uint8_t*>(items) + i * 86;
}

TEST(PickItemRecord, FieldsAtTheirOffsets) {
    PickItem items[3] = {};
    // Three times 86 is 258, so no padding may creep in between the items. BytesOf steps through
    // the array on that assumption.
    static_assert(sizeof items == 258);
    SetItemText(items[1], "Hello");
    SetItemChecked(items[1], true);
    // A negative value shows that the sign fills all four bytes: -2 is stored as FE FF FF FF. The
    // positive value further down shows the order, low byte first, with 04 at 82 and 01 at 85.
    SetItemSpare(items[1], -2);
    const uint8_t* b = BytesOf(items, 1);
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 1), 5), "Hello");
    EXPECT_EQ(b[81], 1);
    EXPECT_EQ(b[82], 0xFE);
    EXPECT_EQ(b[85], 0xFF);
    EXPECT_EQ(ItemSpare(items[1]), -2);
    SetItemSpare(items[1], 0x01020304);
    EXPECT_EQ(b[82], 0x04);
    EXPECT_EQ(b[85], 0x01);
    EXPECT_EQ(ItemText(items[1]), "Hello");
    EXPECT_TRUE(ItemChecked(items[1]));
    EXPECT_EQ(BytesOf(items, 0)[85], 0);  // neighbours untouched
    EXPECT_EQ(BytesOf(items, 2)[0], 0);

    // The text is cut at 80 and not refused. It also fills the whole field with x, so that the
    // shorter text after it has something to clear.
    SetItemText(items[0], std::string(90, 'x'));
    EXPECT_EQ(ItemText(items[0]).size(), 80u);
    SetItemText(items[0], "ab");  // the text bytes behind a shorter text are cleared
    EXPECT_EQ(BytesOf(items, 0)[3], 0);
    EXPECT_EQ(BytesOf(items, 0)[80], 0);
    SetItemText(items[0], std::string(80, 'x'));
    items[0].Text.bytes[0] = 200;  // a length byte beyond the capacity reads as the capacity
    EXPECT_EQ(ItemText(items[0]), std::string(80, 'x'));
}

TEST_F(PickMenuTest, MainMenuPanelAndScreenRestored) {
    // A pattern that the menu does not draw. On a blank screen a cell left unrestored could go
    // unnoticed.
    FillRect(1, 1, 80, 25, 0xB0, 0x07);
    const Snapshot before = TakeSnapshot();
    auto items = MakeItems({"Configure Jubilo!", "Edit Swap Database", "Edit Holiday Database",
                            "Set Default Printer", std::string(27, '\xC4'), "EXIT"});
    // No input is given, so the single key read is the one that answers Esc, and the one snapshot
    // shows the menu as it opened.
    const Result r =
        Run(items, 0, {}, {.Title = "Jubilo! Database Management", .CentreItems = true});
    ASSERT_EQ(snaps.size(), 1u);
    // clang-format off
    const std::vector<std::string> golden = {
        "╔[■]══════════════════════════╗",
        "║ Jubilo! Database Management ║",
        "╠═════════════════════════════╣",
        "║      Configure Jubilo!      ║",
        "║     Edit Swap Database      ║",
        "║    Edit Holiday Database    ║",
        "║     Set Default Printer     ║",
        "║ ─────────────────────────── ║",
        "║            EXIT             ║",
        "╚═════════════════════════════╝",
    };
    // clang-format on
    const Snapshot& s = snaps[0];
    // The title has 27 characters, and the panel adds 4 for the frame, the check column and the
    // blank before the right frame: 31 columns, 24 to 54.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Span(s, 6 + i, 24, 54), golden[i]) << "row " << 6 + i;
    EXPECT_EQ(Span(s, 6, 23, 23), "░");  // nothing left of the panel
    EXPECT_EQ(Span(s, 16, 24, 25), "░░");
    EXPECT_EQ(AttrIn(s, 24, 6), 0x0F);  // frame
    EXPECT_EQ(AttrIn(s, 26, 6), 0x07);  // close mark
    EXPECT_EQ(AttrIn(s, 30, 7), 0x70);  // title
    EXPECT_EQ(AttrIn(s, 25, 9), 0x07);  // check column
    EXPECT_EQ(AttrIn(s, 26, 9), 0x70);  // bar from textX ...
    EXPECT_EQ(AttrIn(s, 52, 9), 0x70);  // ... to textEnd
    // Column 53, between the bar's end and the frame, belongs to the frame and keeps its colour.
    EXPECT_EQ(AttrIn(s, 53, 9), 0x0F);
    EXPECT_EQ(AttrIn(s, 26, 10), 0x07);
    EXPECT_EQ(AttrIn(s, 56, 16), 0x08);  // shadow
    EXPECT_EQ(AttrIn(s, 55, 6), 0x07);

    EXPECT_EQ(r.key, kKeyEsc);
    // Selected went in as 0 and comes back as 1: the menu opened on the first item, and Esc
    // reports where the bar stood.
    EXPECT_EQ(r.selected, 1);
    EXPECT_EQ(TakeSnapshot(), before);
    EXPECT_EQ(ItemText(items[0]), Center("Configure Jubilo!", 27));  // the array is centred
}

TEST_F(PickMenuTest, ScrollArrowsAndHelpLine) {
    menuMaxRows = 4;
    auto items = NumberedItems(15);
    // Four rows show 15 items, so End moves the window to 15 - 4 + 1 = 12 on top. The first
    // snapshot precedes End and the second precedes the closing Esc. An arrow replaces the frame
    // on both sides only where there are more items in that direction.
    Run(items, 0, {K(kKeyEnd)}, {.Title = "Pick", .Help = "ESCape Cancels!"});
    ASSERT_EQ(snaps.size(), 2u);
    // clang-format off
    const std::vector<std::vector<std::string>> golden = {
        {
            "╔[■]══════════════╗",
            "║      Pick       ║",
            "╠═════════════════╣",
            "║ Line 001        ║",
            "║ Line 002        ║",
            "║ Line 003        ║",
            "▼ Line 004        ▼",
            "╠═════════════════╣",
            "║ ESCape Cancels! ║",
            "╚═════════════════╝",
        },
        {
            "╔[■]══════════════╗",
            "║      Pick       ║",
            "╠═════════════════╣",
            "▲ Line 012        ▲",
            "║ Line 013        ║",
            "║ Line 014        ║",
            "║ Line 015        ║",
            "╠═════════════════╣",
            "║ ESCape Cancels! ║",
            "╚═════════════════╝",
        },
    };
    // clang-format on
    for (size_t s = 0; s < 2; ++s) {
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Span(snaps[s], 6 + i, 30, 48), golden[s][i])
                << "snapshot " << s << " row " << 6 + i;
        }
    }
    EXPECT_EQ(AttrIn(snaps[0], 30, 12), 0x07);  // arrows in the mark colour
    EXPECT_EQ(AttrIn(snaps[0], 40, 14), 0x07);  // help colour
    EXPECT_EQ(AttrIn(snaps[1], 32, 12), 0x70);  // bar on item 15
}

// A panel and the corners expected of it. A centreX of 0 centres it on column 40, and a topY of 0
// puts it on row 6.
struct GeometryCase {
    const char* name;
    std::vector<std::string> items;
    std::string title, help;
    uint16_t maxRows;
    uint8_t centreX, topY;
    bool keyMenu;
    int left, top, right, bottom;
};

// The width W is the longest text plus 4, at most 75, and the left column is the centre less half
// of W rounded up, but at least 1. "abcde" gives W = 9 and 40 - 5 = 35. The bottom is the top plus
// 3 plus the item rows, and 2 more with a help line: 5 + 3 + 12 + 2 = 22. A start on row 20 leaves
// room for one item, as the panel ends on row 24 at the latest and keeps row 25 for its shadow.
TEST_F(PickMenuTest, Geometry) {
    const std::string twenty(20, 'w');
    const std::vector<std::string> twelve(12, "Twelve");
    // clang-format off
    const std::vector<GeometryCase> cases = {
        {"title wider than the items",
         {"One", "Two"}, std::string(40, 'T'), "", 10, 0, 0, false, 18, 6, 61, 11},
        {"one item", {"Only"}, "T", "", 10, 0, 0, false, 36, 6, 43, 10},
        {"more items than rows, with help", std::vector<std::string>(30, "Line 01"), "Lines",
         "ESCape Cancels!", 12, 0, 5, false, 30, 5, 48, 22},
        {"near the left edge", {"abcdefghijkl"}, "", "", 10, 10, 0, false, 2, 6, 17, 10},
        {"near the right edge", {"abcdefghijkl"}, "", "", 10, 70, 0, false, 62, 6, 77, 10},
        {"width capped at 75", {std::string(80, 'x')}, "", "", 10, 0, 0, false, 2, 6, 76, 10},
        {"odd width: half rounds up", {"abcde"}, "", "", 10, 0, 0, false, 35, 6, 43, 10},
        {"width from trimmed texts", {"  ab  "}, "", "", 10, 0, 0, false, 37, 6, 42, 10},
        {"key menu: width from untrimmed texts", {"  ab  "}, "", "", 10, 0, 0, true, 35, 6, 44, 10},
        {"MenuMaxRows 14 shows 12 of 12", twelve, "", "", 14, 0, 0, false, 35, 6, 44, 21},
        {"key menu: at most 10 rows", twelve, "", "", 14, 0, 0, true, 35, 6, 44, 19},
        {"pulled back from the left edge", {twenty}, "", "", 10, 5, 0, false, 1, 6, 24, 10},
        {"window shortened above the last row", twelve, "", "", 10, 0, 20, false, 35, 20, 44, 24},
    };
    // clang-format on
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        menuMaxRows = c.maxRows;
        snaps.clear();
        auto items = MakeItems(c.items);
        Run(items, 0, {}, {.Title = c.title, .Help = c.help, .CentreX = c.centreX, .TopY = c.topY},
            Twin(c.keyMenu));
        ASSERT_EQ(snaps.size(), 1u);
        const Snapshot& s = snaps[0];
        EXPECT_EQ(CharIn(s, c.left, c.top), 0xC9);
        EXPECT_EQ(CharIn(s, c.right, c.top), 0xBB);
        EXPECT_EQ(CharIn(s, c.left, c.bottom), 0xC8);
        EXPECT_EQ(CharIn(s, c.right, c.bottom), 0xBC);
        EXPECT_EQ(CharIn(s, c.left, c.top + 2), 0xCC);
        // With a single item row and no help, bottom - 2 is the separator under the title, which
        // has been checked already. In taller panels it is an item row, or the separator above the
        // help line.
        if (c.bottom - 2 > c.top + 2) {
            EXPECT_EQ(CharIn(s, c.left, c.bottom - 2), c.help.empty() ? 0xBA : 0xCC);
        }
        // The keyboard menu does not read the mouse, so it has no close mark and its frame runs
        // on.
        EXPECT_EQ(CharIn(s, c.left + 2, c.top), c.keyMenu ? 0xCD : 0xFE);
        EXPECT_EQ(AttrIn(s, c.right + 2, c.bottom + 1), 0x08);
        // At column 1 there is no cell to the left: CharIn would read the last cell of the row
        // above.
        if (c.left > 1) {
            EXPECT_EQ(CharIn(s, c.left - 1, c.top), ' ');
        }
        EXPECT_EQ(CharIn(s, c.right + 1, c.top), ' ');
        // Leading blanks are drawn even where the width came from the trimmed text, so "  ab  "
        // must begin with a blank here.
        EXPECT_EQ(CharIn(s, c.left + 2, c.top + 3), static_cast<uint8_t>(c.items[0][0]));
        EXPECT_EQ(AttrIn(s, c.left + 2, c.top + 3), 0x70);  // the bar on item 1
        EXPECT_EQ(AttrIn(s, c.right - 2, c.top + 3), 0x70);
        EXPECT_EQ(AttrIn(s, c.right - 1, c.top + 3), 0x0F);
    }
}

// The window of a list of "Line NNN" items titled "Lines": W = 12, columns 34..45, items from
// row 9. Reads which item is on top and which carries the bar, checking the rows between.
struct Seen {
    int top, current;
    bool up, down;
};

Seen ReadList(const Snapshot& s, int visible) {
    auto number = [&](int row) {
        int n = 0;
        // The text starts in column 36 and "Line " takes five cells, which leaves the three digits
        // in 41 to 43.
        for (int x = 41; x <= 43; ++x) {
            const uint8_t ch = CharIn(s, x, row);
            if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
        }
        return n;
    };
    // The first row's number is the base, and each later row must be one higher. This catches a
    // row that was scrolled wrongly or not redrawn.
    Seen seen{number(9), 0, false, false};
    for (int row = 9; row < 9 + visible; ++row) {
        EXPECT_EQ(number(row), seen.top + row - 9) << "row " << row;
        // Column 36 is the first cell of the bar. If no row carries the bar colour, current stays
        // 0, which no case expects.
        if (AttrIn(s, 36, row) == 0x70) seen.current = number(row);
    }
    const int last = 9 + visible - 1;
    // An arrow counts only if it stands on both sides. Where it does not, the frame character must
    // be back, so an arrow left over after scrolling fails the test.
    seen.up = CharIn(s, 34, 9) == 0x1E && CharIn(s, 45, 9) == 0x1E;
    seen.down = CharIn(s, 34, last) == 0x1F && CharIn(s, 45, last) == 0x1F;
    if (!seen.up) {
        EXPECT_EQ(CharIn(s, 34, 9), 0xBA);
    }
    if (!seen.down) {
        EXPECT_EQ(CharIn(s, 45, last), 0xBA);
    }
    return seen;
}

// A list, the keys pressed and the window expected afterwards. The clicks are the moves refused at
// either end of the list.
struct ScrollCase {
    const char* name;
    int count;
    uint16_t maxRows;
    int16_t selected;
    std::vector<uint16_t> keys;
    int top, current;
    bool up, down;
    int clicks;
};

// A target outside the window is placed by one rule: top = item - rows / 2 + 1, kept within 1 and
// count - rows + 1. Item 15 in 12 rows gives 15 - 6 + 1 = 10, while item 25 gives 20 and is held
// at 19. Paging lands by the same rule: from 1 to 13 with 8 on top. Single steps scroll only when
// the bar is already at the window's edge.
TEST_F(PickMenuTest, MovingAndScrolling) {
    constexpr uint16_t D = kKeyDown, U = kKeyUp;
    auto times = [](uint16_t key, int n) { return std::vector<uint16_t>(n, key); };
    auto join = [](std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // clang-format off
    const std::vector<ScrollCase> cases = {
        {"Selected 0 opens on item 1", 30, 12, 0, {}, 1, 1, false, true, 0},
        {"Selected past the end opens on item 1", 30, 12, 31, {}, 1, 1, false, true, 0},
        {"negative Selected opens on item 1", 30, 12, -2, {}, 1, 1, false, true, 0},
        {"Selected out of view lands mid-window", 30, 12, 15, {}, 10, 15, true, true, 0},
        {"Selected near the end: window clamped", 30, 12, 25, {}, 19, 25, true, false, 0},
        {"End", 30, 12, 0, {kKeyEnd}, 19, 30, true, false, 0},
        {"Down at the last item clicks", 30, 12, 0, {kKeyEnd, D}, 19, 30, true, false, 1},
        {"End at the last item clicks", 30, 12, 0, {kKeyEnd, kKeyEnd}, 19, 30, true, false, 1},
        {"Home", 30, 12, 0, {kKeyEnd, kKeyHome}, 1, 1, false, true, 0},
        {"Home at item 1 clicks", 30, 12, 0, {kKeyHome}, 1, 1, false, true, 1},
        {"Down inside the window", 30, 12, 0, {D, D}, 1, 3, false, true, 0},
        {"Down at the window's foot scrolls", 30, 12, 0, times(D, 12), 2, 13, true, true, 0},
        {"scrolling to the end puts the frame back", 30, 12, 18, times(D, 12), 19, 30, true, false,
         0},
        {"Up at item 1 clicks", 30, 12, 0, {U}, 1, 1, false, true, 1},
        {"Up at the window's head scrolls", 30, 12, 15, times(U, 6), 9, 9, true, true, 0},
        {"scrolling back to item 1 puts the frame back", 30, 12, 0,
         join(times(D, 12), times(U, 12)), 1, 1, false, true, 0},
        {"Page Down by a window", 30, 12, 0, {kKeyPageDown}, 8, 13, true, true, 0},
        {"Page Down from 25 goes to 30", 30, 12, 25, {kKeyPageDown}, 19, 30, true, false, 0},
        {"Page Down at 30 clicks",
         30, 12, 25, {kKeyPageDown, kKeyPageDown}, 19, 30, true, false, 1},
        {"Page Up by a window", 30, 12, 30, {kKeyPageUp}, 13, 18, true, true, 0},
        {"Page Up to item 1", 30, 12, 5, {kKeyPageUp}, 1, 1, false, true, 0},
        {"Page Up at item 1 clicks", 30, 12, 0, {kKeyPageUp}, 1, 1, false, true, 1},
        {"keypad cursor keys, Tab and keypad Enter do nothing",
         30, 12, 0, {0x5000, 0x4800, 0x5100, 0x4F00, 0x0F09, 0xE00D}, 1, 1, false, true, 0},
        {"odd window near the end stays inside the list", 23, 13, 17, {}, 11, 17, true, false, 0},
        {"700 items: End", 700, 10, 0, {kKeyEnd}, 691, 700, true, false, 0},
        {"700 items: Selected mid-list", 700, 10, 350, {}, 346, 350, true, true, 0},
        {"700 items: Page Up from the end", 700, 10, 700, {kKeyPageUp}, 686, 690, true, true, 0},
        {"700 items: Down scrolls", 700, 10, 0, times(D, 10), 2, 11, true, true, 0},
        {"700 items: Up at the top of a scrolled window", 700, 10, 700, times(U, 10), 690, 690,
         true, true, 0},
        {"700 items: back Home, Up clicks", 700, 10, 700, {kKeyHome, U}, 1, 1, false, true, 1},
    };
    // clang-format on
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        menuMaxRows = c.maxRows;
        snaps.clear();
        // The backend keeps its tones from one case to the next, so without this the click counts
        // would add up.
        backend.tones.clear();
        auto items = NumberedItems(c.count);
        std::vector<Input> inputs;
        for (uint16_t k : c.keys) inputs.push_back(K(k));
        const Result r = Run(items, c.selected, inputs);
        // There is one snapshot before each key and one before the closing Esc, so the last shows
        // the menu after all the keys.
        ASSERT_EQ(snaps.size(), c.keys.size() + 1);
        const Seen seen = ReadList(snaps.back(), c.count < c.maxRows ? c.count : c.maxRows);
        EXPECT_EQ(seen.top, c.top);
        EXPECT_EQ(seen.current, c.current);
        EXPECT_EQ(seen.up, c.up);
        EXPECT_EQ(seen.down, c.down);
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_EQ(r.key, kKeyEsc);
        EXPECT_EQ(r.selected, c.current);
    }
}

// Only attribute bytes of the two rows may change when the bar moves inside the window.
TEST_F(PickMenuTest, ABarMoveRewritesOnlyTwoRowsOfAttributes) {
    menuMaxRows = 12;
    auto items = NumberedItems(30);
    Run(items, 0, {K(kKeyDown)});
    ASSERT_EQ(snaps.size(), 2u);
    int changed = 0;
    for (int i = 0; i < platform::kVideoBytes; ++i) {
        if (snaps[0][i] == snaps[1][i]) continue;
        ++changed;
        // A row is 160 bytes, and within it odd offsets are attributes. Rows 9 and 10 hold items 1
        // and 2.
        const int row = i / 160 + 1;
        EXPECT_EQ(i % 2, 1) << "character byte changed at " << i;
        EXPECT_TRUE(row == 9 || row == 10) << "row " << row;
    }
    // The bar covers the 8 columns of the text, 36 to 43. Its old row goes from bar colour to item
    // colour and its new row the other way, so all 16 attributes differ.
    EXPECT_EQ(changed, 2 * 8);  // textX..textEnd on both rows
}

// A one-line scroll: the item area moves by one line, one new row is written, the bar moves
// with it, and outside the area only the arrow cells may change.
TEST_F(PickMenuTest, AOneLineScrollIsAScrollPlusOneRow) {
    menuMaxRows = 12;
    struct Step {
        int16_t selected;
        int ups;  // Up keys before the scrolling key
        bool down;
    };
    // Item 12 at the window's foot scrolls down; from 15 (window 10..21) five Ups reach its head.
    for (const Step step : {Step{12, 0, true}, Step{15, 5, false}}) {
        snaps.clear();
        auto items = NumberedItems(30);
        std::vector<Input> inputs(static_cast<size_t>(step.ups), K(kKeyUp));
        inputs.push_back(K(step.down ? kKeyDown : kKeyUp));
        Run(items, step.selected, inputs);
        // The last two snapshots lie on either side of the scrolling key. The Ups before it only
        // bring the bar to the window's head.
        const Snapshot& before = snaps[snaps.size() - 2];
        const Snapshot& after = snaps.back();
        const int first = 9, last = 20, x1 = 35, x2 = 43;  // check column .. textEnd
        const int newRow = step.down ? last : first;
        Snapshot barOff = before;  // the bar is taken off its row before the scroll
        // The loop starts at 36 because the check column, 35, is not part of the bar.
        for (int x = 36; x <= x2; ++x) barOff[((newRow - 1) * 80 + x - 1) * 2 + 1] = 0x07;
        Snapshot expected = barOff;
        for (int y = first; y <= last; ++y) {
            const int from = step.down ? y + 1 : y - 1;
            // The row that scrolls in has no source inside the window. It is left out here and
            // excluded from the comparison below.
            if (from < first || from > last) continue;
            for (int x = x1; x <= x2; ++x) {
                for (int b = 0; b < 2; ++b) {
                    expected[((y - 1) * 80 + x - 1) * 2 + b] =
                        barOff[((from - 1) * 80 + x - 1) * 2 + b];
                }
            }
        }
        // The whole screen is compared, not just the item area, so a redrawn title, frame or
        // shadow that came out differently would show as well.
        for (int i = 0; i < platform::kVideoBytes; ++i) {
            const int y = i / 160 + 1, x = (i % 160) / 2 + 1;
            const bool newCell = y == newRow && x >= x1 && x <= x2;
            const bool arrowCell = (x == 34 || x == 45) && (y == first || y == last);
            if (newCell || arrowCell) continue;
            EXPECT_EQ(after[i], expected[i]) << "cell " << x << "," << y;
        }
        const Seen seen = ReadList(after, 12);
        // Down goes from item 12 to 13. Selected 15 opens with 10 on top, so five Ups reach 10 and
        // the sixth scrolls in 9.
        EXPECT_EQ(seen.current, step.down ? 13 : 9);
    }
}

struct HotKeyCase {
    const char* name;
    int16_t selected;
    std::vector<Input> inputs;
    int16_t result;
};

// Letters add up to a search text, and each one searches again from the current item, going round
// past the end. From item 6, "h" finds 7, and "ho" does not fit there and goes round to 2. From
// item 1, "hh" goes to 2 and then to 7. When nothing fits, the bar keeps its place and the key is
// lost: "bx" stays on 4.
TEST_F(PickMenuTest, HotKeySearch) {
    const std::vector<std::string> texts = {"Alpha", "Holiday", "  home run", "Beta",
                                            "Hop",   "Zeta",    "hh top"};
    auto typed = [](const std::string& s) {
        std::vector<Input> v;
        // A typed character is a word with no scan code. The cast keeps a character above 127 from
        // being widened as a negative number.
        for (char ch : s) v.push_back(K(static_cast<uint8_t>(ch)));
        return v;
    };
    // clang-format off
    const std::vector<HotKeyCase> cases = {
        {"two letters", 1, typed("ho"), 2},
        {"three letters, trimmed text", 1, typed("hom"), 3},
        {"the search starts at the current item", 3, typed("h"), 3},
        {"going down from the current item", 4, typed("h"), 5},
        {"wrapping round to item 1", 6, typed("ho"), 2},
        {"the same letter twice is that letter doubled", 1, typed("hh"), 7},
        {"case does not matter", 1, typed("zE"), 6},
        {"no match leaves the bar", 1, typed("bx"), 4},
        {"a leading blank is ignored", 1, typed(" b"), 4},
        {"a cursor key starts a new search", 1, {K('h'), K(kKeyDown), K('o')}, 3},
        {"mouse input starts a new search", 1, {K('h'), P(60, 20), K('h')}, 2},
        {"an Alt key is no character", 1, {K(0x2300)}, 1},
    };
    // clang-format on
    for (const HotKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = MakeItems(texts);
        // No case pushes a closing key, so the end of input closes the menu and Selected tells
        // where the search left the bar.
        EXPECT_EQ(Run(items, c.selected, c.inputs).selected, c.result);
    }
    auto items = MakeItems(texts);
    // The keyboard twin too.
    EXPECT_EQ(Run(items, 1, typed("hh"), {.Title = "Lines"}, kKeyPickMenu).selected, 7);
}

TEST_F(PickMenuTest, CheckMarks) {
    // Items are 0x1A, marks 0x10 and the bar 0x5E. With three different colours the attribute of a
    // check cell tells how it was last drawn.
    TheScreen().MenuColours = MenuColourSet{0x1E, 0x1E, 0x1A, 0x1E, 0x10, 0x5E};
    auto items = MakeItems({"One", "Two", "Three", "Four"});
    // Geometry: title "Lines", W = 9, left = 35, check column 36, items from row 9.
    const Result r =
        Run(items, 0,
            {K('+'), K(kKeyDown), K('+'), K('-'), K(kKeyDown), K('+'), K(kKeyEnd), K(kKeyEnter)},
            {.Title = "Lines", .CheckMode = true});
    // Eight keys give eight snapshots and not nine, because Enter ends the menu without another
    // read. snaps[4] is the list after the fourth key, the minus.
    ASSERT_EQ(snaps.size(), 8u);
    EXPECT_EQ(CharIn(snaps[1], 36, 9), 0xFB);  // + puts the mark in the item colour
    EXPECT_EQ(AttrIn(snaps[1], 36, 9), 0x1A);
    EXPECT_EQ(CharIn(snaps[3], 36, 10), 0xFB);
    EXPECT_EQ(CharIn(snaps[4], 36, 10), ' ');  // - takes it off again
    EXPECT_EQ(AttrIn(snaps[4], 36, 10), 0x1A);
    EXPECT_EQ(CharIn(snaps[7], 36, 11), 0xFB);
    EXPECT_EQ(AttrIn(snaps[7], 36, 9), 0x10);  // a redrawn list shows marks in the mark colour
    EXPECT_EQ(AttrIn(snaps[7], 36, 10), 0x1A);
    EXPECT_EQ(AttrIn(snaps[7], 37, 12), 0x5E);  // the bar on item 4
    EXPECT_EQ(r.key, kKeyEnter);
    EXPECT_EQ(r.selected, 0);  // with items checked, Selected stays as it came
    EXPECT_TRUE(ItemChecked(items[0]));
    EXPECT_FALSE(ItemChecked(items[1]));
    EXPECT_TRUE(ItemChecked(items[2]));
    EXPECT_FALSE(ItemChecked(items[3]));
}

// The check in the item's record and its mark on the screen are separate: without CheckMode the
// item is still checked, but its check column stays blank.
TEST_F(PickMenuTest, MarksShowOnlyInCheckMode) {
    for (const bool checkMode : {false, true}) {
        snaps.clear();
        auto items = MakeItems({"One", "Two"});
        SetItemChecked(items[1], true);  // left over from an earlier Enter
        Run(items, 0, {}, {.Title = "Lines", .CheckMode = checkMode});
        ASSERT_EQ(snaps.size(), 1u);
        EXPECT_EQ(CharIn(snaps[0], 36, 10), checkMode ? 0xFB : ' ') << checkMode;
    }
}

// When nothing is checked, Enter checks the item under the bar and reports it in Selected, with or
// without CheckMode. The second case shows that plus does nothing outside CheckMode: had it
// checked item 1, Selected would have stayed 0.
TEST_F(PickMenuTest, EnterChecksTheChosenItem) {
    struct Case {
        bool checkMode;
        std::vector<Input> inputs;
        int16_t selected;
        std::vector<bool> checked;
    };
    const Case cases[] = {
        {false, {K(kKeyDown), K(kKeyEnter)}, 2, {false, true, false}},
        {false, {K('+'), K(kKeyEnter)}, 1, {true, false, false}},  // + only in CheckMode
        {true, {K(kKeyDown), K(kKeyDown), K(kKeyEnter)}, 3, {false, false, true}},
    };
    for (const Case& c : cases) {
        // New items for each case, because Enter leaves its check in the array and the next case
        // would find it.
        auto items = MakeItems({"One", "Two", "Three"});
        const Result r = Run(items, 0, c.inputs, {.Title = "Lines", .CheckMode = c.checkMode});
        EXPECT_EQ(r.key, kKeyEnter);
        EXPECT_EQ(r.selected, c.selected);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ItemChecked(items[i]), c.checked[i]) << i;
    }
}

// One run with the mouse. The numbers in checked are item numbers from 1, and an empty list means
// that no item may be checked.
struct MouseCase {
    const char* name;
    bool checkMode;
    int16_t selected;
    std::vector<Input> inputs;
    KeyCode key;
    int16_t result;
    std::vector<int> checked;
    int clicks;
};

// In an unscrolled window an item's number is its row less 8, so a click on row 12 means item 4.
// The frame cells beside the first and last row act as scroll buttons: left moves by one item,
// right by a window, from 1 to 13 or from 20 to 8. A click at column 35 or 44 hits neither the
// text nor the frame and is ignored.
TEST_F(PickMenuTest, Mouse) {
    // 30 items, 12 rows: frame columns 34 and 45, items 36..43 on rows 9..20, close mark (36, 6).
    // clang-format off
    const std::vector<MouseCase> cases = {
        {"left click on the highlighted item chooses it",
         false, 3, {L(40, 11)}, kKeyEnter, 3, {3}, 0},
        {"left click on another item moves the bar", false, 1, {L(40, 12)}, kKeyEsc, 4, {}, 0},
        {"a second click chooses it", false, 1, {L(36, 12), L(43, 12)}, kKeyEnter, 4, {4}, 0},
        {"the close mark ends as Esc", false, 5, {L(36, 6)}, kKeyEsc, 5, {}, 0},
        {"a right click on the close mark too", false, 5, {R(36, 6)}, kKeyEsc, 5, {}, 0},
        {"left on a frame column of the last row is Down",
         false, 1, {L(45, 20), L(34, 20)}, kKeyEsc, 3, {}, 0},
        {"left on a frame column of the first row is Up",
         false, 2, {L(34, 9), L(45, 9)}, kKeyEsc, 1, {}, 1},
        {"right on the last row's frame is Page Down", false, 1, {R(34, 20)}, kKeyEsc, 13, {}, 0},
        {"right on the first row's frame is Page Up", false, 20, {R(45, 9)}, kKeyEsc, 8, {}, 0},
        {"a press alone does nothing", false, 1, {P(40, 12)}, kKeyEsc, 1, {}, 0},
        {"clicks off the items do nothing",
         false, 1, {L(50, 12), L(40, 7), L(35, 12), L(44, 12), L(37, 6)}, kKeyEsc, 1, {}, 0},
        {"right click in the items: no CheckMode, nothing",
         false, 1, {R(40, 12)}, kKeyEsc, 1, {}, 0},
        {"right click in CheckMode moves and checks", true, 1, {R(40, 12)}, kKeyEsc, 4, {4}, 0},
        {"a second right click unchecks", true, 1, {R(40, 12), R(40, 12)}, kKeyEsc, 4, {}, 0},
    };
    // clang-format on
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        menuMaxRows = 12;
        // Only the tones need clearing here. The snapshots go on collecting, but this test does
        // not look at them.
        backend.tones.clear();
        auto items = NumberedItems(30);
        const Result r =
            Run(items, c.selected, c.inputs, {.Title = "Lines", .CheckMode = c.checkMode});
        EXPECT_EQ(r.key, c.key);
        EXPECT_EQ(r.selected, c.result);
        std::vector<int> checked;
        for (int i = 1; i <= 30; ++i) {
            if (ItemChecked(items[i - 1])) checked.push_back(i);
        }
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(Clicks(), c.clicks);
    }
}

// A mark set by a right click is drawn in the mark colour at once, while plus first draws it in
// the item colour, as CheckMarks shows. Taking it off leaves a blank in the item colour.
TEST_F(PickMenuTest, RightClickCheckShowsTheMarkColour) {
    TheScreen().MenuColours = MenuColourSet{0x1E, 0x1E, 0x1A, 0x1E, 0x10, 0x5E};
    menuMaxRows = 12;
    auto items = NumberedItems(30);
    // Snapshots come at key reads: the Tab between the clicks, then the end.
    Run(items, 1, {R(40, 12), K(0x0F09), R(40, 12)}, {.Title = "Lines", .CheckMode = true});
    // The Tab does nothing in the menu and is there only to cause a key read, and with it a
    // snapshot, between the two clicks.
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(CharIn(snaps[0], 35, 12), 0xFB);
    EXPECT_EQ(AttrIn(snaps[0], 35, 12), 0x10);
    EXPECT_EQ(CharIn(snaps[1], 35, 12), ' ');
    EXPECT_EQ(AttrIn(snaps[1], 35, 12), 0x1A);
}

// One start from a dialog field. opened says whether the list was ever drawn.
struct DropCase {
    const char* name;
    bool keyMenu;
    int16_t selected;
    std::vector<Input> inputs;
    KeyCode key;
    int16_t result;
    bool opened;
};

// With Selected already set, the menu first waits for one input without drawing anything. Enter
// opens the list, and any other key in these cases goes back to the caller with Selected
// unchanged, so that the dialog can act on it. With Selected 0 there is no such wait: Down already
// moves the bar, from item 1 to 2.
TEST_F(PickMenuTest, DropDownStart) {
    // clang-format off
    const std::vector<DropCase> cases = {
        {"Down goes back to the dialog", false, 3, {K(kKeyDown)}, kKeyDown, 3, false},
        {"Enter opens the list on the field's value", false, 3, {K(kKeyEnter)}, kKeyEsc, 3, true},
        {"keypad Enter is not Enter for the mouse menu", false, 3, {K(0xE00D)}, 0xE00D, 3, false},
        {"Ctrl-Enter goes back", false, 3, {K(kKeyCtrlEnter)}, kKeyCtrlEnter, 3, false},
        {"Selected 0 opens at once", false, 0, {K(kKeyDown)}, kKeyEsc, 2, true},
        {"key menu: Down goes back", true, 3, {K(kKeyDown)}, kKeyDown, 3, false},
        {"key menu: Tab goes back", true, 3, {K(0x0F09)}, 0x0F09, 3, false},
        {"key menu: Esc goes back", true, 3, {K(kKeyEsc)}, kKeyEsc, 3, false},
        {"key menu: Enter opens", true, 3, {K(kKeyEnter), K(kKeyDown)}, kKeyEsc, 4, true},
        {"key menu: keypad Enter opens", true, 3, {K(0xE00D)}, kKeyEsc, 3, true},
    };
    // clang-format on
    // Title "Dropped": W = 11, panel from column 34 on row 6.
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillRect(1, 1, 80, 25, 0xB0, 0x07);
        const Snapshot before = TakeSnapshot();
        snaps.clear();
        auto items = MakeItems({"One", "Two", "Three", "Four", "Five"});
        const Result r = Run(items, c.selected, c.inputs, {.Title = "Dropped", .DropDown = true},
                             Twin(c.keyMenu));
        EXPECT_EQ(r.key, c.key);
        EXPECT_EQ(r.selected, c.result);
        bool opened = false;
        // Cell (34, 6) is the panel's top left corner. The background pattern is there for as long
        // as the list is closed.
        for (const Snapshot& s : snaps) opened = opened || CharIn(s, 34, 6) == 0xC9;
        EXPECT_EQ(opened, c.opened);
        if (c.opened && c.selected == 3) {
            // snaps[0] belongs to the wait before the list opens, so the opened list is first seen
            // in snaps[1]. Item 3 is on row 9 + 2 = 11.
            EXPECT_EQ(AttrIn(snaps[1], 37, 11), 0x70);
        }
        EXPECT_EQ(TakeSnapshot(), before);
    }
}

TEST_F(PickMenuTest, DropDownOpensOnAClickOnABlinkingCell) {
    // The field covers columns 5 to 8 in a blinking attribute, bit 7 of 0xF0. Column 6 lies on it
    // and column 10 beside it.
    WriteAt(5, 20, 4, "9600", 0xF0);
    auto items = MakeItems({"One", "Two", "Three"});
    // The press arrives first and goes back to the dialog; the release carries the click.
    for (const auto& [column, opens] : {std::pair{6, true}, std::pair{10, false}}) {
        snaps.clear();
        backend.PushLeftClick(static_cast<uint16_t>(column), 20);
        // A closed drop-down returns after one input that does not open it, so a click takes two
        // runs: this one uses up the press and the next gets the release.
        Result r = Run(items, 2, {}, {.Title = "Dropped", .DropDown = true});
        EXPECT_EQ(r.key, 0);
        EXPECT_TRUE(snaps.empty());
        r = Run(items, 2, {}, {.Title = "Dropped", .DropDown = true});
        // The opened list finds the input used up and ends with Esc. Beside the field, the release
        // is returned like the press, with key 0 and nothing drawn.
        EXPECT_EQ(r.key, opens ? kKeyEsc : 0) << column;
        EXPECT_EQ(snaps.size(), opens ? 1u : 0u) << column;
        EXPECT_EQ(r.selected, 2);
    }
}

// One question with its inputs. defaultAnswer decides both where the bar starts and what Esc
// returns.
struct AskCase {
    const char* name;
    bool keyMenu;
    bool defaultAnswer;
    std::vector<Input> inputs;
    bool answer;
};

// The first click on Yes moves the bar and the second chooses it. The case with keypad Enter puts
// the bar on Yes first, so that a wrongly accepted key would show as true. The last case works the
// same way: if the clicks were read, the answer would be Yes.
TEST_F(PickMenuTest, YesNoQuestions) {
    // "Exit Without Saving. Are you sure?": W = 38, columns 21..58, Yes on row 9, No on 10.
    // clang-format off
    const std::vector<AskCase> cases = {
        {"Esc gives the default (Yes)", false, true, {K(kKeyEsc)}, true},
        {"Esc gives the default (No)", false, false, {K(kKeyEsc)}, false},
        {"Enter on the default Yes", false, true, {K(kKeyEnter)}, true},
        {"choosing No", false, true, {K(kKeyDown), K(kKeyEnter)}, false},
        {"Enter on the default No", false, false, {K(kKeyEnter)}, false},
        {"choosing Yes", false, false, {K(kKeyUp), K(kKeyEnter)}, true},
        {"typing y", false, false, {K('y'), K(kKeyEnter)}, true},
        {"keypad Enter does not choose", false, false, {K(kKeyUp), K(0xE00D), K(kKeyEsc)}, false},
        {"two clicks on Yes", false, false, {L(40, 9), L(40, 9)}, true},
        {"the close mark gives the default", false, true, {K(kKeyDown), L(23, 6)}, true},
        {"key menu: choosing No", true, true, {K(kKeyDown), K(kKeyEnter)}, false},
        {"key menu: Esc gives the default", true, true, {K(kKeyDown), K(kKeyEsc)}, true},
        {"key menu: keypad Enter chooses", true, false, {K(kKeyUp), K(0xE00D)}, true},
        {"key menu: the mouse is not read", true, false, {L(40, 9), L(40, 9), K(kKeyEsc)}, false},
    };
    // clang-format on
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        Push(c.inputs);
        const std::string q = "Exit Without Saving. Are you sure?";
        EXPECT_EQ(c.keyMenu ? KeyAskYesNo(q, c.defaultAnswer) : AskYesNo(q, c.defaultAnswer),
                  c.answer);
        EXPECT_EQ(backend.Text(), "");
        // At the end of input the answer is No, which could pass for a right answer in the cases
        // that expect false.
        EXPECT_EQ(backend.endOfInputReads, 0u) << "an answer of the user's, not of the end";
    }
}

// Once the input has ended (a hang-up) every question is answered No, whatever its default
// and whichever menu asks it: nobody typed the Esc that ends it.
TEST_F(PickMenuTest, AfterTheEndOfInputEveryQuestionIsAnsweredNo) {
    const std::string q = "Saving New Data. Are you sure?";
    // A normal answer first, which shows that using up the queue does not yet count as the end.
    // Only a read that finds nothing sets InputEnded.
    Push({K(kKeyEnter)});
    EXPECT_TRUE(AskYesNo(q, true)) << "a user's Enter on the default";
    EXPECT_FALSE(InputEnded());
    for (const bool keyMenu : {false, true}) {
        // The default Yes is the telling half: a typed Esc would give Yes there. Nothing is queued
        // any more, and the ended state holds from one question to the next.
        for (const bool def : {true, false}) {
            SCOPED_TRACE(std::string(keyMenu ? "key " : "") + (def ? "Yes" : "No"));
            EXPECT_FALSE(keyMenu ? KeyAskYesNo(q, def) : AskYesNo(q, def));
            EXPECT_TRUE(InputEnded());
        }
    }
    EXPECT_EQ(backend.Text(), "");
}

TEST_F(PickMenuTest, YesNoPanels) {
    // clang-format off
    const std::vector<std::string> golden = {
        "╔[■]═════════════════════════════════╗",
        "║ Exit Without Saving. Are you sure? ║",
        "╠════════════════════════════════════╣",
        "║                Yes                 ║",
        "║                 No                 ║",
        "╚════════════════════════════════════╝",
    };
    // clang-format on
    for (const bool keyMenu : {false, true}) {
        for (const bool def : {true, false}) {
            SCOPED_TRACE(std::string(keyMenu ? "key " : "") + (def ? "Yes" : "No"));
            snaps.clear();
            const std::string q = "Exit Without Saving. Are you sure?";
            // Esc is pushed here and not left to the end of input, which would answer No even
            // where the default is Yes.
            Push({K(kKeyEsc)});
            EXPECT_EQ(keyMenu ? KeyAskYesNo(q, def) : AskYesNo(q, def), def);
            ASSERT_EQ(snaps.size(), 1u);
            for (int i = 0; i < 6; ++i) {
                std::string want = golden[i];
                // The keyboard menu's frame has no close mark. The size counts UTF-8 bytes, 8 for
                // these four characters, so the cut falls between characters.
                if (keyMenu && i == 0) want = "╔═══" + golden[0].substr(std::string("╔[■]").size());
                EXPECT_EQ(Span(snaps[0], 6 + i, 21, 58), want) << "row " << 6 + i;
            }
            // Column 23 is the first cell of the text. The bar starts on the default answer: row 9
            // for Yes, row 10 for No.
            EXPECT_EQ(AttrIn(snaps[0], 23, 9), def ? 0x70 : 0x07);
            EXPECT_EQ(AttrIn(snaps[0], 23, 10), def ? 0x07 : 0x70);
        }
    }
}

TEST_F(PickMenuTest, KeyMenuKeepsItsOwnColoursAndRows) {
    // On another kind of display the scheme might set other colours, so the test stops here if the
    // display is not a colour one.
    ASSERT_TRUE(TheScreen().Display.ColourDisplay);
    // The scheme changes the colours of the mouse menu only. The keyboard menu must still show
    // 0x0F for the frame, 0x70 for the title and bar, and 0x07 for the items.
    ApplyColourScheme(true);
    auto items = MakeItems({"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600"});
    // "Baud Rate": W = 13, columns 33..45; eight rows: rows 6..17, no arrows.
    for (const bool keyMenu : {true, false}) {
        SCOPED_TRACE(keyMenu ? "KeyPickMenu" : "PickMenu");
        snaps.clear();
        Run(items, 1, {}, {.Title = "Baud Rate"}, Twin(keyMenu));
        ASSERT_EQ(snaps.size(), 1u);
        const Snapshot& s = snaps[0];
        EXPECT_EQ(CharIn(s, 33, 17), 0xC8);
        // All eight items fit, so the frame is unbroken beside the first and the last row, where
        // arrows would stand.
        EXPECT_EQ(CharIn(s, 33, 9), 0xBA);
        EXPECT_EQ(CharIn(s, 45, 16), 0xBA);
        EXPECT_EQ(AttrIn(s, 33, 6), keyMenu ? 0x0F : 0x1E);
        EXPECT_EQ(AttrIn(s, 40, 7), keyMenu ? 0x70 : 0x1E);
        EXPECT_EQ(AttrIn(s, 35, 9), keyMenu ? 0x70 : 0x5E);
        EXPECT_EQ(AttrIn(s, 35, 10), keyMenu ? 0x07 : 0x1A);
    }
}

}  // namespace
